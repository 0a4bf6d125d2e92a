#pragma once
// The settings file Velorin.ini: the resampling method and the two folder histories.
#include <QString>
#include <QStringList>

namespace velorin {

extern const char* const kHistorySource;       // "AdresarZdroj"
extern const char* const kHistoryDestination;  // "AdresarCil"
constexpr int kHistoryLength = 20;

class TSettings {
public:
    // Beside the executable; the user's configuration folder when that folder is not writable
    // or the program is installed.
    static QString DefaultPath();
    static QString PathFor(const QString& programDir);
    explicit TSettings(QString path = DefaultPath()) : path_(std::move(path)) {}
    const QString& Path() const { return path_; }

    int ReadMethod() const;
    void WriteMethod(int index) const;
    QStringList ReadHistory(const QString& kind) const;
    void RememberFolder(const QString& folder, const QString& kind) const;

private:
    QString path_;
};

}  // namespace velorin
