#pragma once
#include <QString>
#include <QStringList>

namespace velorin {

// The photos a run takes unless told otherwise: JPEG, HEIC/HEIF, AVIF and WebP files by their usual
// extensions. Masks are separated by semicolons.
inline QString PhotoMask() { return QStringLiteral("*.jpg;*.jpeg;*.jpe;*.heic;*.heif;*.hif;*.avif;*.webp"); }

// Names (without folder) of the folder's files matching the mask, case-insensitively, sorted by the
// user's locale, hidden files left out. A folder that cannot be read is added to `unlisted`.
QStringList ListSourceFiles(const QString& folder, const QString& mask = PhotoMask(), QStringList* unlisted = nullptr);

// The matching files of the folder and of every folder below it, as paths relative to it
// ("2019/léto/a.jpg"), in tree order: a folder's own files first, in the order of ListSourceFiles,
// then each of its subfolders in turn, sorted alike. Hidden folders and links to folders are not
// entered (no loops, nothing outside the tree); links to files are listed like files. The folder
// `skip` (the run's target), when it lies below, is left out with everything under it; it is
// recognised by device and inode, whatever path names it. Every folder that cannot be read (no
// right to, a path longer than the system takes, an error while it is read) is added to `unlisted`,
// relative to the folder as its files would be ("2019/tajné"; the folder itself as given), so that
// no photo is left out in silence.
QStringList ListSourceTree(const QString& folder, const QString& mask = QStringLiteral("*.jpg"),
                           const QString& skip = QString(), QStringList* unlisted = nullptr);

// The folder part of a path, with its separator ("2019/léto/" of a listed "2019/léto/a.jpg"); empty
// for a bare name, such as a file of the listed folder itself.
QString SubfolderOf(const QString& listed);

}  // namespace velorin
