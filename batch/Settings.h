#pragma once
// The settings file Velorin.ini: the resampling method, the two folder histories and the further
// options.
#include <QString>
#include <QStringList>

#include "batch/ExtraOptions.h"

namespace velorin {

extern const char* const kHistorySource;       // "AdresarZdroj"
extern const char* const kHistoryDestination;  // "AdresarCil"
constexpr int kHistoryLength = 20;

class TSettings {
public:
    // Velorin.ini beside the executable, or in the user's configuration folder when the program
    // is installed.
    static QString DefaultPath();
    static QString PathFor(const QString& programDir);
    // Velorin.ini in the user's configuration folder.
    static QString UserPath();

    // The file at `path` is read whenever it exists, also when it may not be written. Writes go to
    // it when it can be written in place or created; otherwise to `fallback`, which starts as a
    // copy of it and from then on is the one read. Without a fallback a refused write raises.
    TSettings(QString path, QString fallback) : path_(std::move(path)), fallback_(std::move(fallback)) {}
    // The file beside the executable falls back to the user's; a file named otherwise has no fallback.
    explicit TSettings(const QString& path = DefaultPath())
        : TSettings(path, path == DefaultPath() ? UserPath() : QString())
    {
    }
    const QString& Path() const { return path_; }
    QString ReadPath() const;
    QString WritePath() const;

    int ReadMethod() const;
    void WriteMethod(int index) const;
    QStringList ReadHistory(const QString& kind) const;
    void RememberFolder(const QString& folder, const QString& kind) const;
    // The options of the "Další volby…" dialog, in a section of their own.
    TExtraOptions ReadExtraOptions() const;
    void WriteExtraOptions(const TExtraOptions& options) const;

private:
    // The file to write, the fallback made ready first when it is the one.
    QString PrepareWrite() const;

    QString path_;
    QString fallback_;
};

}  // namespace velorin
