#include "batch/photo/OutputName.h"

#include <QDir>
#include <QFileInfo>

#include "batch/files/FileNameBytes.h"
#include "batch/files/SourceFiles.h"
#include "batch/photo/OutputFormat.h"

namespace velorin {

QString PathText(const std::string& path) { return FileNameFromBytes(QByteArray::fromStdString(path)); }

namespace {

// "yyyy:mm:dd" at the start of an EXIF date, as yyyy-mm-dd; empty when it is not one (the tag
// may be blank, "    :  :  ", or zeros).
QString ExifDay(const std::string& text)
{
    if (text.size() < 10) return {};
    const QString day = QString::fromLatin1(text.data(), 10);
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy:MM:dd"));
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

}  // namespace

QString NameDate(const std::string& exifOriginal, const std::string& exifDate, const QDateTime& fileChanged)
{
    if (QString day = ExifDay(exifOriginal); !day.isEmpty()) return day;
    if (QString day = ExifDay(exifDate); !day.isEmpty()) return day;
    return fileChanged.isValid() ? fileChanged.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

TNameFacts OutputNameFacts(const QString& sourceName, const QString& folder, const TOutputRecipe& output,
                           TSize written, int number, const QString& date)
{
    TNameFacts facts;
    facts.name = NameWithoutExtension(sourceName);
    facts.ext = ExtensionOf(RecipeFileName(sourceName, output.format));
    facts.width = written.w;
    facts.height = written.h;
    facts.number = number;
    facts.date = date;
    facts.folder = folder;
    return facts;
}

QString OutputRelativePath(const TOutputRecipe& output, const TRunOptions& options, const QString& sourceName,
                           const TNameFacts& facts)
{
    QString name;
    if (!output.nameTemplate.isEmpty()) {
        name = ExpandNameTemplate(output.nameTemplate, facts);
    } else {
        name = RecipeFileName((options.usePrefix ? options.prefix : QString()) + sourceName, output.format);
    }
    if (name.isEmpty()) return {};
    return output.dir.isEmpty() ? name : output.dir + QLatin1Char('/') + name;
}

TNamedTarget NamedTarget(const TFileJob& job, TSize written, const QString& date)
{
    const TExtraOptions& x = job.options.extra;
    TNamedTarget named;
    const QString target = PathText(job.targetPath);
    named.path = target;
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    const QString folder = target.left(slash + 1);
    QString leaf = target.mid(slash + 1);
    if (!x.nameTemplate.isEmpty()) {
        const QString source = job.name.mid(SubfolderOf(job.name).size());
        TOutputRecipe output;
        output.format = ExtensionOf(leaf);  // the written format's, as the target has it
        const QString sourceFolder = QFileInfo(PathText(job.sourcePath)).absoluteDir().dirName();
        leaf = ExpandNameTemplate(x.nameTemplate, OutputNameFacts(source, sourceFolder, output, written, job.number, date));
        if (leaf.isEmpty()) return {tcNoName, {}, true};
        named.path = folder + leaf;
        named.renamed = true;
    }
    const auto taken = [&](const QString& name) { return IsRegularFilePath(folder + name) || IsFolderPath(folder + name); };
    // A test run without a target folder has no targets to find; a folder typed relative to the
    // current one has them all the same.
    if (x.existing == exOverwrite || job.targetFolder.empty() || !taken(leaf)) return named;
    if (x.existing == exSkip) return {tcSkip, named.path, named.renamed};
    const QString free = FreeName(leaf, taken);
    if (free.isEmpty()) return {tcNoFreeName, {}, true};
    return {tcWrite, folder + free, true};
}

QString RelativeTarget(const TFileJob& job, const QString& path)
{
    const QString folder = PathText(job.targetFolder);
    if (!folder.isEmpty() && path.startsWith(folder)) return path.mid(folder.size());
    // A test run without a target folder names its targets relative already, an output's
    // subfolder included.
    if (folder.isEmpty() && !path.isEmpty() && !path.startsWith(QLatin1Char('/'))) return path;
    return SubfolderOf(job.name) + path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace velorin
