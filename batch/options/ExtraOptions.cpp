#include "batch/options/ExtraOptions.h"

#include <QCoreApplication>

#include "batch/files/NameTemplate.h"
#include "batch/log/BatchMessages.h"
#include "batch/options/IniFile.h"
#include "batch/options/OutputRecipe.h"

namespace velorin {

const char* const kExtraSection = "DalsiVolby";

namespace {

using O = TExtraOptions;

// The table's texts go through tr() like the engine's other texts.
QString Tr(const char* text) { return QCoreApplication::translate("TExtraOptions", text); }

TExtraOption Switch(const char* key, const char* label, const char* help, bool O::*member)
{
    TExtraOption o;
    o.key = QString::fromUtf8(key);
    o.label = Tr(label);
    o.help = Tr(help);
    o.member = member;
    return o;
}

TExtraOption Number(const char* key, const char* label, const char* help, const char* valueName, int O::*member,
                    int low, int high, const char* offLabel = nullptr)
{
    TExtraOption o;
    o.key = QString::fromUtf8(key);
    o.label = Tr(label);
    o.help = Tr(help);
    o.valueName = QString::fromUtf8(valueName);
    o.member = member;
    o.low = low;
    o.high = high;
    if (offLabel) o.offLabel = Tr(offLabel);
    return o;
}

TExtraOption Choice(const char* key, const char* label, const char* help, const char* valueName, int O::*member,
                    QStringList choices, QStringList labels)
{
    TExtraOption o = Number(key, label, help, valueName, member, 0, static_cast<int>(choices.size()) - 1);
    o.choices = std::move(choices);
    o.choiceLabels = std::move(labels);
    return o;
}

TExtraOption Text(const char* key, const char* label, const char* help, const char* valueName, QString O::*member,
                  QString (*check)(const QString&))
{
    TExtraOption o;
    o.key = QString::fromUtf8(key);
    o.label = Tr(label);
    o.help = Tr(help);
    o.valueName = QString::fromUtf8(valueName);
    o.member = member;
    o.check = check;
    return o;
}

TExtraOption List(const char* key, const char* label, const char* help, const char* valueName, QStringList O::*member,
                  QString (*check)(const QString&))
{
    TExtraOption o = Text(key, label, help, valueName, nullptr, check);
    o.member = member;
    return o;
}

QString CheckMegapixels(const QString& value)
{
    int64_t pixels = 0;
    return ParseMegapixels(value, pixels) ? QString() : TBatchMessages::BadMegapixels(value);
}

QString CheckColour(const QString& value)
{
    uint32_t rgb = 0;
    return ParseColour(value, rgb) ? QString() : TBatchMessages::BadColour(value);
}

QString CheckTemplate(const QString& value)
{
    const TNameTemplateCheck check = CheckNameTemplate(value);
    return check.fault == ntOk ? QString() : TBatchMessages::NameTemplateFault(value, check.fault, check.field);
}

QString CheckOutput(const QString& value)
{
    TOutputRecipe recipe;
    return ParseOutputRecipe(value, recipe);
}

const QChar kListSeparator = u';';

}  // namespace

const std::vector<TExtraOption>& ExtraOptionTable()
{
    static const std::vector<TExtraOption> table = {
        Switch("recursive", "Včetně podsložek", "i fotografie z podsložek, zapsané do stejných podsložek cíle", &O::recursive),
        Switch("auto-orient", "Narovnat podle EXIF", "otočit obraz podle značky orientace EXIF", &O::autoOrient),
        Switch("strip-gps", "Odstranit polohu (GPS)", "odstranit polohu (GPS) ze zapsaných i kopírovaných souborů", &O::stripGps),
        Switch("strip-copies", "Odstranit metadata i z kopírovaných souborů",
               "volby odstranění metadat platí i pro soubory, které se jen kopírují", &O::stripCopies),
        Switch("keep-dates", "Zachovat datum souboru", "zapsaný i zkopírovaný soubor dostane časy zdroje", &O::keepDates),
        Number("max-size", "Největší velikost souboru (kB)",
               "největší velikost zapsaného JPEG v kB; větší kopii uloží znovu (bez omezení)", "KB", &O::maxSizeKB, 10,
               1000000),
        Switch("srgb", "Převést do sRGB", "převést barvy s jiným profilem ICC do sRGB (kopie beze změny)", &O::srgb),
        Switch("progressive", "Progresivní JPEG", "zapsat progresivní JPEG (jinak jako zdroj; kopie beze změny)",
               &O::progressive),
        Choice("chroma", "Rozlišení barev", "barvy: 444 plné, 420 poloviční (jako dosud; kopie beze změny)", "444|420",
               &O::chroma, {QString(), QStringLiteral("444"), QStringLiteral("420")},
               {Tr("jako dosud"), Tr("plné (4:4:4)"), Tr("poloviční (4:2:0)")}),
        Number("long-edge", "Delší strana (px)", "delší strana výsledku v pixelech, místo šířky a výšky", "N",
               &O::longEdge, 1, 65535, "nezadáno"),
        Number("short-edge", "Kratší strana (px)", "kratší strana výsledku v pixelech, místo šířky a výšky", "N",
               &O::shortEdge, 1, 65535, "nezadáno"),
        Number("percent", "Velikost v procentech", "obě strany na P % (nad 100 jen se zvětšováním)", "P", &O::percent,
               1, 1000, "nezadáno"),
        Text("megapixels", "Nejvýše megapixelů", "nejvýše M milionů pixelů, např. 2 nebo 0,5", "M", &O::megapixels,
             CheckMegapixels),
        Switch("fill", "Vyplnit rámeček", "zmenšit tak, aby obraz zakryl šířku i výšku, a oříznout přesah kolem středu",
               &O::fill),
        Text("pad", "Doplnit na rámeček barvou",
             "vložit do šířky a výšky a doplnit okraje barvou (#rrggbb, #rgb, white, black, gray)", "BARVA", &O::pad,
             CheckColour),
        Switch("enlarge", "Zvětšovat i menší fotografie", "menší fotografie zvětšit na zadanou velikost (jinak se nezvětšují)",
               &O::enlarge),
        Number("dpi", "Rozlišení (DPI)", "zapsat rozlišení N DPI (přednost před volbou 72 DPI)", "N", &O::dpi, 1, 65535,
               "jako zdroj"),
        Switch("sharpen", "Doostřit po zmenšení", "doostřit zmenšený obraz, tím víc, čím víc byl zmenšen", &O::sharpen),
        Text("name", "Šablona jména",
             "jméno cíle ze šablony: {name} {ext} {w} {h} {n} {date} {folder}; přípona se přidá", "ŠABLONA",
             &O::nameTemplate, CheckTemplate),
        Choice("existing", "Existující cíl",
               "existující cíl: overwrite přepsat (jako dosud), skip přeskočit, rename uložit jako \"jméno (2)\"",
               "JAK", &O::existing,
               {QStringLiteral("overwrite"), QStringLiteral("skip"), QStringLiteral("rename")},
               {Tr("přepsat"), Tr("přeskočit"), Tr("přejmenovat")}),
        List("output", "Výstup",
             "výstup z každé fotografie (místo jediného), lze opakovat; např. long-edge=320,dir=nahledy",
             "POPIS", &O::outputs, CheckOutput),
    };
    return table;
}

QString SetExtraOption(const TExtraOption& option, const QString& value, TExtraOptions& options)
{
    if (const auto* text = std::get_if<QString O::*>(&option.member)) {
        const QString v = value.trimmed();
        if (!v.isEmpty() && option.check) {
            const QString error = option.check(v);
            if (!error.isEmpty()) return error;
        }
        options.*(*text) = v;
        return {};
    }
    if (const auto* list = std::get_if<QStringList O::*>(&option.member)) {
        QStringList values;
        for (const QString& part : value.split(kListSeparator)) {
            const QString v = part.trimmed();
            if (v.isEmpty()) continue;
            if (option.check) {
                const QString error = option.check(v);
                if (!error.isEmpty()) return error;
            }
            values << v;
        }
        options.*(*list) = values;
        return {};
    }
    if (const auto* flag = std::get_if<bool O::*>(&option.member)) {
        const QString v = value.trimmed().toLower();
        if (v.isEmpty() || v == QLatin1String("1") || v == QLatin1String("true")) options.*(*flag) = true;
        else if (v == QLatin1String("0") || v == QLatin1String("false")) options.*(*flag) = false;
        else return Tr("volba --%1 nemá hodnotu").arg(option.key);
        return {};
    }
    int O::*number = std::get<int O::*>(option.member);
    if (option.IsChoice()) {
        const int index = static_cast<int>(option.choices.indexOf(value.trimmed()));
        if (index < 0 && !value.trimmed().isEmpty()) {
            QStringList typed = option.choices;
            typed.removeAll(QString());
            return Tr("hodnota %1 u volby --%2 musí být %3").arg(value, option.key, typed.join(QLatin1Char('|')));
        }
        options.*number = index < 0 ? 0 : index;
        return {};
    }
    bool ok = false;
    const int v = value.trimmed().toInt(&ok, 10);
    if (!ok || (v != 0 && (v < option.low || v > option.high)))
        return Tr("hodnota %1 u volby --%2 musí být celé číslo od %3 do %4")
            .arg(value, option.key, QString::number(option.low), QString::number(option.high));
    options.*number = v;
    return {};
}

QString ExtraOptionValue(const TExtraOption& option, const TExtraOptions& options)
{
    if (const auto* flag = std::get_if<bool O::*>(&option.member)) return options.*(*flag) ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* text = std::get_if<QString O::*>(&option.member)) return options.*(*text);
    if (const auto* list = std::get_if<QStringList O::*>(&option.member)) return (options.*(*list)).join(kListSeparator);
    const int v = options.*std::get<int O::*>(option.member);
    if (option.IsChoice()) return v > 0 && v < option.choices.size() ? option.choices[v] : QString();
    return QString::number(v);
}

QStringList ExtraOpeningLines(const TExtraOptions& options)
{
    static const TExtraOptions defaults;
    QStringList lines;
    for (const TExtraOption& option : ExtraOptionTable()) {
        if (ExtraOptionValue(option, options) == ExtraOptionValue(option, defaults)) continue;
        if (option.IsSwitch()) {
            lines << Tr("Vybraná volba %1").arg(option.label);
        } else if (option.IsList()) {
            for (const QString& value : options.*std::get<QStringList O::*>(option.member))
                lines << Tr("%1 - %2").arg(option.label, value);
        } else if (option.IsText()) {
            lines << Tr("%1 - %2").arg(option.label, ExtraOptionValue(option, options));
        } else if (option.IsChoice()) {
            lines << Tr("%1 - %2").arg(option.label, option.choiceLabels.value(options.*std::get<int O::*>(option.member)));
        } else {
            lines << Tr("%1 - %2").arg(option.label, ExtraOptionValue(option, options));
        }
    }
    return lines;
}

TExtraOptions ReadExtraOptions(const TIniFile& ini, const QString& section)
{
    TExtraOptions options;
    for (const TExtraOption& option : ExtraOptionTable()) {
        const QString value = ini.ReadString(section, option.key, QString());
        if (value.isNull()) continue;
        TExtraOptions candidate = options;
        // A value the file should not hold (edited by hand) leaves the default.
        if (SetExtraOption(option, value, candidate).isEmpty()) options = candidate;
    }
    return options;
}

void WriteExtraOptions(const TIniFile& ini, const QString& section, const TExtraOptions& options)
{
    ini.WriteValues(section, ExtraOptionValues(options));
}

TIniValues ExtraOptionValues(const TExtraOptions& options)
{
    TIniValues values;
    for (const TExtraOption& option : ExtraOptionTable()) values.append({option.key, ExtraOptionValue(option, options)});
    return values;
}

}  // namespace velorin
