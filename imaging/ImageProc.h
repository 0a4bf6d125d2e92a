#pragma once
// The processing component: resampling and canvas resize of the image it is bound to.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "imaging/ImageBuffer.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

class TImageProc {
public:
    explicit TImageProc(TImageBuffer* image = nullptr) : image_(image) {}

    TImageBuffer* Image() const { return image_; }
    void AttachImage(TImageBuffer* image) { image_ = image; }

    bool AutoUndo = false;
    int UndoLimit = 1;
    double Background = 0.0;  // fill colour of canvas changes
    int WorkerCount = 0;      // row bands of the resamplers, each on a thread; 0 = one per processor core

    std::function<void(TImageProc& sender, int percent)> OnProgress;
    std::function<void(TImageProc& sender)> OnFinishWork;
    std::function<void()> OnImageChanged;  // set by an attached view: repaint and change notification

    void Resample(int32_t newWidth, int32_t newHeight, TResampleFilter filter);
    void ResampleTo(TImageBuffer& target, int32_t newWidth, int32_t newHeight, TResampleFilter filter);
    void ImageResize(int32_t newWidth, int32_t newHeight, THAlign horizontal, TVAlign vertical, int32_t fillAlpha);
    void Clear();

    int UndoCount() const { return static_cast<int>(undo_.size()); }
    const std::string& UndoCaption(int index) const { return undo_[index].caption; }

private:
    struct UndoStep {
        std::string caption;
        std::unique_ptr<TImageBuffer> image;
    };
    void SaveUndo(const std::string& caption);
    void Finish();
    TProgressFn ProgressSink();
    void ResamplePart(TImageBuffer& source, TImageBuffer& target, TResampleFilter filter, const TProgressFn& progress);
    void ResampleSingleChannel(TImageBuffer& source, TImageBuffer& target, TResampleFilter filter,
                               const TProgressFn& progress);

    TImageBuffer* image_;
    std::deque<UndoStep> undo_;
};

}  // namespace velorin
