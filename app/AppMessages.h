#pragma once
// Every text the window and its dialogs show, in one place. Each goes through Qt's translation
// lookup under the context of where it is shown, so that a translation can be loaded later;
// without one, the Czech texts below are shown exactly as written. Texts that name a file or a
// number take it as an argument.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "imageio/IOParams.h"

namespace velorin {

// The main window's captions, and what its own buttons report.
class TMainWindowTexts {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    static QString SourceFolder();
    static QString DestinationFolder();
    static QString SizeGroup();
    static QString Width();
    static QString Height();
    static QString Quality();
    static QString Method();
    static QString QuickSize();
    static QString StripExif();
    static QString StripIptc();
    static QString Crop();
    static QString Dpi72();
    static QString NamingGroup();
    static QString KeepNames();
    static QString PrefixNames();
    static QString ProcessLog();
    static QString HelpButton();
    static QString AboutButton();
    static QString TestButton();
    static QString StartButton();
    static QString QuitButton();
    static QString ResizeAction();
    static QString SaveAsAction();
    static QString CopyAction();
    static QString DeleteAction();
    static QString PrintAction();
    static QString SaveLogAction();
    static QString OpenDestinationAction();  // in the log's menu
    static QString DestinationNotOpened(const QString& folder);
    static QString RunSelectedAction();      // in the file list's menu
    static QStringList Methods();  // in the order of the method indexes
    static QString LogColumns();   // the log's column captions, "|"-separated
    static QString Centimetres(const QString& length);
    // Under the preview: its place in the list, its size, aspect ratio and resolution.
    static QString ImageSummary(int number, int count, int width, int height, const QString& ratio, int dpi);
    // Under the preview of a file that does not read.
    static QString ImageUnreadable(int number, int count);
    static QString ChooseFolder();
    // Over the source folder, when the list shows only the photos the program was started with.
    static QString SelectionListed();
    static QString HelpCaption();
    static QString HelpMissing(const QString& path);
    // The further options: the button that opens them, the dialog's title, a number left off,
    // and what is said when they cannot be kept.
    static QString ExtraOptionsButton();
    static QString ExtraOptionsButtonCount(int inForce);  // the button while some are on
    // The button's tooltip: which are on, one a line (`inForce` empty: none).
    static QString ExtraOptionsInForce(const QStringList& inForce);
    static QString ExtraOptionValue(const QString& label, const QString& value);
    static QString ExtraOptionsTitle();
    // The dialog's sections, each a box of the rows that belong together.
    static QString SizesSection();
    static QString MetadataSection();
    static QString FormatSection();
    static QString NoLimit();
    // The further options' list of outputs when it is empty.
    static QString OutputsPlaceholder();
    static QString SettingsNotSaved(const QString& path);
    // The dialog's choice of the interface's language, which takes effect at the next start.
    static QString LanguageLabel();
    static QString LanguageHelp();
    static QString SystemLanguage();
    // A size box holding what is not in force, and which value is.
    static QString NotInForce(int low, int high, int inForce);
    // A path handed to the program at start that is not there.
    static QString PathMissing(const QString& path);
    // Asked before a run whose photos would replace those of its source folder.
    static QString OverwriteCaption();
    static QString OverwriteQuestion(const QString& folder, int count);
    // A run into another folder that holds files of the names it writes.
    static QString ReplaceQuestion(const QString& folder, int count);
    // The help shown in a window of the program's own.
    static QString HelpWindowTitle();
    static QString CloseButton();
};

// Where a run stands, on its progress bar, and its summary line in the log after its last line.
class TRunTexts {
    Q_DECLARE_TR_FUNCTIONS(Run)
public:
    static QString Progress(int done, int count);
    static QString ProgressTimeLeft(int done, int count, const QString& left);
    static QString Duration(int64_t seconds);  // "1:05", "1:02:03"
    static QString Size(int64_t bytes);        // "812 kB", "12,3 MB"
    static QString ResizeSummary(int done, int count, int resized, int copied, int unchanged, int failed,
                                 const QString& before, const QString& after, const QString& took);
    static QString TestSummary(int done, int count, int toResize, int fitting, int failed, const QString& size,
                               const QString& took);
};

// "Porovnat": the photo beside what a run would make of it.
class TCompareTexts {
    Q_DECLARE_TR_FUNCTIONS(Compare)
public:
    static QString Button();
    static QString Title();
    static QString DividerTip();
    static QString Working();
    static QString Original(int width, int height, qint64 kB);
    static QString Result(int width, int height, qint64 kB);
};

// Presets: the run's options kept under a name.
class TPresetTexts {
    Q_DECLARE_TR_FUNCTIONS(Presets)
public:
    static QString Button();
    static QString NoPresets();
    static QString SaveAction();
    static QString DeleteMenu();
    static QString SaveTitle();
    static QString NameLabel();
    static QString BadName(const QString& name);
    static QString Replace(const QString& name);
    static QString DeleteQuestion(const QString& name);
    static QString Missing(const QString& name);
    static QString Saved(const QString& name);
    static QString Applied(const QString& name);
    static QString Deleted(const QString& name);
};

// The preview's context menu: resize, save as, copy to the clipboard, delete.
class TSingleImageTexts {
    Q_DECLARE_TR_FUNCTIONS(SingleImage)
public:
    static QString NoFileSelected();
    static QString ResizeTitle();
    static QString ResizeFilter();
    static QString NotFoundOrUnfit(const QString& path);
    static QString Unchanged(const QString& name);
    static QString Copied(const QString& name);
    static QString CopyFailed(const QString& name);
    static QString Resized(const QString& name, int width, int height);     // the log line
    static QString ResizedBox(const QString& path, int width, int height);  // the box, spelt as it always was
    static QString ResizeFailed(const QString& path);
    static QString ExifNotAsBuilt(const QString& name, TExifSaveOutcome outcome);  // empty when written as built
    static QString SaveAsTitle();
    static QString SaveAsFilters();
    static QString DeleteCaption();
    static QString DeleteQuestion(const QString& name);
    // What the question adds: where the photo goes.
    static QString GoesToTrash();
    static QString GoesForGood();
    static QString DeleteFailedCaption();
    static QString DeleteFailed(const QString& name);
    static QString Deleted(const QString& path);
    static QString MovedToTrash(const QString& path);
    static QString SavedAs(const QString& name, const QString& path);
    static QString SaveAsFailed(const QString& name, const QString& path);
};

// The log's context menu: saving and printing the process log.
class TLogTexts {
    Q_DECLARE_TR_FUNCTIONS(ProcessLog)
public:
    static QString Title();  // atop the saved file and the printout
    static QString Overwrite(const QString& path);
    static QString PrintFailed();
    static QString Saved(const QString& path);
    static QString Printed(const QString& printer);
    static QString PrintedToFile(const QString& path);
};

// The folder-history pick list.
class THistoryTexts {
    Q_DECLARE_TR_FUNCTIONS(FolderHistory)
public:
    static QString Ok();
    static QString Cancel();
    static QString SourceTitle();
    static QString DestinationTitle();
    static QString NoItemSelected();
    static QString FolderMissing(const QString& folder);
};

// The about box and the error box of the application.
class TProgramTexts {
    Q_DECLARE_TR_FUNCTIONS(Program)
public:
    static QString AboutCaption();
    static QString About(const QString& program, const QString& version, const QString& buildDate, const QString& user);
    static QString UnknownError();
};

}  // namespace velorin
