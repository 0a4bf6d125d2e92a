#pragma once
// Small general helpers of the program that need no window.
#include <QString>
#include <QStringList>

namespace velorin {

// Most-recent-first list of at most `maximum` entries; an equal entry (ignoring case) moves to the head.
void PushRecent(QStringList& list, const QString& item, int maximum);
// Copies the bytes of an existing file; never onto itself (names compared ignoring case).
bool CopyFileChecked(const QString& source, const QString& target);
QString RepeatChar(QChar c, int count);
int ParseIntLoose(const QString& text);
void SplitBars(const QString& text, QStringList& list);
QString CurrentUserName();
QString ProgramVersionText();
int SystemMajorVersion();

}  // namespace velorin
