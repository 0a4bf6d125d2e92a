#pragma once
// A small reader and writer of INI text that keeps the file's own form: sections, key spelling,
// order and unknown lines stay as they were. Every call opens the file by name; nothing is cached.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace velorin {

using TIniValues = QList<QPair<QString, QString>>;  // key and value, in the order written

class TIniFile {
public:
    explicit TIniFile(QString path) : path_(std::move(path)) {}
    const QString& Path() const { return path_; }

    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    // Throws std::runtime_error("Unable to write to " + path) when the system refuses.
    void WriteString(const QString& section, const QString& key, const QString& value) const;
    void WriteInteger(const QString& section, const QString& key, int value) const;
    // Several keys of one section in one rewrite of the file; raises as WriteString does.
    void WriteValues(const QString& section, const TIniValues& values) const;
    // The sections' names in the file's order.
    QStringList ReadSections() const;
    // Removes the section with its keys; a missing one leaves the file untouched.
    void EraseSection(const QString& section) const;
    // A file there that is larger than any settings file this program writes: it reads as empty.
    bool TooLarge() const;

private:
    QString path_;
};

}  // namespace velorin
