#pragma once
#include <QString>

namespace velorin {

struct TCliOptions {
    QString source;
    QString destination;
    int width = 640;
    int height = 480;
    int quality = 75;
    int method = 2;  // Bikubicky
    bool crop = false;
    bool dpi72 = false;
    bool stripExif = false;
    bool stripIptc = false;
    bool usePrefix = false;
    QString prefix = QStringLiteral("N_");
    bool test = false;
    QString logFile;
    QString mask = QStringLiteral("*.jpg");
    int jobs = 0;  // 0: one per processor core
    bool help = false;
};

extern const char* const kMethodNames[4];

// Parses the arguments; on failure returns false with a message for the user.
bool ParseCliOptions(const QStringList& arguments, TCliOptions& options, QString& error);
QString CliUsage();

}  // namespace velorin
