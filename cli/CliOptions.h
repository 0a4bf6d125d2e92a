#pragma once
// The options of velorin-batch: one table from which the parser is built and --help is written.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "batch/options/RunOptions.h"
#include "batch/files/SourceFiles.h"

namespace velorin {

struct TCliOptions {
    QString source;
    QString destination;
    TRunOptions run;
    bool test = false;
    QString logFile;
    QString mask = PhotoMask();
    QString filesFrom;  // a list of files instead of the source folder; "-" is standard input
    QStringList listed;  // the paths read from that list
    int jobs = 0;  // 0: one per processor core
    int memoryMiB = 0;  // 0: half the physical memory
    QString language;  // --lang: empty for the environment's
    bool help = false;
    bool version = false;
    // Lines about a preset's values not taken as they stand, for the run's log.
    QStringList warnings;
};

// One option: its names (long ones as "width", single letters as "h"), the name of its value
// (empty for a switch), its line of --help, and what it sets. `apply` returns what is wrong with
// the value, empty when nothing is.
struct TCliOption {
    QStringList names;
    QString valueName;
    QString description;
    std::function<QString(const QString& value, TCliOptions& options)> apply;
};

const std::vector<TCliOption>& CliOptionTable();

// --help: the usage lines, what the program does, the options (one line each, from the table) and
// the exit codes.
QString CliOptionLines();
QString CliHelpText();
QString CliVersionText();

// The settings file whose presets --preset names: the user's, where the installed window keeps it.
QString CliSettingsPath();

// The language --lang names, the last one before "--" that is known; empty when none is. Read
// before the arguments are parsed, so that what the parser says is in that language.
QString CliLanguageArgument(const QStringList& arguments);

// Parses the arguments (without the program's name). On failure returns false with one line
// saying what is wrong.
bool ParseCliOptions(const QStringList& arguments, TCliOptions& options, QString& error);

}  // namespace velorin
