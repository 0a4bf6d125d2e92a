/*
 * Resolves what a run writes of each photo. RunOutputs first takes the size from the run's own
 * options through RunSizeRule, then parses the recipes, fills their gaps from the run and checks
 * for two outputs of one target. OutputOptions goes the other way and turns a filled recipe back
 * into run options, in a form RunSizeRule can read again. It copies the recipe's values as they
 * stand, so it needs recipes that RunOutputs has already filled.
 */
#include "batch/options/RunOutputs.h"

#include <QStringList>

#include "batch/log/BatchMessages.h"

namespace velorin {

namespace {

// The extension of the format --format names for every photo. Without one JPEG photos keep
// theirs and phones' photos become JPEG: most are then written as .jpg.
QString RunFormatExtension(int choice)
{
    switch (choice) {
    case ocWebp: return QStringLiteral("webp");
    case ocAvif: return QStringLiteral("avif");
    case ocPng: return QStringLiteral("png");
    default: return QStringLiteral("jpg");
    }
}

}  // namespace

QString RunSizeRule(const TRunOptions& options, TSizeRule& rule)
{
    const TExtraOptions& x = options.extra;
    // Each way of giving the size adds its name here and sets the kind. A later one overwrites an
    // earlier kind, which does no harm because more than one name is refused below.
    QStringList chosen;
    TSizeRule r;
    r.width = options.targetWidth;
    r.height = options.targetHeight;
    r.enlarge = x.enlarge;
    if (options.crop) chosen << QStringLiteral("crop"), r.kind = skCrop;
    if (x.fill) chosen << QStringLiteral("fill"), r.kind = skFill;
    if (!x.pad.isEmpty()) {
        chosen << QStringLiteral("pad");
        r.kind = skPad;
        if (!ParseColour(x.pad, r.padColour)) return TBatchMessages::BadColour(x.pad);
    }
    if (x.longEdge > 0) chosen << QStringLiteral("long-edge"), r.kind = skLongEdge, r.edge = x.longEdge;
    if (x.shortEdge > 0) chosen << QStringLiteral("short-edge"), r.kind = skShortEdge, r.edge = x.shortEdge;
    if (x.percent > 0) chosen << QStringLiteral("percent"), r.kind = skPercent, r.percent = x.percent;
    if (!x.megapixels.isEmpty()) {
        chosen << QStringLiteral("megapixels");
        r.kind = skMegapixels;
        if (!ParseMegapixels(x.megapixels, r.pixels)) return TBatchMessages::BadMegapixels(x.megapixels);
    }
    // Names the first two in the order tested: crop, fill and percent together are reported as
    // crop and fill.
    if (chosen.size() > 1) return TBatchMessages::SizeOptionsTogether(chosen[0], chosen[1]);
    rule = r;
    return {};
}

TRunOptions OutputOptions(const TRunOptions& run, const TOutputRecipe& output)
{
    TRunOptions o = run;
    TExtraOptions& x = o.extra;
    // All the run's size options are cleared before one is set; a leftover would make RunSizeRule
    // see two sizes and refuse the result.
    o.crop = x.fill = false;
    x.pad.clear();
    x.megapixels.clear();
    x.longEdge = x.shortEdge = x.percent = 0;
    x.outputs.clear();
    const TSizeRule& r = output.size;
    x.enlarge = r.enlarge;
    // The other kinds have no box of their own, so the run's width and height stay.
    if (r.kind == skBox || r.kind == skCrop || r.kind == skFill || r.kind == skPad) {
        o.targetWidth = r.width;
        o.targetHeight = r.height;
    }
    switch (r.kind) {
    case skBox: break;
    case skCrop: o.crop = true; break;
    case skFill: x.fill = true; break;
    // Padded to six digits because ParseColour takes only three or six: 0x0000FF must become
    // "#0000ff", not "#ff".
    case skPad: x.pad = QStringLiteral("#%1").arg(r.padColour, 6, 16, QLatin1Char('0')); break;
    case skLongEdge: x.longEdge = r.edge; break;
    case skShortEdge: x.shortEdge = r.edge; break;
    case skPercent: x.percent = r.percent; break;
    case skMegapixels:
        // Written with three decimals, the finest step ParseMegapixels reads: 12300000 pixels give
        // "12.300", which parses back to the same number.
        x.megapixels = QStringLiteral("%1.%2").arg(r.pixels / 1000000).arg((r.pixels / 1000) % 1000, 3, 10, QLatin1Char('0'));
        break;
    }
    o.quality = output.quality;
    x.maxSizeKB = output.maxSizeKB;
    x.sharpen = output.sharpen == 1;
    o.dpi72 = false;  // RunOutputs gave the output the resolution the option means
    x.dpi = output.dpi;
    x.nameTemplate = output.nameTemplate;
    return o;
}

bool PlainBox(const TRunOptions& options)
{
    TSizeRule rule;
    // Options that RunSizeRule refuses are not plain either; the rule is looked at only once it
    // has been filled.
    return RunSizeRule(options, rule).isEmpty() && rule.kind == skBox && !rule.enlarge && options.extra.outputs.isEmpty();
}

int RunDpi(const TRunOptions& options) { return options.extra.dpi > 0 ? options.extra.dpi : options.dpi72 ? 72 : 0; }

QString RunOutputs(const TRunOptions& options, QList<TOutputRecipe>& outputs)
{
    TSizeRule runSize;
    if (const QString error = RunSizeRule(options, runSize); !error.isEmpty()) return error;
    QList<TOutputRecipe> recipes;
    for (const QString& text : options.extra.outputs) {
        TOutputRecipe recipe;
        if (const QString error = ParseOutputRecipe(text, recipe); !error.isEmpty()) return error;
        recipes << recipe;
    }
    // A default recipe leaves everything to the run, so the loop below turns it into the run's own
    // single output.
    if (recipes.isEmpty()) recipes << TOutputRecipe{};
    for (TOutputRecipe& recipe : recipes) {
        if (!recipe.ownSize) {
            recipe.size = runSize;
            recipe.ownSize = true;
        }
        // With a run of 640 by 480, a bare "fill" becomes a fill of 640 by 480.
        if (recipe.size.width == 0) recipe.size.width = options.targetWidth;
        if (recipe.size.height == 0) recipe.size.height = options.targetHeight;
        // enlarge is a plain bool with no value for "the run's", so the two are joined by or.
        recipe.size.enlarge = recipe.size.enlarge || options.extra.enlarge;
        if (recipe.quality == 0) recipe.quality = options.quality;
        // Tests for below zero, since 0 is a recipe's own choice of no limit.
        if (recipe.maxSizeKB < 0) recipe.maxSizeKB = options.extra.maxSizeKB;
        if (recipe.sharpen < 0) recipe.sharpen = options.extra.sharpen ? 1 : 0;
        if (recipe.dpi == 0) recipe.dpi = RunDpi(options);
        if (recipe.nameTemplate.isEmpty()) recipe.nameTemplate = options.extra.nameTemplate;
    }
    // An output without a format of its own is written in the run's: one naming that format
    // writes the same file (for most photos, where the run leaves the format to the source).
    QList<TOutputRecipe> written = recipes;
    for (TOutputRecipe& recipe : written)
        if (recipe.format.isEmpty()) recipe.format = RunFormatExtension(options.extra.format);
    int first = 0, second = 0;
    // The message counts outputs from 1, the indexes from 0.
    if (SameTarget(written, first, second)) return TBatchMessages::OutputsSameTarget(first + 1, second + 1);
    // The recipes go out, not the copy: an empty format must stay empty for the source's format to
    // apply.
    outputs = recipes;
    return {};
}

}  // namespace velorin
