#pragma once
#include <QString>

#include "batch/RunOptions.h"

namespace velorin {

struct TCliOptions {
    QString source;
    QString destination;
    TRunOptions run;
    bool test = false;
    QString logFile;
    QString mask = QStringLiteral("*.jpg");
    QString filesFrom;  // a list of files instead of the source folder; "-" is standard input
    int jobs = 0;  // 0: one per processor core
    bool help = false;
};

extern const char* const kMethodNames[4];

// Parses the arguments; on failure returns false with a message for the user.
bool ParseCliOptions(const QStringList& arguments, TCliOptions& options, QString& error);
QString CliUsage();

}  // namespace velorin
