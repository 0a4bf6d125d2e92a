#include "imaging/ImageProc.h"

#include <atomic>
#include <cstdlib>

#include "imaging/AreaResampler.h"
#include "imaging/CpuInfo.h"
#include "imaging/FastResampler.h"
#include "imaging/KernelResampler.h"
#include "imaging/NearestResampler.h"
#include "imaging/ProjectionResampler.h"

namespace velorin {

void TImageProc::SaveUndo(const std::string& caption)
{
    if (UndoLimit <= 0 || !image_) return;
    auto copy = std::make_unique<TImageBuffer>();
    copy->Assign(*image_);
    undo_.push_back({caption, std::move(copy)});
    while (static_cast<int>(undo_.size()) > UndoLimit) undo_.pop_front();
}

void TImageProc::Finish()
{
    if (OnImageChanged) OnImageChanged();
    if (OnProgress) OnProgress(*this, 100);
    if (OnFinishWork) OnFinishWork(*this);
}

TProgressFn TImageProc::ProgressSink()
{
    if (!OnProgress) return {};
    // Only changed values go out; engines may report from a worker thread.
    auto last = std::make_shared<std::atomic<int>>(-1);
    return [this, last](int p) {
        if (last->exchange(p) != p) OnProgress(*this, p);
    };
}

void TImageProc::Resample(int32_t newWidth, int32_t newHeight, TResampleFilter filter)
{
    if (!image_ || image_->Width() == 0 || image_->Height() == 0) return;
    if (newWidth == image_->Width() && newHeight == image_->Height()) return;
    if (AutoUndo) SaveUndo("Resample " + std::to_string(newWidth) + ", " + std::to_string(newHeight));
    {
        TImageBuffer result;
        ResampleTo(result, newWidth, newHeight, filter);
        image_->Assign(result);
    }
    Finish();
}

void TImageProc::ResampleTo(TImageBuffer& target, int32_t newWidth, int32_t newHeight, TResampleFilter filter)
{
    if (!image_ || image_->Width() == 0 || image_->Height() == 0) return;
    if (newWidth < 0 && newHeight < 0) return;
    TImageBuffer& source = *image_;
    const int32_t W = source.Width(), H = source.Height();
    int64_t w = newWidth == -1 ? static_cast<int64_t>(W) * newHeight / H : (newWidth == 0 ? W : std::abs(static_cast<int64_t>(newWidth)));
    if (w < 1) w = 1;
    int64_t h = newHeight == -1 ? static_cast<int64_t>(H) * w / W : (newHeight == 0 ? H : std::abs(static_cast<int64_t>(newHeight)));
    if (h < 1) h = 1;
    if (w > INT32_MAX || h > INT32_MAX) return;
    if (!target.Allocate(static_cast<int32_t>(w), static_cast<int32_t>(h), source.PixelFormat())) return;
    if (w == W && h == H) {
        target.Assign(source);
        return;
    }
    const TProgressFn progress = ProgressSink();
    ResamplePart(source, target, filter, progress);

    if (source.HasAlphaChannel()) {
        TImageBuffer* from = source.AlphaChannel();
        TImageBuffer* to = target.AlphaChannel();
        if (to) {
            if (filter == rfNone) NearestResample(*from, *to);
            else ResampleSingleChannel(*from, *to, filter, {});
            to->SetAlphaFull(from->AlphaFull());
        }
    }
}

void TImageProc::ResampleSingleChannel(TImageBuffer& source, TImageBuffer& target, TResampleFilter filter,
                                       const TProgressFn& progress)
{
    if (source.Width() <= 1 && source.Height() <= 1) return;
    if (IsKernelFilter(filter)) KernelResample8(source, target, filter, progress);
    else FastResample(source, target, progress);
}

void TImageProc::ResamplePart(TImageBuffer& source, TImageBuffer& target, TResampleFilter filter,
                              const TProgressFn& progress)
{
    const int workers = WorkerCount > 0 ? WorkerCount : ProcessorCoreCount();
    if (filter == rfNone) {
        NearestResample(source, target);
        return;
    }
    if (source.PixelFormat() == pf1g) {
        // 1-bit sources are read as 0 and 255 through a 24-bit copy.
        TImageBuffer wide;
        wide.Assign(source);
        wide.SetPixelFormat(pf24RGB);
        const int32_t w = target.Width(), h = target.Height();
        if (filter == rfProjectBW || filter == rfProjectWB) {
            ProjectionResample(wide, target, filter == rfProjectBW);
            return;
        }
        if (!target.Allocate(w, h, pf24RGB)) return;
        ResamplePart(wide, target, filter, progress);
        return;
    }
    if (source.Width() == 0 || source.Height() == 0 || (source.Width() <= 1 && source.Height() <= 1)) return;
    const TPixelFormat pf = source.PixelFormat();
    if (filter == rfBilinear || filter == rfBicubic) {
        if (pf == pf24RGB || pf == pf8g || pf == pfRGB48 || pf == pfGray16) {
            AreaResample(source, target, filter == rfBicubic, progress, workers);
            return;
        }
        filter = rfTriangle;
    }
    if (pf == pf8g) {
        ResampleSingleChannel(source, target, filter, progress);
        return;
    }
    if (pf != pf24RGB) {
        TImageBuffer wide;
        wide.Assign(source);
        wide.SetPixelFormat(pf24RGB);
        if (!target.Allocate(target.Width(), target.Height(), pf24RGB)) return;
        ResamplePart(wide, target, filter, progress);
        return;
    }
    if (filter == rfFastLinear) FastResample(source, target, progress, workers);
    else if (filter == rfProjectBW || filter == rfProjectWB) ProjectionResample(source, target, filter == rfProjectBW);
    else KernelResample24(source, target, filter, workers, progress);
}

void TImageProc::ImageResize(int32_t newWidth, int32_t newHeight, THAlign horizontal, TVAlign vertical,
                             int32_t fillAlpha)
{
    if (!image_ || image_->IsEmpty() || newWidth == 0 || newHeight == 0) return;
    if (newWidth == image_->Width() && newHeight == image_->Height()) return;
    if (AutoUndo) SaveUndo("ImageResize " + std::to_string(newWidth) + "," + std::to_string(newHeight));
    if (image_->Width() < 2 && image_->Height() < 2) Clear();
    if (fillAlpha < 255) image_->AlphaChannel();
    image_->Resize(newWidth, newHeight, Background, fillAlpha, horizontal, vertical);
    Finish();
}

void TImageProc::Clear()
{
    if (!image_) return;
    if (AutoUndo) SaveUndo("Clear");
    image_->Fill(Background);
    Finish();
}

}  // namespace velorin
