#pragma once
// The batch engine's texts, the command line's too where it says the same. Each goes through tr()
// (context TBatchMessages), so that a translation loaded into the application replaces it.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "imageio/IOParams.h"

namespace velorin {

class TBatchMessages {
    Q_DECLARE_TR_FUNCTIONS(TBatchMessages)

public:
    // The resampling methods by index, as the window lists them and a run's opening line names them.
    static QString MethodName(int index);

    // The captions of the window's two buttons; "Stop" on the one whose run is going.
    static QString StartCaption();
    static QString TestCaption();
    static QString StopCaption();

    // A run's opening and closing lines, and the stop line.
    static QString ResizeStarted();
    static QString StripExifChosen();
    static QString StripIptcChosen();
    static QString CropChosen();
    static QString MethodChosen(const QString& method);
    static QString QualityChosen(int quality);
    static QString Dpi72Chosen();
    static QString ResizeStopped();
    static QString ResizeEnded();
    static QString ResizeEndedQuestion(int handled);
    static QString TestStarted();
    static QString TestStopped();
    static QString TestEnded();

    // Why a run does not start.
    static QString NoSourceFiles();
    static QString NoSourceFolder();
    static QString NoDestinationFolder();
    static QString PrefixNotAName();

    // A file's line in the log.
    static QString FileTooBig(const QString& name, const QString& needMiB, const QString& allowedMiB);
    static QString FileSameName(const QString& name, const QString& path, const QString& earlierPath);
    static QString FileWouldReplaceSource(const QString& name, const QString& sourceName);
    // Two outputs of one photo named the same file: the later one is not written.
    static QString FileOutputsCollide(const QString& name, const QString& target);
    static QString FileNotFound(const QString& name);
    static QString FileUnreadable(const QString& name);
    // A folder of the source tree that could not be listed: its files are not in the run.
    static QString FolderNotListed(const QString& folder);
    static QString FileDamaged(const QString& name);
    // The line of a file that does not load, with why: it has no bytes, or its bytes are of
    // another format (`found`) than its extension says (`named`).
    static QString FileEmpty(const QString& name);
    static QString FileCutShort(const QString& name);
    static QString FileOtherFormat(const QString& name, const QString& named, const QString& found);
    static QString FilePictureDamaged(const QString& name);
    // Of a HEIF, AVIF or WebP photo: its HDR picture mapped to an ordinary one; the further pictures
    // (depth maps, auxiliary pictures, frames) left out; its IPTC data, which the written format
    // cannot hold.
    static QString FileHdrToneMapped(const QString& name);
    static QString FilePicturesLeftOut(const QString& name, int count);
    static QString FileIptcNotKept(const QString& name, const QString& format);
    static QString FileCommentNotKept(const QString& name, const QString& format);
    static QString FileUnchanged(const QString& name);
    static QString FileCopied(const QString& name);
    static QString FileCopyFailed(const QString& name);
    // A photo that fits, written again around its unchanged picture without its location, or
    // without the metadata the strip options remove; one whose structure does not allow that.
    static QString FileCopiedWithoutLocation(const QString& name);
    static QString FileCopiedWithoutMetadata(const QString& name);
    static QString FileCopyUnsafe(const QString& name);
    // The written file could not take its source's times.
    static QString FileDatesNotKept(const QString& name);
    static QString FileResized(const QString& name, int width, int height);
    // A photo that fits, turned upright by --auto-orient: its JPEG data moved, or decoded and saved again.
    static QString FileTurnedLosslessly(const QString& name, int width, int height);
    static QString FileTurnedForSize(const QString& name, int width, int height, int limitKB);
    static QString FileTurnedReencoded(const QString& name, int width, int height);
    static QString FileSaveFailed(const QString& name);
    // A written file's EXIF block that did not fit one JPEG segment as rebuilt; empty when it did.
    static QString FileExifNotAsBuilt(const QString& name, TExifSaveOutcome outcome);
    // What of the source's EXIF a save left out as no reader could read it; one line each.
    static QStringList FileExifLosses(const QString& name, const TExifSaveLosses& losses);
    // A file of a subfolder whose folder under the target cannot be made.
    static QString FolderNotMade(const QString& name, const QString& folder);
    static QString FolderIsLink(const QString& name, const QString& folder);

    // A value of the settings file (a preset's) not taken as it stands.
    static QString SettingClamped(const QString& key, const QString& value, const QString& low, const QString& high,
                                  const QString& used);
    static QString SettingNotTaken(const QString& key, const QString& value, const QString& used);
    static QString NoMethodName();
    // With a size limit: what the written file's line adds (the quality used, the thumbnail left
    // out); the line of a photo that fits the target size but not the limit; and the warnings of a
    // file still over the limit. Sizes in kB of 1000 bytes, rounded up.
    static QString SizeLimitNote(int quality, bool thumbnailDropped);
    static QString FileRewrittenForSize(const QString& name, int width, int height, int limitKB);
    static QString FileOverSizeLimitAtFloor(const QString& name, int quality, qint64 bytes, int limitKB);
    static QString FileOverSizeLimit(const QString& name, qint64 bytes, int limitKB);
    // The test run's line; `ratio` is the aspect ratio as FormatAspectRatio writes it.
    static QString TestFits(const QString& name, int width, int height, const QString& ratio, int dpi);
    static QString TestWillCrop(const QString& name, int width, int height, const QString& ratio, int dpi);
    static QString TestWillShrink(const QString& name, int width, int height, const QString& ratio, int dpi);
    static QString TestWillTurn(const QString& name, int width, int height, const QString& ratio, int dpi);
    static QString TestWillCopyStripped(const QString& name, bool metadata);
    static QString TestWillRewriteForSize(const QString& name, int limitKB);

    // The saved and printed log.
    static QString LogTitle();
    static QString LogUser(const QString& user);
    static QString LogDateTime(const QString& dateTime);
    static QString LogErrorMark();
    static QString LogErrorCount(int errors);
    static QString UnknownUser();

    // A target named by a template or renamed because one of its name exists: what the file's
    // line adds; a target that exists and is skipped; a template that gives this photo no name;
    // a target for which no free name is left.
    static QString WrittenAs(const QString& relativeTarget);
    static QString FileSkippedExisting(const QString& name, const QString& relativeTarget);
    static QString TestWillSkipExisting(const QString& name, const QString& relativeTarget);
    // A photo that fits, written all the same in the output's other format.
    static QString TestWillWriteFormat(const QString& name, const QString& format);
    static QString FileNameTemplateFailed(const QString& name);
    static QString FileNoFreeName(const QString& name);

    // Name templates and --output recipes that are refused before a run.
    static QString NameTemplateFault(const QString& nameTemplate, int fault, const QString& field);
    static QString OutputUnknownItem(const QString& recipe, const QString& item);
    static QString OutputMissingValue(const QString& recipe, const QString& item);
    static QString OutputTwice(const QString& recipe, const QString& item);
    static QString OutputTwoSizes(const QString& recipe, const QString& first, const QString& second);
    static QString OutputBadNumber(const QString& recipe, const QString& item, const QString& value, int low, int high);
    static QString OutputBadBox(const QString& recipe, const QString& item, const QString& value);
    static QString OutputBadMegapixels(const QString& recipe, const QString& value);
    static QString OutputBadColour(const QString& recipe, const QString& value);
    static QString OutputBadFormat(const QString& recipe, const QString& value);
    static QString OutputBadFolder(const QString& recipe, const QString& value);
    static QString OutputBadName(const QString& recipe, const QString& fault);
    static QString OutputsSameTarget(int first, int second);
    static QString SizeOptionsTogether(const QString& first, const QString& second);
    static QString BadMegapixels(const QString& value);
    static QString BadColour(const QString& value);

    // Files that cannot be written.
    static QString CannotCreateFile(const QString& path, const QString& reason);
    static QString CannotWriteTo(const QString& path);
};

}  // namespace velorin
