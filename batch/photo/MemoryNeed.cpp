#include "batch/photo/MemoryNeed.h"

#include <algorithm>

#include "batch/options/RunOutputs.h"
#include "batch/photo/AutoOrient.h"
#include "batch/photo/PhotoPlan.h"
#include "batch/photo/SizeRules.h"
#include "imageio/FileFormatRegistry.h"

namespace velorin {

namespace {

constexpr int64_t kCodecShare = int64_t(16) << 20;       // libjpeg's and libpng's tables and strips
constexpr int64_t kMaxSegmentBytes = int64_t(24) << 20;  // what the JPEG reader keeps at most

// The plan the header allows: sizes and modes as the run will decide them.
TPhotoPlan ProbedPlan(const TFileJob& job, const TImageProbe& probe)
{
    TPhotoFacts facts;
    facts.typeCode = probe.TypeCode;
    facts.stored = {probe.Width, probe.Height};
    facts.orientation = probe.Orientation;
    facts.targetPath = job.targetPath;
    return PlanPhoto(facts, job.options);
}

// The largest picture one of the plan's outputs holds as it is resampled, cut or extended.
TSize LargestOutput(const TPhotoPlan& plan)
{
    TSize largest{0, 0};
    for (const TOutputPlan& out : plan.outputs)
        for (const TSize s : {out.size, out.scaled})
            if (static_cast<int64_t>(s.w) * s.h > static_cast<int64_t>(largest.w) * largest.h) largest = StoredWay(out, s);
    return largest;
}

}  // namespace

std::function<bool(int32_t, int32_t)> FastDecodeKeeps(int32_t targetWidth, int32_t targetHeight)
{
    // Scaling to fit halves a picture at most as much as its limiting side allows, and a reduced
    // picture keeps the aspect ratio: twice the fitted size in both sides means twice the target
    // in one of them.
    return [targetWidth, targetHeight](int32_t w, int32_t h) {
        return static_cast<int64_t>(w) >= 2 * static_cast<int64_t>(targetWidth) ||
               static_cast<int64_t>(h) >= 2 * static_cast<int64_t>(targetHeight);
    };
}

bool ResampledWhileDecoding(const TFileJob& job, const TImageProbe& probe)
{
    const bool streamingFilter = job.filter == rfFastLinear || job.filter == rfBilinear || job.filter == rfBicubic ||
                                 job.filter == rfLanczos3;
    // Several outputs are each made from the whole picture.
    if (probe.TypeCode != kTypeJpeg || !streamingFilter || !job.options.extra.outputs.isEmpty()) return false;
    const TPhotoPlan plan = ProbedPlan(job, probe);
    return plan.action == paWrite && plan.outputs.size() == 1 && plan.outputs[0].mode == smFit;
}

int64_t EstimateFileMemory(const TFileJob& job, const TImageProbe& probe, int64_t fileBytes)
{
    const int64_t W = probe.Width, H = probe.Height;
    const int32_t TW = job.options.targetWidth, TH = job.options.targetHeight;
    // Sizes of the upright picture when --auto-orient turns it; `turn` is 1 otherwise.
    const int turn = RunTurn(job.options, probe.Orientation);
    const TSize upright = TurnedSize(turn, static_cast<int32_t>(W), static_cast<int32_t>(H));
    int64_t bytes = kCodecShare + 2 * std::min(std::max<int64_t>(fileBytes, 0), kMaxSegmentBytes);
    bytes += probe.Jpeg.CoefficientBytes();
    if (ResampledWhileDecoding(job, probe)) {
        int64_t w = W, h = H;
        if (job.options.fastDecode && PlainBox(job.options)) {
            const auto keeps = FastDecodeKeeps(TW, TH);
            for (int64_t d = 8; d > 1; d /= 2)
                if (keeps(static_cast<int32_t>((W + d - 1) / d), static_cast<int32_t>((H + d - 1) / d))) {
                    w = (W + d - 1) / d;
                    h = (H + d - 1) / d;
                    break;
                }
        }
        const TSize out = LargestOutput(ProbedPlan(job, probe));  // as stored
        // The decoder's rows, and a window of resampled rows: the filter's reach (three source
        // rows each way for Lanczos3) times the reduction, in 16-bit channels.
        const int64_t reduction = out.h > 0 ? (h + out.h - 1) / out.h : 1;
        bytes += 4 * w * 4 + (6 * reduction + 8) * std::max<int64_t>(out.w, 1) * 8;
        bytes += static_cast<int64_t>(out.w) * out.h * 3;
        // The result's turned copy.
        if (turn != 1) bytes += static_cast<int64_t>(out.w) * out.h * 3;
    } else {
        // The whole picture with an alpha channel, and what a resample or crop makes of it.
        bytes += W * H * 4;
        const TSize out = TurnedSize(turn, LargestOutput(ProbedPlan(job, probe)));  // upright
        const int64_t outBytes = static_cast<int64_t>(std::max(out.w, 0)) * std::max(out.h, 0) * 3;
        if (turn == 1 || !job.options.crop)
            bytes += static_cast<int64_t>(std::max(TurnedSize(turn, out).w, 0)) * H * 3 + outBytes;
        if (turn != 1) {
            const bool fits = upright.w <= TW && upright.h <= TH;
            // A crop cuts its part out and turns that; a picture that fits is turned whole (with
            // its alpha channel) or, losslessly, as two sets of its coefficients beside the file's
            // bytes and the turned file; a resampled one turns the result.
            if (job.options.crop) bytes += 2 * outBytes;
            else if (fits) bytes += std::max(W * H * 4, 2 * probe.Jpeg.Blocks * 128 + 2 * std::max<int64_t>(fileBytes, 0));
            else bytes += outBytes;
        }
        // Several outputs keep the whole picture while each is made from a copy of it, with its
        // alpha channel where another format than JPEG has one.
        if (!job.options.extra.outputs.isEmpty()) bytes += W * H * (probe.TypeCode == kTypeJpeg ? 3 : 4);
        // Other formats are read whole before they fill the picture; HEIF, AVIF and WebP through
        // their decoders' own planes, which their readers hold within this estimate.
        if (probe.TypeCode != kTypeJpeg) bytes += std::max(W * H * 4, probe.DecodeBytes);
    }
    return bytes;
}

}  // namespace velorin
