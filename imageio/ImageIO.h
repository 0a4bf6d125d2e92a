#pragma once
// The I/O component: loads and saves its image buffer by file name, the codec chosen by extension.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "imageio/EncoderSettings.h"
#include "imageio/IOParams.h"
#include "imageio/jpeg/JpegReader.h"
#include "imageio/jpeg/JpegSegmentCopy.h"
#include "imageio/jpeg/JpegSizeSearch.h"
#include "imageio/ProgressContext.h"
#include "imageio/QualitySearch.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

struct TBuiltInCodec;
struct TFileFormatInfo;
class TAtomicFile;
class TStream;

class TImageIO {
public:
    TImageIO();                                  // owns a new empty buffer
    explicit TImageIO(TImageBuffer* attached);   // works on a buffer it does not own (a view's)
    ~TImageIO();
    TImageIO(const TImageIO&) = delete;
    TImageIO& operator=(const TImageIO&) = delete;

    TImageBuffer* Buffer() const { return buffer_; }
    TIOParams& IOParams() { return *params_; }
    bool Aborted() const { return aborted_; }

    void LoadFile(const std::string& fileName);
    void SaveFile(const std::string& fileName);
    void LoadJpegFile(const std::string& fileName);
    void SaveJpegFile(const std::string& fileName);
    // Writes the JPEG file `sourceFileName` turned upright for the EXIF `orientation` without
    // decoding it (see TurnJpegLosslessly), with the parameters' metadata as a save writes them.
    // False, with nothing written, when it cannot be turned so; a failed write sets the abort flag.
    bool SaveJpegTurnedLosslessly(const std::string& sourceFileName, const std::string& fileName, int orientation);
    // Writes the JPEG file `source` anew at `fileName` around its compressed picture (see
    // CopyJpegAroundSegments), with the parameters' marker list as its metadata: the segments named
    // in `changed` built anew from the parameters first, the others as the file held them. Through
    // the atomic file: anything but Written leaves the target as it was. Open and create failures
    // raise EFOpenError and EFCreateError like a load and a save.
    TJpegCopyResult SaveJpegCopy(const std::string& source, const std::string& fileName, const TChangedSegments& changed);
    // As SaveJpegCopy, writing nothing: whether the file can be copied so (Written) or is Unsafe.
    TJpegCopyResult CheckJpegCopy(const std::string& source, const TChangedSegments& changed);
    // As SaveFile, the writer chosen by the format's type code instead of the name's extension and
    // given the settings it takes.
    void SaveFileAs(const std::string& fileName, int32_t typeCode, const TEncoderSettings& settings);
    // As SaveFileAs, but a lossy writer's file is kept within maxBytes by the quality search (the
    // writer's own, such as EncodeJpegWithin, or EncodeWithinByQuality) and written once; the
    // result's encodes are 0 for any other format, saved as SaveFileAs saves it.
    TQualitySearchResult SaveFileWithin(const std::string& fileName, int32_t typeCode, const TEncoderSettings& settings,
                                        int64_t maxBytes);

    virtual void FinishWork();
    virtual void ReportProgress(int percent);

    std::function<void(TImageIO& sender, int percent)> OnProgress;
    std::function<void(TImageIO& sender)> OnFinishWork;
    // Set by an attached view: it takes the resolution and repaints on refresh.
    std::function<void(int horizontalDpi, int verticalDpi)> ViewSetResolution;
    std::function<void()> ViewRefresh;

    // When set, a JPEG load offers the decoded rows to it instead of filling the buffer (see
    // TJpegRowConsumer); not offered while the load adjusts the resolution, which needs the picture.
    TJpegRowConsumer JpegRowConsumer;
    // What a JPEG load may cost, its EXIF thumbnail included.
    TJpegLimits JpegLimits;
    // For JPEG loads that need less than the whole picture (see TJpegReadOptions::ScaleKeeps); not
    // used while the load adjusts the resolution either.
    std::function<bool(int32_t width, int32_t height)> JpegScaleKeeps;
    // See TJpegReadOptions::CmykThroughProfile.
    bool JpegCmykThroughProfile = false;
    // Stops a JPEG load between rows and scans once it becomes true.
    const std::atomic<bool>* JpegCancel = nullptr;
    // When set, a save that succeeds leaves its file finished under its temporary name and hands it
    // here instead of renaming it over the target: the caller puts it in place (Commit) when it
    // chooses, or drops it.
    std::function<void(std::unique_ptr<TAtomicFile> finished)> KeepUnrenamed;

    bool AutoAdjustDPI = false;
    bool FilteredAdjustDPI = false;

    void PushResolutionToView();

private:
    bool PrepareBuffer() const { return buffer_ != nullptr; }
    TProgressContext MakeContext();
    void AdjustDpi();
    void SubstituteDefaultDpi();  // a resolution below 2 becomes the process-wide default
    // The frame of every built-in codec: open or create, decode or encode, finish.
    void LoadWithCodec(const std::string& fileName, const TBuiltInCodec& codec);
    void SaveWithCodec(const std::string& fileName, const TBuiltInCodec& codec);
    // A save by the registry's entry; none, or one without a writer here, is refused.
    void SaveAsEntry(const std::string& fileName, const TFileFormatInfo* entry);
    // The end of a save that was not aborted: the file renamed into place, or handed to KeepUnrenamed.
    void PutInPlace(std::unique_ptr<TAtomicFile> file);
    // The copy of SaveJpegCopy from `input` into the stream `output` gives once the file's structure
    // has been found.
    TJpegCopyResult CopyJpeg(TStream& input, const TChangedSegments& changed, const std::function<TStream&()>& output);
    void SaveThrough(const std::string& fileName, int32_t typeCode,
                     const std::function<void(TStream&, TProgressContext&)>& save);

    std::unique_ptr<TImageBuffer> ownBuffer_;
    TImageBuffer* buffer_;
    std::unique_ptr<TIOParams> params_;
    bool aborted_ = false;
};

}  // namespace velorin
