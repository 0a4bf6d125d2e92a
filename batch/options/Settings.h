#pragma once
// The settings file Velorin.ini: the resampling method, the two folder histories, the further
// options, what the window was left with, and the named presets.
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

#include "batch/options/ExtraOptions.h"
#include "batch/options/RunOptions.h"

namespace velorin {

extern const char* const kHistorySource;       // "AdresarZdroj"
extern const char* const kHistoryDestination;  // "AdresarCil"
constexpr int kHistoryLength = 20;

// What the window is left with at closing and shows again at the next start.
struct TWindowSettings {
    TRunOptions options;  // its controls and the further options
    QString source, destination;  // the folder fields
    QSize size;  // empty when none is kept
};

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
    // The interface's language chosen in the window ("cs", "en"); empty for the environment's.
    QString ReadLanguage() const;
    void WriteLanguage(const QString& language) const;
    // The options of the "Další volby…" dialog, in a section of their own.
    TExtraOptions ReadExtraOptions() const;
    void WriteExtraOptions(const TExtraOptions& options) const;
    // The method, every control, the further options, both folders and the window's size; values
    // not taken as they stand (ReadRunOptions) add their lines to `warnings`.
    TWindowSettings ReadWindow(QStringList* warnings = nullptr) const;
    void WriteWindow(const TWindowSettings& window) const;

    // Presets: a run's options kept under a name, each in a section of its own. Names are told
    // apart without regard to letter case; the list is in the user's alphabetical order.
    static bool IsPresetName(const QString& name);  // not empty, no line breaks or other control characters
    QStringList PresetNames() const;
    // Values not taken as they stand (ReadRunOptions) add their lines to `warnings`.
    std::optional<TRunOptions> ReadPreset(const QString& name, QStringList* warnings = nullptr) const;
    // A preset of the same name (in any letter case) is replaced.
    void WritePreset(const QString& name, const TRunOptions& options) const;
    void DeletePreset(const QString& name) const;

private:
    // The file to write, the fallback made ready first when it is the one.
    QString PrepareWrite() const;

    QString path_;
    QString fallback_;
};

}  // namespace velorin
