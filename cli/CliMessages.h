#pragma once
// The texts only velorin-batch says; what it says as the window does comes from TBatchMessages.
// Each goes through tr() (context TCliMessages), so that a translation can replace it.
#include <QCoreApplication>
#include <QString>

#include "batch/log/ProcessLog.h"

namespace velorin {

class TCliMessages {
    Q_DECLARE_TR_FUNCTIONS(TCliMessages)

public:
    // --help: the usage lines, what the program does, each option's line and the exit codes.
    static QString UsageLines();
    static QString Description();
    static QString WidthHelp();
    static QString HeightHelp();
    static QString QualityHelp();
    static QString MethodHelp();
    static QString CropHelp();
    static QString Dpi72Help();
    static QString StripExifHelp();
    static QString StripIptcHelp();
    static QString PrefixHelp();
    static QString TestHelp();
    static QString LogHelp();
    static QString MaskHelp();
    static QString FilesFromHelp();
    static QString JobsHelp();
    static QString MemoryHelp();
    static QString FastDecodeHelp();
    static QString PresetHelp();
    static QString LanguageHelp();
    static QString HelpHelp();
    static QString VersionHelp();
    static QString ExitCodes();
    // The names of option values that are words.
    static QString FileValue();
    static QString MaskValue();
    static QString ListValue();
    static QString NameValue();

    // What is wrong with the arguments, as one line.
    static QString BadNumber(const QString& value, const QString& option, int low, int high);
    static QString UnknownMethod(const QString& value);
    static QString UnknownOption(const QString& option);
    static QString MissingValue(const QString& option);
    static QString UnexpectedValue(const QString& option);
    static QString ExtraArgument(const QString& argument);
    static QString ExtraArgumentWithList(const QString& argument);
    static QString NoSource();
    static QString NoSourceAndDestination();
    static QString NoDestination();
    static QString ListUnreadable(const QString& list, const QString& reason);
    static QString ListLineTooLong(int line, int longest);
    static QString ListLineWithNul(int line);
    static QString PrefixWithSlash(const QString& prefix);
    static QString EmptyList();
    static QString UnknownPreset(const QString& name, const QString& settingsFile);
    static QString SettingsTooLarge(const QString& settingsFile);
    static QString UnknownLanguage(const QString& value, const QString& languages);

    // Lines on standard error: the argument error with its hint, another error before a run, and
    // an error that ended one.
    static QString ArgumentError(const QString& error);
    static QString ProgramError(const QString& error);
    static QString RunError(const QString& error);

    // The printed log line's severity column, the progress line and the summary after a run.
    static QString SeverityName(LogSeverity severity);
    static QString Progress(const QString& bar, int done, int total, const QString& left);
    static QString SummaryDone(int done, int total);
    static QString SummaryStopped(int done, int total);
    static QString SummaryResize(int resized, int copied, int unchanged, int failed);
    static QString SummaryTest(int toResize, int fitting, int failed);
};

}  // namespace velorin
