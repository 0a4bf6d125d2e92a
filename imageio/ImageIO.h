#pragma once
// The I/O component: loads and saves its image buffer by file name, the codec chosen by extension.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "imageio/IOParams.h"
#include "imageio/jpeg/JpegReader.h"
#include "imageio/jpeg/JpegSizeSearch.h"
#include "imageio/ProgressContext.h"
#include "imaging/ImageBuffer.h"

namespace velorin {

struct TBuiltInCodec;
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
    // As SaveFile, but a JPEG (by the name's extension) is kept within maxBytes by EncodeJpegWithin
    // and written once; the result's encodes are 0 for any other format, saved as SaveFile saves it.
    TJpegSizeResult SaveFileWithin(const std::string& fileName, int64_t maxBytes);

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
    void SaveThrough(const std::string& fileName, int32_t typeCode,
                     const std::function<void(TStream&, TProgressContext&)>& save);

    std::unique_ptr<TImageBuffer> ownBuffer_;
    TImageBuffer* buffer_;
    std::unique_ptr<TIOParams> params_;
    bool aborted_ = false;
};

}  // namespace velorin
