#pragma once
// Every modal question the window asks goes through here, so tests can answer in advance.
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "batch/options/ExtraOptions.h"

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
    // Empty when cancelled; opens at `start` (a folder), where there is one.
    virtual QString ChooseFolder(QWidget* parent, const QString& caption, const QString& start) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& fileName, const QString& filter, const QString& defaultSuffix,
                                 bool confirmOverwrite) = 0;
    // A save dialog that also shows the image being saved; every writable format in `filter`.
    virtual QString SaveImageFileName(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& fileName, const QString& filter, const QImage& preview) = 0;
    virtual bool PrintSetup(QWidget* parent, QPrinter& printer) = 0;
    virtual bool OpenDocument(const QString& path) = 0;
    // "Další volby…" with the interface's language ("cs", "en", empty for the environment's):
    // false when cancelled, both then left as they were.
    virtual bool ExtraOptions(QWidget* parent, TExtraOptions& options, QString& language) = 0;
    // The name to save the current setup under, typed or one of `existing` picked; empty when cancelled.
    virtual QString PresetName(QWidget* parent, const QStringList& existing) = 0;
    // The desktop's trash: whether there is one, and moving a file into it.
    virtual bool HasTrash() = 0;
    virtual bool MoveToTrash(const QString& path) = 0;
};

// The dialogs in force; Qt's own unless a test installed others.
IDialogs& Dialogs();
void SetDialogs(IDialogs* dialogs);  // nullptr restores Qt's

}  // namespace velorin
