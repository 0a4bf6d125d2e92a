#pragma once
// The source photos of a run, known by their folder entries and the files they are, so that no
// target of the run is written over one of them: one not read yet would be read as the run's own
// output, one read already would be lost. The one overwrite allowed is a photo's own, when its
// target is its source.
#include <QHash>
#include <QString>
#include <QStringList>

namespace velorin {

class TSourcePhotos {
public:
    // Taken before the run's first file, while every source is the original.
    explicit TSourcePhotos(const QStringList& sources);

    // The index of the other source photo that writing `target` for source `index` would replace;
    // -1 when it replaces none.
    int ReplacedBy(int index, const QString& target) const;

private:
    QString EntryOf(const QString& path) const;

    QStringList sources_, entries_;
    QHash<QString, int> byEntry_, byFile_;  // the first source of each entry, of each device and inode
    mutable QHash<QString, QString> resolved_;  // folders as given, resolved
};

}  // namespace velorin
