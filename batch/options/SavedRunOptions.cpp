/*
 * Converts the window's controls between TRunOptions and the values of an INI section. Reading
 * starts from a default TRunOptions and replaces one field at a time, so whatever is missing or
 * not understood leaves its default standing. RunOptionValues only builds the list and leaves the
 * writing to its caller. It does not include the further options, which the caller has to write as
 * well, while ReadRunOptions reads both.
 */
#include "batch/options/SavedRunOptions.h"

#include <algorithm>

#include "batch/log/BatchMessages.h"
#include "batch/options/ExtraOptions.h"

namespace velorin {

namespace {

// These keys are the file's format: with one renamed, values already saved under the old key would
// no longer be found.
const QString kMethod = QStringLiteral("MetodaVyhlazovani");
const QString kWidth = QStringLiteral("Sirka");
const QString kHeight = QStringLiteral("Vyska");
const QString kQuality = QStringLiteral("Kvalita");
const QString kCrop = QStringLiteral("Oriznout");
const QString kDpi72 = QStringLiteral("Rozliseni72");
const QString kStripExif = QStringLiteral("OdstranitEXIF");
const QString kStripIptc = QStringLiteral("OdstranitIPTC");
const QString kUsePrefix = QStringLiteral("JinyNazev");
const QString kPrefix = QStringLiteral("Predpona");

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The file's values lose their outer spaces; a prefix that has some keeps them in quotes.
QString Quoted(const QString& text)
{
    // A text that itself starts with a quote gets another pair, so that Unquoted, which strips one
    // pair, returns it whole. A lone quote character needs none, as Unquoted leaves texts shorter
    // than two alone.
    const bool quote = text.isEmpty() || text != text.trimmed() || (text.startsWith(QLatin1Char('"')) && text.size() > 1);
    return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

QString Unquoted(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) return text.mid(1, text.size() - 2);
    return text;
}

void ReadNumber(const TIniFile& ini, const QString& section, const QString& key, int low, int high, int& out,
                QStringList* warnings)
{
    const QString text = ini.ReadString(section, key, QString());
    // Null is the fallback passed above, so a missing key is passed over without a warning.
    if (text.isNull()) return;
    bool ok = false;
    // Read wider than int so that 5000000000 is still a number and can be clamped, not rejected.
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok) {
        if (warnings) *warnings << TBatchMessages::SettingNotTaken(key, text, QString::number(out));
        return;
    }
    out = static_cast<int>(std::clamp<qlonglong>(v, low, high));
    // Warns only when clamping changed the number: a width of 5000 becomes 4000 and is reported,
    // 4000 is not.
    if (warnings && out != v)
        *warnings << TBatchMessages::SettingClamped(key, text, QString::number(low), QString::number(high), QString::number(out));
}

void ReadFlag(const TIniFile& ini, const QString& section, const QString& key, bool& out, QStringList* warnings)
{
    const QString v = ini.ReadString(section, key, QString());
    if (v == QLatin1String("1")) out = true;
    else if (v == QLatin1String("0")) out = false;
    else if (!v.isNull() && warnings) *warnings << TBatchMessages::SettingNotTaken(key, v, Flag(out));
}

}  // namespace

TIniValues RunOptionValues(const TRunOptions& o)
{
    return {{kMethod, QString::number(o.methodIndex)},
            {kWidth, QString::number(o.targetWidth)},
            {kHeight, QString::number(o.targetHeight)},
            {kQuality, QString::number(o.quality)},
            {kCrop, Flag(o.crop)},
            {kDpi72, Flag(o.dpi72)},
            {kStripExif, Flag(o.stripExif)},
            {kStripIptc, Flag(o.stripIptc)},
            {kUsePrefix, Flag(o.usePrefix)},
            {kPrefix, Quoted(o.prefix)}};
}

TRunOptions ReadRunOptions(const TIniFile& ini, const QString& section, const QString& extraSection, QStringList* warnings)
{
    TRunOptions o;
    // As the window reads its method: a number outside the list selects none.
    o.methodIndex = ini.ReadInteger(section, kMethod, o.methodIndex);
    // Not clamped like the sizes, since the nearest index would be a different method.
    if (o.methodIndex < 0 || o.methodIndex > 3) {
        // Read again as text, to tell a missing key from a bad one and to quote the value in the
        // warning.
        const QString text = ini.ReadString(section, kMethod, QString());
        if (!text.isNull() && warnings) *warnings << TBatchMessages::SettingNotTaken(kMethod, text, TBatchMessages::NoMethodName());
        o.methodIndex = -1;
    }
    // Set after the check, so text and index agree and MethodName is asked only for 0 to 3.
    o.methodText = o.methodIndex >= 0 ? TBatchMessages::MethodName(o.methodIndex) : QString();
    ReadNumber(ini, section, kWidth, 10, 4000, o.targetWidth, warnings);
    ReadNumber(ini, section, kHeight, 10, 4000, o.targetHeight, warnings);
    ReadNumber(ini, section, kQuality, 10, 100, o.quality, warnings);
    ReadFlag(ini, section, kCrop, o.crop, warnings);
    ReadFlag(ini, section, kDpi72, o.dpi72, warnings);
    ReadFlag(ini, section, kStripExif, o.stripExif, warnings);
    ReadFlag(ini, section, kStripIptc, o.stripIptc, warnings);
    ReadFlag(ini, section, kUsePrefix, o.usePrefix, warnings);
    const QString prefix = ini.ReadString(section, kPrefix, QString());
    // Tested for null, not for empty: a prefix saved as two quotes is a deliberate empty one.
    if (!prefix.isNull()) o.prefix = Unquoted(prefix);
    o.extra = ReadExtraOptions(ini, extraSection, warnings);
    return o;
}

}  // namespace velorin
