#include "batch/photo/PhotoPlan.h"

#include "batch/files/FileNameBytes.h"
#include "batch/options/RunOutputs.h"
#include "batch/photo/AutoOrient.h"
#include "batch/photo/OutputGeometry.h"
#include "imageio/BuiltInCodecs.h"
#include "imaging/ImageTurn.h"
#include "imaging/Sharpen.h"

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
    out.dpi = RunDpi(o);
    out.strip = {o.stripExif, o.stripIptc, o.extra.stripGps};
    out.maxBytes = static_cast<int64_t>(o.extra.maxSizeKB) * 1000;
    const TBuiltInCodec* codec = FindCodecByType(out.typeCode);
    out.searchQuality = out.maxBytes > 0 && codec && codec->HasQuality();
    return out;
}

// The run's size; options that give it twice are refused before a run starts, and leave the box.
TSizeRule PlanRule(const TRunOptions& o)
{
    TSizeRule rule;
    if (RunSizeRule(o, rule).isEmpty()) return rule;
    rule = TSizeRule{};
    rule.kind = o.crop ? skCrop : skBox;
    rule.width = o.targetWidth;
    rule.height = o.targetHeight;
    return rule;
}

TSizeMode ModeOf(const TOutputGeometry& g, TSize upright)
{
    if (!(g.canvas == g.cut)) return smPad;
    if (g.cut == g.scaled) return smFit;
    return g.scaled == upright ? smCrop : smFill;
}

int32_t LongSide(TSize s) { return s.w > s.h ? s.w : s.h; }

bool KeepsNoTag(const TPhotoFacts& facts) { return TypeCodeOfName(facts.targetPath) != kTypeJpeg; }

}  // namespace

TSize StoredWay(const TOutputPlan& out, TSize upright) { return TurnedSize(out.turn != 1 ? out.turn : out.view, upright); }

TMetadataStrip CopyStrip(const TRunOptions& o)
{
    return {o.stripExif && o.extra.stripCopies, o.stripIptc && o.extra.stripCopies, o.extra.stripGps};
}

bool NameRefused(const TRunOptions& o) { return o.usePrefix && !IsNamePart(o.prefix); }

TPhotoPlan PlanPhoto(const TPhotoFacts& facts, const TRunOptions& o)
{
    TPhotoPlan plan;
    plan.turn = RunTurn(o, facts.orientation);
    // The box applies to the photo as it is seen, turned or not.
    const int view = UprightTurn(facts.orientation);
    plan.upright = TurnedSize(view, facts.stored);
    const TOutputGeometry geometry = OutputGeometry(plan.upright.w, plan.upright.h, PlanRule(o));
    plan.fits = geometry.KeepsPhoto(plan.upright.w, plan.upright.h);
    plan.copyStrip = CopyStrip(o);

    // Written in another format, which keeps no orientation tag, the picture is turned upright.
    if (facts.otherFormat && KeepsNoTag(facts)) plan.turn = view;
    TOutputPlan out = OutputFor(facts, o, plan.turn);
    if (plan.turn == 1) out.view = view;
    // A copy would stand at the target over the limit, where a writer with a quality can do better.
    const bool overLimit = out.searchQuality && facts.sourceBytes > out.maxBytes;
    if (plan.fits && plan.turn != 1) {
        // Turned and written at its own size; a lossless turn keeps the file's size, and converts
        // no colours, so neither does the picture turned in its place.
        out.rewrittenForSize = overLimit;
        out.srgb = false;
        const bool lossless = !overLimit && facts.typeCode == kTypeJpeg && out.typeCode == kTypeJpeg;
        plan.action = lossless ? paTurnLossless : paWrite;
    } else if (plan.fits && facts.otherFormat) {
        // Its own size, encoded in the other format.
    } else if (plan.fits && !overLimit) {
        plan.action = facts.copyStrips ? paCopyStripped : facts.targetIsSource ? paUnchanged : paCopy;
        return plan;
    } else if (plan.fits) {
        out.rewrittenForSize = true;
    } else {
        out.mode = ModeOf(geometry, plan.upright);
    }
    out.size = out.mode == smKeep ? plan.upright : geometry.canvas;
    if (out.mode == smFill || out.mode == smPad) out.scaled = geometry.scaled;
    if (out.mode == smPad) out.padColour = PlanRule(o).padColour;
    const TSize resampled = out.mode == smFit ? out.size : out.scaled;
    if (o.extra.sharpen && (out.mode == smFit || out.mode == smFill || out.mode == smPad) && !(resampled == plan.upright))
        out.sharpen = SharpenAmount(LongSide(plan.upright), LongSide(resampled));
    plan.outputs.push_back(std::move(out));
    return plan;
}

}  // namespace velorin
