#pragma once
// One output of a run as --output gives it: a size and, where it differs from the run's, its own
// format, quality, size limit, sharpening, resolution, name template and subfolder, e.g.
// "fill=1080x1080,name={name}_square,format=png" or "long-edge=320,dir=thumbs".
#include <QString>
#include <QStringList>

#include "batch/options/SizeRule.h"

namespace velorin {

struct TOutputRecipe {
    bool ownSize = false;  // false: the run's size (its box, or the size options)
    TSizeRule size;        // a box side of 0: the run's width or height
    QString format;        // a written extension ("jpg", "png", ...); empty: the source's own
    int quality = 0;       // 0: the run's
    int maxSizeKB = -1;    // -1: the run's; 0: none
    int sharpen = -1;      // -1: the run's; 0 off, 1 on
    int dpi = 0;           // 0: the run's
    QString nameTemplate;  // empty: the run's naming
    QString dir;           // a subfolder of the target, one or more plain names joined by "/"

    bool operator==(const TOutputRecipe&) const = default;
};

// The recipe parsed, or what is wrong with it (one line naming the recipe). "fill", "pad" and "crop"
// without a size take the run's box.
QString ParseOutputRecipe(const QString& text, TOutputRecipe& recipe);

// The values of --megapixels (a decimal number of millions of pixels, "2", "0.5" or "12,3", up to
// 1000 with three decimals) and of --pad ("#rrggbb", "#rgb", or white, black, grey / gray).
bool ParseMegapixels(const QString& text, int64_t& pixels);
bool ParseColour(const QString& text, uint32_t& rgb);
// A subfolder as dir= gives it: plain names joined by "/", none of them "." or "..".
bool IsPlainSubfolder(const QString& dir);

// Two recipes of a run that would write two outputs of one photo to one file: the same folder, name
// template and format. Gives the first such pair by index, earlier first.
bool SameTarget(const QList<TOutputRecipe>& recipes, int& first, int& second);

}  // namespace velorin
