// The decisions for one photo, made from what is known of it and the run's options, without files:
// each row the facts and options that differ from a large landscape JPEG resized with the defaults
// into 640 x 480, and the plan that differs from that photo's.
#include <gtest/gtest.h>

#include <functional>

#include "batch/photo/PhotoPlan.h"
#include "imageio/FileFormatRegistry.h"

using namespace velorin;

namespace {

// The starting point of every row. The size of 3000000 bytes is chosen to meet the limits: 1 KB
// counts as 1000 bytes here, so a limit of 3000 KB is just met and one of 200 KB is exceeded.
TPhotoFacts LargeJpeg()
{
    TPhotoFacts f;
    f.typeCode = kTypeJpeg;
    f.stored = {4000, 3000};
    f.orientation = 1;
    f.sourceBytes = 3'000'000;
    f.targetPath = "/out/photo.jpg";
    return f;
}

// What the defaults make of LargeJpeg.
TPhotoPlan Resized()
{
    // Rows that write a file start from this plan, those of photos that fit included, and change
    // only what differs. Fields not set here keep the defaults of TPhotoPlan and TOutputPlan.
    TPhotoPlan p;
    p.action = paWrite;
    p.upright = {4000, 3000};
    TOutputPlan out;
    out.box = {640, 480};
    out.mode = smFit;
    out.size = {640, 480};
    out.typeCode = kTypeJpeg;
    out.targetPath = "/out/photo.jpg";
    p.outputs = {out};
    return p;
}

// A photo that fits, as the plan leaves it: no outputs.
TPhotoPlan Kept(TPhotoAction action, TSize upright)
{
    // Shared by the actions that encode nothing: copying, copying with data removed, and leaving
    // the file alone. upright is the photo's size as it is seen, after any turn.
    TPhotoPlan p;
    p.action = action;
    p.upright = upright;
    p.fits = true;
    return p;
}

// given changes the baseline facts and options, plan builds what is expected of them. Both are
// functions, so each row works on fresh objects and cannot affect the next.
struct Case {
    const char* what;
    std::function<void(TPhotoFacts&, TRunOptions&)> given;
    std::function<TPhotoPlan()> plan;
};

// The rows go from plain resizing through photos that fit to turned ones and the settings of the
// write. Where two rows differ in one fact, that fact decides the plan, as with the 200 KB and
// 3000 KB limits.
const Case kCases[] = {
    {"defaults: scaled into the box", [](TPhotoFacts&, TRunOptions&) {}, Resized},
    {"portrait: the height limits",
     [](TPhotoFacts& f, TRunOptions&) { f.stored = {3000, 4000}; },
     [] {
         // The height is the tighter side: 480 * 3000 / 4000 = 360 wide.
         TPhotoPlan p = Resized();
         p.upright = {3000, 4000};
         p.outputs[0].size = {360, 480};
         return p;
     }},
    {"crop: the centre cut",
     [](TPhotoFacts&, TRunOptions& o) { o.crop = true; },
     [] {
         // The size is the same as for a fit, so only the mode tells that it comes from cutting
         // and not from scaling.
         TPhotoPlan p = Resized();
         p.outputs[0].mode = smCrop;
         return p;
     }},
    {"crop of a side smaller than the box",
     [](TPhotoFacts& f, TRunOptions& o) { f.stored = {500, 3000}, o.crop = true; },
     [] {
         // The width of 500 is below 640 and is not enlarged; only the height is cut, to 480.
         TPhotoPlan p = Resized();
         p.upright = {500, 3000};
         p.outputs[0].mode = smCrop;
         p.outputs[0].size = {500, 480};
         return p;
     }},
    {"fits: copied",
     [](TPhotoFacts& f, TRunOptions&) { f.stored = {640, 480}; },
     [] { return Kept(paCopy, {640, 480}); }},
    {"fits over itself: left unchanged",
     [](TPhotoFacts& f, TRunOptions&) { f.stored = {600, 400}, f.targetIsSource = true; },
     [] { return Kept(paUnchanged, {600, 400}); }},
    {"fits, holding what copies lose: written around its picture, over itself too",
     [](TPhotoFacts& f, TRunOptions& o) {
         // copyStrips says that the file holds something the copy would lose. Without it this
         // photo would be left unchanged, as its target is the source itself.
         f.stored = {600, 400}, f.targetIsSource = true, f.copyStrips = true;
         o.stripExif = true, o.extra.stripCopies = true;
     },
     [] {
         TPhotoPlan p = Kept(paCopyStripped, {600, 400});
         p.copyStrip.exif = true;
         return p;
     }},
    {"the strip options reach copies only with strip-copies; the location always",
     [](TPhotoFacts& f, TRunOptions& o) { f.stored = {600, 400}, o.stripExif = o.stripIptc = o.extra.stripGps = true; },
     [] {
         // stripExif and stripIptc are set, yet only the location is marked for removal.
         // copyStrips is not set, so the action is still a plain copy.
         TPhotoPlan p = Kept(paCopy, {600, 400});
         p.copyStrip.location = true;
         return p;
     }},
    {"fits, its file over the limit: written again at its own size",
     [](TPhotoFacts& f, TRunOptions& o) { f.stored = {640, 480}, o.extra.maxSizeKB = 200; },
     [] {
         // The photo has no need of scaling, but its 3000000 bytes exceed 200 * 1000, so it is
         // encoded again with a search for a quality that stays within the limit.
         TPhotoPlan p = Resized();
         p.upright = {640, 480};
         p.fits = true;
         TOutputPlan& out = p.outputs[0];
         out.mode = smKeep, out.size = {640, 480}, out.maxBytes = 200'000, out.searchQuality = true;
         out.rewrittenForSize = true;
         return p;
     }},
    {"fits, its file within the limit: copied",
     [](TPhotoFacts& f, TRunOptions& o) { f.stored = {640, 480}, o.extra.maxSizeKB = 3000; },
     [] { return Kept(paCopy, {640, 480}); }},
    {"fits over the limit, a PNG target: no quality to lower, copied",
     [](TPhotoFacts& f, TRunOptions& o) {
         // The same limit as for the JPEG, but the target is a PNG: encoding it again would not
         // bring it under the limit.
         f.typeCode = kTypePng, f.stored = {640, 480}, f.targetPath = "/out/photo.png";
         o.extra.maxSizeKB = 200;
     },
     [] { return Kept(paCopy, {640, 480}); }},
    {"a PNG resized under a limit: warned of, not searched",
     [](TPhotoFacts& f, TRunOptions& o) { f.typeCode = kTypePng, f.targetPath = "/out/a.png", o.extra.maxSizeKB = 200; },
     [] {
         // maxBytes is set so that the result can be checked against it, while searchQuality stays
         // off. Nor is it marked as rewritten for its size, since it is written for the resize
         // anyway.
         TPhotoPlan p = Resized();
         p.outputs[0].typeCode = kTypePng, p.outputs[0].targetPath = "/out/a.png", p.outputs[0].maxBytes = 200'000;
         return p;
     }},
    {"stored turned, without auto-orient: as stored",
     [](TPhotoFacts& f, TRunOptions&) { f.orientation = 6; },
     Resized},
    {"stored turned: fitted upright, resampled to the turned box",
     [](TPhotoFacts& f, TRunOptions& o) { f.orientation = 6, o.extra.autoOrient = true; },
     [] {
         // Orientation 6 swaps the sides, so the stored 4000 x 3000 stands as 3000 x 4000 and fits
         // as 360 x 480. The planned size is the upright one.
         TPhotoPlan p = Resized();
         p.turn = 6, p.upright = {3000, 4000};
         p.outputs[0].turn = 6, p.outputs[0].size = {360, 480};
         return p;
     }},
    {"fits, stored turned: turned losslessly, colours as they are",
     [](TPhotoFacts& f, TRunOptions& o) { f.stored = {480, 640}, f.orientation = 8, o.extra.autoOrient = o.extra.srgb = true; },
     [] {
         // The fit is judged on the upright size: 480 x 640 as stored would be too high for the
         // box, 640 x 480 is not. srgb is asked for but stays off in the plan, because a lossless
         // turn does not convert pixels.
         TPhotoPlan p = Resized();
         p.action = paTurnLossless, p.turn = 8, p.upright = {640, 480}, p.fits = true;
         p.outputs[0].turn = 8, p.outputs[0].mode = smKeep;
         return p;
     }},
    {"fits turned over the limit: turned and written again within it",
     [](TPhotoFacts& f, TRunOptions& o) { f.stored = {480, 640}, f.orientation = 6, o.extra.autoOrient = true, o.extra.maxSizeKB = 100; },
     [] {
         // The limit rules out the lossless turn: 3000000 bytes are over 100000, so the action is
         // paWrite with a quality search.
         TPhotoPlan p = Resized();
         p.turn = 6, p.upright = {640, 480}, p.fits = true;
         TOutputPlan& out = p.outputs[0];
         out.turn = 6, out.mode = smKeep, out.maxBytes = 100'000, out.searchQuality = true, out.rewrittenForSize = true;
         return p;
     }},
    {"fits turned, a PNG: turned and written",
     [](TPhotoFacts& f, TRunOptions& o) {
         f.typeCode = kTypePng, f.stored = {600, 400}, f.orientation = 3, f.targetPath = "/out/a.png";
         o.extra.autoOrient = true;
     },
     [] {
         // The lossless turn is planned for JPEG; a PNG is turned and written. Orientation 3 is a
         // half turn, so the sides stay 600 x 400.
         TPhotoPlan p = Resized();
         p.turn = 3, p.upright = {600, 400}, p.fits = true;
         TOutputPlan& out = p.outputs[0];
         out.turn = 3, out.mode = smKeep, out.size = {600, 400}, out.typeCode = kTypePng, out.targetPath = "/out/a.png";
         return p;
     }},
    {"the write's settings",
     [](TPhotoFacts&, TRunOptions& o) {
         o.quality = 90, o.dpi72 = o.stripExif = o.stripIptc = true;
         o.extra.progressive = o.extra.srgb = o.extra.stripGps = true, o.extra.chroma = cc444;
     },
     [] {
         // The location is marked in copyStrip even though this photo is written and not copied.
         // The encoder's values follow from quality, progressive and chroma.
         TPhotoPlan p = Resized();
         p.copyStrip.location = true;
         TOutputPlan& out = p.outputs[0];
         out.srgb = true, out.encoder = {90, true, 2}, out.dpi = 72, out.strip = {true, true, true};
         return p;
     }},
    {"a target of no known format: planned, and refused by every writer",
     [](TPhotoFacts& f, TRunOptions&) { f.targetPath = "/out/photo.xyz"; },
     [] {
         // The output's type comes from the extension of the target path, not from the source,
         // which is still a JPEG here; 0 stands for no known format.
         TPhotoPlan p = Resized();
         p.outputs[0].typeCode = 0, p.outputs[0].targetPath = "/out/photo.xyz";
         return p;
     }},
};

}  // namespace

// Facts and options are made anew for each row, and the whole plan is compared, so a field that
// changes unexpectedly fails the row too.
TEST(PhotoPlan, DecisionsForFactsAndOptions)
{
    for (const Case& c : kCases) {
        TPhotoFacts facts = LargeJpeg();
        TRunOptions options;
        c.given(facts, options);
        EXPECT_EQ(PlanPhoto(facts, options), c.plan()) << c.what;
    }
}

// A prefix with a slash would move the file to another folder. It is refused only when the prefix
// is in use, and an empty prefix is fine.
TEST(PhotoPlan, PrefixThatNamesAPathRefusesTheFile)
{
    struct Case { bool usePrefix; const char* prefix; bool refused; } cases[] = {
        {true, "N_", false}, {true, "a/", true}, {false, "a/", false}, {true, "", false}};
    for (const Case& c : cases) {
        TRunOptions options;
        options.usePrefix = c.usePrefix;
        options.prefix = QString::fromUtf8(c.prefix);
        EXPECT_EQ(NameRefused(options), c.refused) << c.prefix;
    }
    // Stands apart from the table because a C string ends at the zero character, so a row could
    // not carry it. QString can hold one inside the text.
    TRunOptions nul;
    nul.usePrefix = true;
    nul.prefix = QStringLiteral("a") + QChar(u'\0');
    EXPECT_TRUE(NameRefused(nul));
}
