#pragma once
// What the install and package tests share: running a tool, and the list of installed files.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace velorin::test {

inline const QString kAppId = QStringLiteral(VELORIN_APP_ID);
constexpr bool kWithWindow = VELORIN_WITH_WINDOW;

struct RunResult {
    int status = -1;  // -1 when the program did not start or did not end normally
    QString out, err;
};

// Runs a program to its end (at most five minutes) with the environment plus `extraEnv`.
RunResult RunTool(const QString& program, const QStringList& arguments,
              const QList<QPair<QString, QString>>& extraEnv = {});

QStringList ReadLines(const QString& path);

// The files an install puts under its prefix, relative to it, sorted.
QStringList ExpectedInstalledFiles();

// Text as a reader sees it: lower case, one space for any run of white space, no colons, and
// the typographic dashes and quotes of a formatter as plain ones.
QString ComparableText(const QString& text);

}  // namespace velorin::test
