#pragma once
// Every modal question the window asks goes through here, so tests can answer in advance.
#include <QMessageBox>
#include <QString>

#include "batch/ExtraOptions.h"

class QWidget;
class QPrinter;
class QImage;

namespace velorin {

class IDialogs {
public:
    virtual ~IDialogs() = default;
    virtual void Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) = 0;
    // Returns the button pressed; No is the default button.
    virtual QMessageBox::StandardButton Question(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                                 const QString& text, QMessageBox::StandardButtons buttons) = 0;
    // Empty when cancelled.
    virtual QString ChooseFolder(QWidget* parent, const QString& caption) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& fileName, const QString& filter, const QString& defaultSuffix,
                                 bool confirmOverwrite) = 0;
    // A save dialog that also shows the image being saved; every writable format in `filter`.
    virtual QString SaveImageFileName(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& fileName, const QString& filter, const QImage& preview) = 0;
    virtual bool PrintSetup(QWidget* parent, QPrinter& printer) = 0;
    virtual bool OpenDocument(const QString& path) = 0;
    // "Další volby…": false when cancelled, `options` then left as they were.
    virtual bool ExtraOptions(QWidget* parent, TExtraOptions& options) = 0;
};

// The dialogs in force; Qt's own unless a test installed others.
IDialogs& Dialogs();
void SetDialogs(IDialogs* dialogs);  // nullptr restores Qt's

}  // namespace velorin
