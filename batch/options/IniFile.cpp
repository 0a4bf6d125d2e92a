#include "batch/options/IniFile.h"

#include <QStringList>

#include <sys/stat.h>

#include <stdexcept>

#include "batch/log/BatchMessages.h"
#include "batch/files/FileNameBytes.h"
#include "batch/files/WholeFile.h"

namespace velorin {

namespace {

// Far more than the program ever writes: a larger file is not one of its own.
constexpr qint64 kLargestFile = 1 << 20;

// False when a file is there that is not one to read (a pipe, a device, a larger file, one that
// cannot be read): reading it gives nothing, and it is never written over.
bool ReadLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QByteArray bytes;
    if (!ReadWholeFile(path, kLargestFile, bytes)) return false;
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return true;
}

QStringList ReadLines(const QString& path)
{
    QStringList lines;
    ReadLines(path, lines);
    return lines;
}

}  // namespace

bool TIniFile::TooLarge() const
{
    struct stat st;
    return stat(PathBytes(path_).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kLargestFile;
}

namespace {

bool IsSection(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) return false;
    if (name) *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool KeyOf(const QString& line, QString& key, QString& value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || line.trimmed().startsWith(QLatin1Char(';'))) return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

// Sets the key in the lines of a file: in place when the section holds it, else after the
// section's last key, else in a new section at the end.
void SetValue(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    int sectionAt = -1, insertAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name, k, v;
        if (IsSection(lines[i], &name)) {
            if (sectionAt >= 0) break;
            if (name.compare(section, Qt::CaseInsensitive) == 0) sectionAt = insertAt = i;
        } else if (sectionAt >= 0) {
            if (KeyOf(lines[i], k, v) && k.compare(key, Qt::CaseInsensitive) == 0) {
                lines[i] = k + QLatin1Char('=') + value;
                return;
            }
            if (!lines[i].trimmed().isEmpty()) insertAt = i;
        }
    }
    if (sectionAt < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(key + QLatin1Char('=') + value);
    } else {
        lines.insert(insertAt + 1, key + QLatin1Char('=') + value);
    }
}

// The lines of the file about to be changed; a file that is there but not one to read is never
// written over.
QStringList LinesToChange(const QString& path)
{
    QStringList lines;
    if (!ReadLines(path, lines)) throw std::runtime_error(TBatchMessages::CannotWriteTo(path).toStdString());
    return lines;
}

void WriteLines(const QString& path, const QStringList& lines)
{
    QByteArray text = lines.join(QStringLiteral("\r\n")).toUtf8();
    if (!lines.isEmpty()) text.append("\r\n");
    if (!ReplaceWholeFile(path, text, false).isEmpty())
        throw std::runtime_error(TBatchMessages::CannotWriteTo(path).toStdString());
}

}  // namespace

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const
{
    bool inSection = false;
    for (const QString& line : ReadLines(path_)) {
        QString name, k, v;
        if (IsSection(line, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
        } else if (inSection && KeyOf(line, k, v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            return v;
        }
    }
    return fallback;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    const int v = ReadString(section, key, QString()).toInt(&ok, 10);
    return ok ? v : fallback;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) const
{
    WriteValues(section, {{key, value}});
}

void TIniFile::WriteValues(const QString& section, const TIniValues& values) const
{
    QStringList lines = LinesToChange(path_);
    for (const auto& [key, value] : values) SetValue(lines, section, key, value);
    WriteLines(path_, lines);
}

QStringList TIniFile::ReadSections() const
{
    QStringList sections;
    for (const QString& line : ReadLines(path_)) {
        QString name;
        if (IsSection(line, &name)) sections << name;
    }
    return sections;
}

void TIniFile::EraseSection(const QString& section) const
{
    QStringList kept;
    bool inSection = false, erased = false;
    for (const QString& line : LinesToChange(path_)) {
        QString name;
        if (IsSection(line, &name)) inSection = name.compare(section, Qt::CaseInsensitive) == 0;
        if (inSection) erased = true;
        else kept << line;
    }
    if (!erased) return;
    // The section's own empty lines went with it; the one before it parts what follows.
    while (!kept.isEmpty() && kept.last().trimmed().isEmpty()) kept.removeLast();
    WriteLines(path_, kept);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) const
{
    WriteString(section, key, QString::number(value));
}

}  // namespace velorin
