#include "batch/photo/PhotoPlan.h"

#include "batch/files/FileNameBytes.h"
#include "batch/photo/AutoOrient.h"
#include "imageio/BuiltInCodecs.h"

namespace velorin {

namespace {

// The file the options make of the decoded photo, apart from its size.
TOutputPlan OutputFor(const TPhotoFacts& facts, const TRunOptions& o, int turn)
{
    TOutputPlan out;
    out.box = {o.targetWidth, o.targetHeight};
    out.turn = turn;
    out.srgb = o.extra.srgb;
    out.targetPath = facts.targetPath;
    out.typeCode = TypeCodeOfName(facts.targetPath);
    out.encoder.quality = o.quality;
    out.encoder.progressive = o.extra.progressive;
    out.encoder.jpegSubsampling = o.extra.chroma == cc444 ? 2 : 1;
    out.dpi = o.dpi72 ? 72 : 0;
    out.strip = {o.stripExif, o.stripIptc, o.extra.stripGps};
    out.maxBytes = static_cast<int64_t>(o.extra.maxSizeKB) * 1000;
    const TBuiltInCodec* codec = FindCodecByType(out.typeCode);
    out.searchQuality = out.maxBytes > 0 && codec && codec->HasQuality();
    return out;
}

}  // namespace

TMetadataStrip CopyStrip(const TRunOptions& o)
{
    return {o.stripExif && o.extra.stripCopies, o.stripIptc && o.extra.stripCopies, o.extra.stripGps};
}

bool NameRefused(const TRunOptions& o) { return o.usePrefix && !IsNamePart(o.prefix); }

TPhotoPlan PlanPhoto(const TPhotoFacts& facts, const TRunOptions& o)
{
    TPhotoPlan plan;
    plan.turn = RunTurn(o, facts.orientation);
    plan.upright = TurnedSize(plan.turn, facts.stored);
    plan.fits = plan.upright.w <= o.targetWidth && plan.upright.h <= o.targetHeight;
    plan.copyStrip = CopyStrip(o);

    TOutputPlan out = OutputFor(facts, o, plan.turn);
    // A copy would stand at the target over the limit, where a writer with a quality can do better.
    const bool overLimit = out.searchQuality && facts.sourceBytes > out.maxBytes;
    if (plan.fits && plan.turn != 1) {
        // Turned and written at its own size; a lossless turn keeps the file's size, and converts
        // no colours, so neither does the picture turned in its place.
        out.rewrittenForSize = overLimit;
        out.srgb = false;
        const bool lossless = !overLimit && facts.typeCode == kTypeJpeg && out.typeCode == kTypeJpeg;
        plan.action = lossless ? paTurnLossless : paWrite;
    } else if (plan.fits && !overLimit) {
        plan.action = facts.copyStrips ? paCopyStripped : facts.targetIsSource ? paUnchanged : paCopy;
        return plan;
    } else if (plan.fits) {
        out.rewrittenForSize = true;
    } else if (o.crop) {
        out.mode = smCrop;
    } else {
        out.mode = smFit;
    }
    switch (out.mode) {
    case smKeep: out.size = plan.upright; break;
    case smFit: out.size = FitIntoTarget(plan.upright.w, plan.upright.h, out.box.w, out.box.h); break;
    case smCrop: out.size = CropToTarget(plan.upright.w, plan.upright.h, out.box.w, out.box.h); break;
    }
    plan.outputs.push_back(std::move(out));
    return plan;
}

}  // namespace velorin
