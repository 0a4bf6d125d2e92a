#pragma once
// A QApplication for the whole test binary, dialogs that answer from a script, and the window's
// controls found by name.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "app/VelorinApplication.h"
#include "app/dialogs/Dialogs.h"
#include "app/window/Hlavni.h"

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace velorin::test {

inline TVelorinApplication& App()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static TVelorinApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        return new TVelorinApplication(argc, argv);
    }();
    return *app;
}

// A control of the window found by its object name; a missing one fails the test.
template <typename T>
T* Child(const QObject& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (!control) throw std::runtime_error(std::string("no control named ") + name);
    return control;
}

// Lets the window's events run until its run on its own thread has ended; false after a minute.
inline bool WaitForRun(const THlavni& window)
{
    QElapsedTimer waited;
    waited.start();
    while (window.RunGoing() && waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return !window.RunGoing();
}

class ScriptedDialogs : public IDialogs {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString caption, text;
    };
    std::vector<Shown> messages, questions;
    std::deque<QMessageBox::StandardButton> answers;  // No when empty
    std::deque<QString> folders, saveNames;
    QString printFile;  // PDF file a print goes to; empty cancels the print dialog
    QStringList opened;
    std::function<void()> onQuestion;

    void Message(QWidget*, QMessageBox::Icon icon, const QString& caption, const QString& text) override
    {
        messages.push_back({icon, caption, text});
    }
    QMessageBox::StandardButton Question(QWidget*, QMessageBox::Icon icon, const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons) override
    {
        questions.push_back({icon, caption, text});
        if (onQuestion) onQuestion();
        if (answers.empty()) return QMessageBox::No;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList folderStarts;  // where each folder dialog opened
    QString ChooseFolder(QWidget*, const QString&, const QString& start) override
    {
        folderStarts << start;
        return Pop(folders);
    }
    struct SaveOffer {
        QString name, suffix;
    };
    std::vector<SaveOffer> saveOffers;  // the name and extension each save dialog offered
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString& name, const QString&,
                         const QString& suffix, bool) override
    {
        saveOffers.push_back({name, suffix});
        return Pop(saveNames);
    }
    QString SaveImageFileName(QWidget*, const QString&, const QString&, const QString&, const QString&,
                              const QImage& preview) override
    {
        previewSize = preview.size();
        previewImage = preview;
        return Pop(saveNames);
    }
    QSize previewSize;
    QImage previewImage;
    bool PrintSetup(QWidget*, QPrinter& printer) override
    {
        if (printFile.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        return true;
    }
    bool openSucceeds = true;  // what the desktop answers to an "open"
    bool OpenDocument(const QString& path) override
    {
        opened << path;
        return openSucceeds;
    }
    // The further options' dialog: shown with `shownExtra` and `shownLanguage`, answered with
    // `extraAnswer` (none: cancelled) and `languageAnswer` (none: left as shown).
    std::optional<TExtraOptions> extraAnswer;
    TExtraOptions shownExtra;
    std::optional<QString> languageAnswer;
    QString shownLanguage;
    bool ExtraOptions(QWidget*, TExtraOptions& options, QString& language) override
    {
        shownExtra = options;
        shownLanguage = language;
        if (!extraAnswer) return false;
        options = *extraAnswer;
        if (languageAnswer) language = *languageAnswer;
        return true;
    }

    // The preset's name: shown with the names kept, answered from `presetNames` (none: cancelled).
    std::deque<QString> presetNames;
    QStringList shownPresets;
    QString PresetName(QWidget*, const QStringList& existing) override
    {
        shownPresets = existing;
        return Pop(presetNames);
    }
    // A desktop with a trash or without; what went into it is removed from its folder.
    bool hasTrash = false;
    QStringList trashed;
    bool HasTrash() override { return hasTrash; }
    bool MoveToTrash(const QString& path) override
    {
        if (!QFile::remove(path)) return false;
        trashed << path;
        return true;
    }

private:
    static QString Pop(std::deque<QString>& q)
    {
        if (q.empty()) return {};
        QString s = q.front();
        q.pop_front();
        return s;
    }
};

}  // namespace velorin::test
