#include "batch/options/SavedRunOptions.h"

#include "batch/log/BatchMessages.h"
#include "batch/options/ExtraOptions.h"

namespace velorin {

namespace {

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
    const bool quote = text.isEmpty() || text != text.trimmed() || (text.startsWith(QLatin1Char('"')) && text.size() > 1);
    return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

QString Unquoted(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) return text.mid(1, text.size() - 2);
    return text;
}

void ReadNumber(const TIniFile& ini, const QString& section, const QString& key, int low, int high, int& out)
{
    bool ok = false;
    const int v = ini.ReadString(section, key, QString()).toInt(&ok, 10);
    if (ok && v >= low && v <= high) out = v;
}

void ReadFlag(const TIniFile& ini, const QString& section, const QString& key, bool& out)
{
    const QString v = ini.ReadString(section, key, QString());
    if (v == QLatin1String("1")) out = true;
    else if (v == QLatin1String("0")) out = false;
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

TRunOptions ReadRunOptions(const TIniFile& ini, const QString& section, const QString& extraSection)
{
    TRunOptions o;
    // As the window reads its method: a number outside the list selects none.
    o.methodIndex = ini.ReadInteger(section, kMethod, o.methodIndex);
    if (o.methodIndex < 0 || o.methodIndex > 3) o.methodIndex = -1;
    o.methodText = o.methodIndex >= 0 ? TBatchMessages::MethodName(o.methodIndex) : QString();
    ReadNumber(ini, section, kWidth, 10, 4000, o.targetWidth);
    ReadNumber(ini, section, kHeight, 10, 4000, o.targetHeight);
    ReadNumber(ini, section, kQuality, 10, 100, o.quality);
    ReadFlag(ini, section, kCrop, o.crop);
    ReadFlag(ini, section, kDpi72, o.dpi72);
    ReadFlag(ini, section, kStripExif, o.stripExif);
    ReadFlag(ini, section, kStripIptc, o.stripIptc);
    ReadFlag(ini, section, kUsePrefix, o.usePrefix);
    const QString prefix = ini.ReadString(section, kPrefix, QString());
    if (!prefix.isNull()) o.prefix = Unquoted(prefix);
    o.extra = ReadExtraOptions(ini, extraSection);
    return o;
}

}  // namespace velorin
