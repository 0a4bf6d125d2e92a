/*
 * Turns the text of one output recipe into a TOutputRecipe and holds the checks on its values.
 * ParseOutputRecipe cuts the text into items and each item into key and value; ParseItem then
 * writes one value into a recipe under construction. Errors travel back as message text, an empty
 * string meaning success, and the caller's recipe changes only when the whole text has passed.
 * ParseMegapixels and ParseColour also serve the run's own options in RunSizeRule, so both routes
 * accept the same spellings. SameTarget works later, on recipes already filled in.
 */
#include "batch/options/OutputRecipe.h"

#include <QRegularExpression>

#include <optional>

#include "batch/files/NameTemplate.h"
#include "batch/log/BatchMessages.h"
#include "imageio/FileFormatRegistry.h"

namespace velorin {

namespace {

// Bounds the dpi value as well as box sides and edges.
constexpr int kLargestSide = 65535;

// Both ends of the range are allowed. Text that is no decimal number, or is too large for an int,
// gives nullopt just as a number out of range does.
std::optional<int> WholeNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v < low || v > high) return std::nullopt;
    return v;
}

// "1080x1080" (x or ×).
bool ParseBox(const QString& text, int32_t& w, int32_t& h)
{
    // The pattern only limits a side to five digits: "99999x10" matches here and is refused by the
    // range check below.
    static const QRegularExpression box(QStringLiteral("^(\\d{1,5})\\s*[x\u00d7X]\\s*(\\d{1,5})$"));
    const QRegularExpressionMatch m = box.match(text);
    if (!m.hasMatch()) return false;
    // Both sides are checked before either is stored, so a refused box leaves w and h as they
    // were.
    const auto width = WholeNumber(m.captured(1), 1, kLargestSide), height = WholeNumber(m.captured(2), 1, kLargestSide);
    if (!width || !height) return false;
    w = *width;
    h = *height;
    return true;
}

// A format the registry knows but has no Writer for is refused too. The registry is asked with a
// leading dot and in lower case, so "PNG" is looked up as ".png".
bool WritableFormat(const QString& extension)
{
    const TFileFormatInfo* format = FindFormatByExtension((QLatin1Char('.') + extension.toLower()).toStdString());
    return format != nullptr && format->Writer != nullptr;
}

struct TSizeKey {
    const char* key;
    TSizeKind kind;
};
constexpr TSizeKey kSizeKeys[] = {{"box", skBox},           {"crop", skCrop},          {"fill", skFill},
                                  {"pad", skPad},           {"long-edge", skLongEdge}, {"short-edge", skShortEdge},
                                  {"percent", skPercent},   {"megapixels", skMegapixels}};

// The comparison minds case; it relies on ParseOutputRecipe having lowered the key.
std::optional<TSizeKind> SizeKey(const QString& key)
{
    for (const TSizeKey& k : kSizeKeys)
        if (key == QLatin1String(k.key)) return k.kind;
    return std::nullopt;
}

// One item of a recipe; returns what is wrong with it.
QString ParseItem(const QString& recipe, const QString& key, const QString& value, bool hasValue, TOutputRecipe& out,
                  QString& sizeKey)
{
    using M = TBatchMessages;
    // Stores the number only when it is in range; the empty string returned at the end means no
    // error.
    const auto number = [&](int low, int high, int& into) {
        if (!hasValue) return M::OutputMissingValue(recipe, key);
        const auto v = WholeNumber(value, low, high);
        if (!v) return M::OutputBadNumber(recipe, key, value, low, high);
        into = *v;
        return QString();
    };
    // A bare key switches on: "sharpen" equals "sharpen=1". "sharpen=" has a value, an empty one,
    // and is refused.
    const auto flag = [&](int& into) {
        if (!hasValue || value == QLatin1String("1")) into = 1;
        else if (value == QLatin1String("0")) into = 0;
        else return M::OutputBadNumber(recipe, key, value, 0, 1);
        return QString();
    };
    // sizeKey lives across the items of one recipe, so a second size key is refused here whether
    // it differs ("box=10x10,fill") or repeats the first ("fill,fill").
    if (const auto mode = SizeKey(key)) {
        if (!sizeKey.isEmpty()) return M::OutputTwoSizes(recipe, sizeKey, key);
        sizeKey = key;
        out.ownSize = true;
        out.size.kind = *mode;
        switch (*mode) {
        case skBox:
        case skCrop:
        case skFill:
        case skPad:
            out.size.width = out.size.height = 0;  // the run's box, unless given
            // "crop", "fill" and "pad" may stand alone and keep the zeros; a bare "box" is an
            // error. ParseBox accepts no side below 1, so a zero can only mean the run's side.
            if (!hasValue && *mode != skBox) return {};
            if (!hasValue) return M::OutputMissingValue(recipe, key);
            if (!ParseBox(value, out.size.width, out.size.height)) return M::OutputBadBox(recipe, key, value);
            return {};
        case skLongEdge:
        case skShortEdge: return number(1, kLargestSide, out.size.edge);
        case skPercent: return number(1, 1000, out.size.percent);
        case skMegapixels:
            if (!hasValue) return M::OutputMissingValue(recipe, key);
            if (!ParseMegapixels(value, out.size.pixels)) return M::OutputBadMegapixels(recipe, value);
            return {};
        }
    }
    if (key == QLatin1String("colour") || key == QLatin1String("color")) {
        if (!hasValue) return M::OutputMissingValue(recipe, key);
        if (!ParseColour(value, out.size.padColour)) return M::OutputBadColour(recipe, value);
        return {};
    }
    if (key == QLatin1String("enlarge")) {
        // flag needs an int, while size.enlarge is a bool, hence the step through a local.
        int on = 0;
        const QString error = flag(on);
        out.size.enlarge = on == 1;
        return error;
    }
    if (key == QLatin1String("sharpen")) return flag(out.sharpen);
    // The ranges of quality and dpi start above 0 and leave 0 free to mean the run's value.
    // max-size does take 0, for no limit, because there the run's value is -1.
    if (key == QLatin1String("quality")) return number(10, 100, out.quality);
    if (key == QLatin1String("max-size")) return number(0, 1000000, out.maxSizeKB);
    if (key == QLatin1String("dpi")) return number(1, kLargestSide, out.dpi);
    if (key == QLatin1String("format")) {
        if (!hasValue) return M::OutputMissingValue(recipe, key);
        if (!WritableFormat(value)) return M::OutputBadFormat(recipe, value);
        // Only the case is evened out: "JPEG" is kept as "jpeg", and SameTarget sees to it that it
        // equals "jpg".
        out.format = value.toLower();
        return {};
    }
    if (key == QLatin1String("name")) {
        if (!hasValue) return M::OutputMissingValue(recipe, key);
        const TNameTemplateCheck check = CheckNameTemplate(value);
        // The template's own fault text is wrapped in the message that names the recipe.
        if (check.fault != ntOk) return M::OutputBadName(recipe, M::NameTemplateFault(value, check.fault, check.field));
        out.nameTemplate = value;
        return {};
    }
    if (key == QLatin1String("dir")) {
        if (!hasValue) return M::OutputMissingValue(recipe, key);
        if (!IsPlainSubfolder(value)) return M::OutputBadFolder(recipe, value);
        out.dir = value;
        return {};
    }
    return M::OutputUnknownItem(recipe, key);
}

// The items between commas; a comma not followed by a word (as in "megapixels=2,5") stays in its item.
QStringList Items(const QString& recipe)
{
    static const QRegularExpression itemStart(QStringLiteral("^\\s*[A-Za-z]"));
    QStringList items;
    for (const QString& part : recipe.split(QLatin1Char(','))) {
        // "megapixels=2,5,dpi=72" splits into "megapixels=2", "5" and "dpi=72"; "5" starts with no
        // letter and the item before it has a "=", so it is joined back to "megapixels=2,5". An
        // empty part is never joined, so that a doubled or trailing comma is reported by the
        // caller.
        if (!items.isEmpty() && !itemStart.match(part).hasMatch() && !part.trimmed().isEmpty() &&
            items.last().contains(QLatin1Char('=')))
            items.last() += QLatin1Char(',') + part;
        else items << part;
    }
    return items;
}

}  // namespace

QString ParseOutputRecipe(const QString& text, TOutputRecipe& recipe)
{
    const QString whole = text.trimmed();
    // Filled aside and copied out at the end, so a recipe with a late error leaves the caller's
    // untouched.
    TOutputRecipe out;
    QString sizeKey;
    QStringList seen;
    for (const QString& raw : Items(whole)) {
        const QString item = raw.trimmed();
        // Only the first "=" divides key from value; later ones belong to the value.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? item : item.left(eq)).trimmed().toLower();
        const QString value = eq < 0 ? QString() : item.mid(eq + 1).trimmed();
        // Reached by an empty recipe, a stray comma and an item such as "=5".
        if (key.isEmpty()) return TBatchMessages::OutputUnknownItem(whole, item);
        // Repeated size keys are let through to ParseItem, which has its own message for two
        // sizes.
        if (seen.contains(key) && !SizeKey(key)) return TBatchMessages::OutputTwice(whole, key);
        seen << key;
        const QString error = ParseItem(whole, key, value, eq >= 0, out, sizeKey);
        if (!error.isEmpty()) return error;
    }
    recipe = out;
    return {};
}

bool ParseMegapixels(const QString& text, int64_t& pixels)
{
    static const QRegularExpression decimal(QStringLiteral("^(\\d{1,4})(?:[.,](\\d{1,3}))?$"));
    const QRegularExpressionMatch m = decimal.match(text.trimmed());
    if (!m.hasMatch()) return false;
    const int64_t whole = m.captured(1).toLongLong();
    // The fraction is padded on the right to thousandths: "12,3" gives 12 and "300", so 12000000 +
    // 300000 = 12300000 pixels. Without a fraction the padding yields "000".
    const int64_t thousandths = m.captured(2).leftJustified(3, QLatin1Char('0')).toLongLong();
    const int64_t v = whole * 1000000 + thousandths * 1000;
    // Accepts 0.001 to 1000 megapixels: "0" falls below and "1000.001" above. A refused text
    // leaves pixels unchanged.
    if (v < 1000 || v > INT64_C(1000000000)) return false;
    pixels = v;
    return true;
}

// The text is lowered first, so the names match in any case and the hex pattern needs only a to f.
// rgb is written only on success.
bool ParseColour(const QString& text, uint32_t& rgb)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("white")) return rgb = 0xFFFFFF, true;
    if (t == QLatin1String("black")) return rgb = 0x000000, true;
    if (t == QLatin1String("gray") || t == QLatin1String("grey")) return rgb = 0x808080, true;
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-f]{3}|[0-9a-f]{6})$"));
    const QRegularExpressionMatch m = hex.match(t);
    if (!m.hasMatch()) return false;
    QString digits = m.captured(1);
    // The short form doubles each digit: "#f80" becomes "ff8800".
    if (digits.size() == 3) digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
    rgb = digits.toUInt(nullptr, 16);
    return true;
}

bool IsPlainSubfolder(const QString& dir)
{
    if (dir.isEmpty() || dir.contains(u'\\') || dir.contains(QChar(0))) return false;
    // An empty part stands for a leading, trailing or doubled slash, so "/a", "a/" and "a//b" are
    // all refused.
    for (const QString& part : dir.split(u'/'))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
    return true;
}

namespace {

// Two spellings of one format (jpg, JPEG) write one extension.
int32_t FormatOf(const QString& format)
{
    const TFileFormatInfo* found = FindFormatByExtension((QLatin1Char('.') + format.toLower()).toStdString());
    // Unknown formats share the 0 and so compare as equal.
    return found ? found->TypeCode : 0;
}

}  // namespace

bool SameTarget(const QList<TOutputRecipe>& recipes, int& first, int& second)
{
    // The outer index is the later recipe, so the pair whose later member comes soonest is
    // reported: with 0 equal to 3 and 1 equal to 2, the result is 1 and 2. Folder and template are
    // compared with case.
    for (qsizetype i = 1; i < recipes.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (recipes[i].dir == recipes[j].dir && recipes[i].nameTemplate == recipes[j].nameTemplate &&
                FormatOf(recipes[i].format) == FormatOf(recipes[j].format)) {
                first = static_cast<int>(j);
                second = static_cast<int>(i);
                return true;
            }
    return false;
}

}  // namespace velorin
