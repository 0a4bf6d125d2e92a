#pragma once
// Where one output of a photo is written, relative to the target folder: its subfolder, and its
// name from the output's template or, without one, the window's naming.
#include <QDateTime>
#include <QString>

#include <string>

#include "batch/files/NameTemplate.h"
#include "batch/options/OutputRecipe.h"
#include "batch/options/RunOptions.h"
#include "batch/photo/FileJob.h"
#include "batch/photo/SizeRules.h"

namespace velorin {

// The {date} of a photo: the day of its EXIF original date ("yyyy:mm:dd hh:mm:ss"), else of its
// EXIF date, else the day its file was last changed; as yyyy-mm-dd.
QString NameDate(const std::string& exifOriginal, const std::string& exifDate, const QDateTime& fileChanged);

// The facts of a template for one output: `sourceName` is the photo's file name, `folder` the name
// of the folder it lies in, `written` the output's size as written.
TNameFacts OutputNameFacts(const QString& sourceName, const QString& folder, const TOutputRecipe& output,
                           TSize written, int number, const QString& date);

// The output's path below the target: dir/name. Without a template the name is the source's,
// with the prefix when the window's naming puts one before it, and with the output's format's
// extension in place of its own when it has another format. Empty when the template gives no name.
QString OutputRelativePath(const TOutputRecipe& output, const TRunOptions& options, const QString& sourceName,
                           const TNameFacts& facts);

// A job's target under the run's --name and --existing.
enum TTargetChoice : uint8_t {
    tcWrite,       // write `path`
    tcSkip,        // it exists and --existing skip: nothing is written
    tcNoName,      // the template gives this photo no plain file name
    tcNoFreeName,  // it exists, and so do all its renamed names
};
struct TNamedTarget {
    TTargetChoice choice = tcWrite;
    QString path;
    bool renamed = false;  // named otherwise than the window's naming: by the template, or " (2)"
};

// `written` is the size the file is written at (its own when it is copied), `date` the photo's
// {date}. Without a template and with --existing overwrite the path is the job's target.
TNamedTarget NamedTarget(const TFileJob& job, TSize written, const QString& date);

// A job's path as text, its bytes that are not UTF-8 kept (FileNameBytes.h).
QString PathText(const std::string& path);

// The target's name relative to the target folder, for the lines that name it.
QString RelativeTarget(const TFileJob& job, const QString& path);

}  // namespace velorin
