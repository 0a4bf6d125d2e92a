#pragma once
// The source photos of a run, known by their folder entries and the files they are, so that no
// target of the run is written over one of them: one not read yet would be read as the run's own
// output, one read already would be lost. The one overwrite allowed is a photo's own, when its
// target is its source.
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace velorin {

class TSourcePhotos {
public:
    // Taken before the run's first file, while every source is the original; `names` as listed,
    // for the lines that name a photo (the paths stand in where none are given).
    explicit TSourcePhotos(const QStringList& sources, const QStringList& names = {});

    // The index of the other source photo that writing `target` for source `index` would replace;
    // -1 when it replaces none. Asked by the run's jobs on their own threads too.
    int ReplacedBy(int index, const QString& target) const;
    QString NameOf(int index) const { return names_.value(index, sources_.value(index)); }

private:
    QString EntryOf(const QString& path) const;

    QStringList sources_, names_, entries_;
    std::unique_ptr<std::mutex> resolving_ = std::make_unique<std::mutex>();  // for resolved_
    QHash<QString, int> byEntry_, byFile_;  // the first source of each entry, of each device and inode
    mutable QHash<QString, QString> resolved_;  // folders as given, resolved
};

}  // namespace velorin
