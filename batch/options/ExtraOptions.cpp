/*
 * Turns one table of option descriptions into parsing, writing back, reporting and storing of the
 * options. Each row points to the TExtraOptions member it fills, and the type of that pointer
 * decides how SetExtraOption and ExtraOptionValue treat the value; an int member with a list of
 * choices holds an index instead of a plain number. The settings are read through SetExtraOption
 * and written through ExtraOptionValue, so what one writes the other must accept. The table lives
 * in a static variable that ExtraOptionTable refreshes when the interface language changes.
 */
#include "batch/options/ExtraOptions.h"

#include <QCoreApplication>

#include <algorithm>

#include "batch/files/NameTemplate.h"
#include "batch/log/BatchMessages.h"
#include "batch/log/Language.h"
#include "batch/options/IniFile.h"
#include "batch/options/OutputRecipe.h"

namespace velorin {

const char* const kExtraSection = "DalsiVolby";

namespace {

using O = TExtraOptions;

// The table's texts go through tr() like the engine's other texts.
QString Tr(const char* text) { return QCoreApplication::translate("TExtraOptions", text); }

// The type of `member` is what makes the row a switch, because IsSwitch asks which alternative the
// variant holds. The value name, choices and check stay empty.
TExtraOption Switch(const char* key, const char* label, const char* help, bool O::*member)
{
    TExtraOption o;
    o.key = QString::fromUtf8(key);
    o.label = Tr(label);
    o.help = Tr(help);
    o.member = member;
    return o;
}

// Leaves `choices` empty, which is what tells a plain number from a choice: both keep an int
// member.
TExtraOption Number(const char* key, const char* label, const char* help, const char* valueName, int O::*member,
                    int low, int high, const char* offLabel = nullptr)
{
    TExtraOption o;
    o.key = QString::fromUtf8(key);
    o.label = Tr(label);
    o.help = Tr(help);
    o.valueName = Tr(valueName);
    o.member = member;
    o.low = low;
    o.high = high;
    if (offLabel) o.offLabel = Tr(offLabel);
    return o;
}

TExtraOption Choice(const char* key, const char* label, const char* help, const char* valueName, int O::*member,
                    QStringList choices, QStringList labels)
{
    // The member holds the index of the choice, so three choices give the range 0 to 2. The list
    // is measured here, before the next line moves it away. Choices and labels need the same
    // length and order, as one index serves both.
    TExtraOption o = Number(key, label, help, valueName, member, 0, static_cast<int>(choices.size()) - 1);
    o.choices = std::move(choices);
    o.choiceLabels = std::move(labels);
    return o;
}

// `check` is called with a trimmed value that is not empty, so a check function need not deal with
// an empty text.
TExtraOption Text(const char* key, const char* label, const char* help, const char* valueName, QString O::*member,
                  QString (*check)(const QString&))
{
    TExtraOption o;
    o.key = QString::fromUtf8(key);
    o.label = Tr(label);
    o.help = Tr(help);
    o.valueName = Tr(valueName);
    o.member = member;
    o.check = check;
    return o;
}

TExtraOption List(const char* key, const char* label, const char* help, const char* valueName, QStringList O::*member,
                  QString (*check)(const QString&))
{
    // Text() gets a null member just to fill the common fields. Assigning the real one then
    // switches the variant to the list alternative, so IsText is false and IsList true for the
    // row.
    TExtraOption o = Text(key, label, help, valueName, nullptr, check);
    o.member = member;
    return o;
}

// Only the verdict matters here: the parsed pixel count is dropped and the option keeps the text
// as typed.
QString CheckMegapixels(const QString& value)
{
    int64_t pixels = 0;
    return ParseMegapixels(value, pixels) ? QString() : TBatchMessages::BadMegapixels(value);
}

// As with megapixels, the parsed colour is thrown away and the text itself is stored.
QString CheckColour(const QString& value)
{
    uint32_t rgb = 0;
    return ParseColour(value, rgb) ? QString() : TBatchMessages::BadColour(value);
}

// The fault and the field it concerns both go into the message, so that it can name the part of
// the template that is wrong.
QString CheckTemplate(const QString& value)
{
    const TNameTemplateCheck check = CheckNameTemplate(value);
    return check.fault == ntOk ? QString() : TBatchMessages::NameTemplateFault(value, check.fault, check.field);
}

// The parser's own return value serves as the check's result, so it must be empty for a good
// recipe; the recipe itself is dropped.
QString CheckOutput(const QString& value)
{
    TOutputRecipe recipe;
    return ParseOutputRecipe(value, recipe);
}

// Used both to split a list's value and to join it again, so the two directions agree. A single
// value cannot contain this character, as it would be read back as two.
const QChar kListSeparator = u';';

}  // namespace

namespace {

// The order of the rows is the order of the opening lines and of the keys written to the settings.
// Within a choice the position is the stored number: "420" is at index 2 and must match cc420,
// "rename" at index 2 must match exRename. Moving a choice therefore needs the same change in its
// enum.
std::vector<TExtraOption> MakeTable()
{
    // QT_TRANSLATE_NOOP marks the texts for lupdate; Tr() looks them up when the table is made.
    return {
        Switch("recursive",
               QT_TRANSLATE_NOOP("TExtraOptions", "Včetně podsložek"),
               QT_TRANSLATE_NOOP("TExtraOptions", "i fotografie z podsložek, zapsané do stejných podsložek cíle"),
               &O::recursive),
        Switch("auto-orient",
               QT_TRANSLATE_NOOP("TExtraOptions", "Narovnat podle EXIF"),
               QT_TRANSLATE_NOOP("TExtraOptions", "otočit obraz podle značky orientace EXIF"),
               &O::autoOrient),
        Switch("strip-gps",
               QT_TRANSLATE_NOOP("TExtraOptions", "Odstranit polohu (GPS)"),
               QT_TRANSLATE_NOOP("TExtraOptions", "odstranit polohu (GPS) ze zapsaných i kopírovaných souborů"),
               &O::stripGps),
        Switch("strip-copies",
               QT_TRANSLATE_NOOP("TExtraOptions", "Odstranit metadata i z kopírovaných souborů"),
               QT_TRANSLATE_NOOP("TExtraOptions", "volby odstranění metadat platí i pro soubory, které se jen kopírují"),
               &O::stripCopies),
        Switch("keep-dates",
               QT_TRANSLATE_NOOP("TExtraOptions", "Zachovat datum souboru"),
               QT_TRANSLATE_NOOP("TExtraOptions", "zapsaný i zkopírovaný soubor dostane časy zdroje"),
               &O::keepDates),
        Number("max-size",
               QT_TRANSLATE_NOOP("TExtraOptions", "Největší velikost souboru (kB)"),
               QT_TRANSLATE_NOOP("TExtraOptions",
                                 "největší velikost zapsaného JPEG, WebP či AVIF v kB, 0 bez omezení (výchozí); větší kopii uloží znovu"),
               "KB", &O::maxSizeKB, 10, 1000000),
        Switch("srgb",
               QT_TRANSLATE_NOOP("TExtraOptions", "Převést do sRGB"),
               QT_TRANSLATE_NOOP("TExtraOptions", "převést barvy s jiným profilem ICC do sRGB (kopie beze změny)"),
               &O::srgb),
        Switch("progressive",
               QT_TRANSLATE_NOOP("TExtraOptions", "Progresivní JPEG"),
               QT_TRANSLATE_NOOP("TExtraOptions", "zapsat progresivní JPEG (jinak jako zdroj; kopie beze změny)"),
               &O::progressive),
        Choice("chroma",
               QT_TRANSLATE_NOOP("TExtraOptions", "Rozlišení barev"),
               QT_TRANSLATE_NOOP("TExtraOptions", "barvy: 444 plné, 420 poloviční (jako dosud; kopie beze změny)"),
               "444|420", &O::chroma, {QString(), QStringLiteral("444"), QStringLiteral("420")},
               {Tr(QT_TRANSLATE_NOOP("TExtraOptions", "výchozí (poloviční, 4:2:0)")), Tr(QT_TRANSLATE_NOOP("TExtraOptions", "plné (4:4:4)")),
                Tr(QT_TRANSLATE_NOOP("TExtraOptions", "poloviční (4:2:0)"))}),
        // In TOutputChoice's order.
        Choice("format",
               QT_TRANSLATE_NOOP("TExtraOptions", "Formát výstupu"),
               QT_TRANSLATE_NOOP("TExtraOptions",
                                 "jpeg | webp | avif | png | keep (formát zdroje); jinak HEIC, AVIF a WebP jako JPEG"),
               "F", &O::format,
               {QString(), QStringLiteral("jpeg"), QStringLiteral("webp"), QStringLiteral("avif"), QStringLiteral("png"),
                QStringLiteral("keep")},
               {Tr(QT_TRANSLATE_NOOP("TExtraOptions", "výchozí (HEIC, AVIF a WebP jako JPEG)")), QStringLiteral("JPEG"), QStringLiteral("WebP"),
                QStringLiteral("AVIF"), QStringLiteral("PNG"), Tr(QT_TRANSLATE_NOOP("TExtraOptions", "jako zdroj"))}),
        Number("long-edge",
               QT_TRANSLATE_NOOP("TExtraOptions", "Delší strana (px)"),
               QT_TRANSLATE_NOOP("TExtraOptions", "delší strana výsledku v pixelech, místo šířky a výšky"), "N",
               &O::longEdge, 1, 65535, QT_TRANSLATE_NOOP("TExtraOptions", "nezadáno")),
        Number("short-edge",
               QT_TRANSLATE_NOOP("TExtraOptions", "Kratší strana (px)"),
               QT_TRANSLATE_NOOP("TExtraOptions", "kratší strana výsledku v pixelech, místo šířky a výšky"), "N",
               &O::shortEdge, 1, 65535, QT_TRANSLATE_NOOP("TExtraOptions", "nezadáno")),
        Number("percent",
               QT_TRANSLATE_NOOP("TExtraOptions", "Velikost v procentech"),
               QT_TRANSLATE_NOOP("TExtraOptions", "obě strany na P % (nad 100 jen se zvětšováním)"), "P", &O::percent,
               1, 1000, QT_TRANSLATE_NOOP("TExtraOptions", "nezadáno")),
        Text("megapixels",
             QT_TRANSLATE_NOOP("TExtraOptions", "Nejvýše megapixelů"),
             QT_TRANSLATE_NOOP("TExtraOptions", "nejvýše M milionů pixelů, např. 2 nebo 0,5"), "M", &O::megapixels,
             CheckMegapixels),
        Switch("fill",
               QT_TRANSLATE_NOOP("TExtraOptions", "Vyplnit rámeček"),
               QT_TRANSLATE_NOOP("TExtraOptions", "zmenšit tak, aby obraz zakryl šířku i výšku, a oříznout přesah kolem středu"),
               &O::fill),
        Text("pad",
             QT_TRANSLATE_NOOP("TExtraOptions", "Doplnit na rámeček barvou"),
             QT_TRANSLATE_NOOP("TExtraOptions",
                               "vložit do šířky a výšky a doplnit okraje barvou (#rrggbb, #rgb, white, black, gray)"),
             QT_TRANSLATE_NOOP("TExtraOptions", "BARVA"), &O::pad, CheckColour),
        Switch("enlarge",
               QT_TRANSLATE_NOOP("TExtraOptions", "Zvětšovat i menší fotografie"),
               QT_TRANSLATE_NOOP("TExtraOptions", "menší fotografie zvětšit na zadanou velikost (jinak se nezvětšují)"),
               &O::enlarge),
        Number("dpi",
               QT_TRANSLATE_NOOP("TExtraOptions", "Rozlišení (DPI)"),
               QT_TRANSLATE_NOOP("TExtraOptions", "zapsat rozlišení N DPI (přednost před volbou 72 DPI)"), "N", &O::dpi,
               1, 65535, QT_TRANSLATE_NOOP("TExtraOptions", "jako zdroj")),
        Switch("sharpen",
               QT_TRANSLATE_NOOP("TExtraOptions", "Doostřit po zmenšení"),
               QT_TRANSLATE_NOOP("TExtraOptions", "doostřit zmenšený obraz, tím víc, čím víc byl zmenšen"), &O::sharpen),
        Text("name",
             QT_TRANSLATE_NOOP("TExtraOptions", "Šablona jména"),
             QT_TRANSLATE_NOOP("TExtraOptions",
                               "jméno cíle ze šablony: {name} {ext} {w} {h} {n} {date} {folder}; přípona se přidá"),
             QT_TRANSLATE_NOOP("TExtraOptions", "ŠABLONA"), &O::nameTemplate, CheckTemplate),
        Choice("existing",
               QT_TRANSLATE_NOOP("TExtraOptions", "Existující cíl"),
               QT_TRANSLATE_NOOP("TExtraOptions",
                                 "existující cíl: overwrite přepsat (jako dosud), skip přeskočit, rename uložit jako \"jméno (2)\""),
               QT_TRANSLATE_NOOP("TExtraOptions", "JAK"), &O::existing, {QStringLiteral("overwrite"), QStringLiteral("skip"), QStringLiteral("rename")},
               {Tr(QT_TRANSLATE_NOOP("TExtraOptions", "přepsat")), Tr(QT_TRANSLATE_NOOP("TExtraOptions", "přeskočit")),
                Tr(QT_TRANSLATE_NOOP("TExtraOptions", "přejmenovat"))}),
        List("output",
             QT_TRANSLATE_NOOP("TExtraOptions", "Výstup"),
             QT_TRANSLATE_NOOP("TExtraOptions",
                               "výstup z každé fotografie (místo jediného), lze opakovat; např. long-edge=320,dir=nahledy"),
             QT_TRANSLATE_NOOP("TExtraOptions", "POPIS"), &O::outputs, CheckOutput),
    };
}

}  // namespace

const std::vector<TExtraOption>& ExtraOptionTable()
{
    // Made again in place when another language was installed since, so that references to its
    // rows stay valid.
    static std::vector<TExtraOption> table = MakeTable();
    // Set right after the table on the first call, so it records the language the rows were made
    // in.
    static QString language = InterfaceLanguage();
    if (language != InterfaceLanguage()) {
        language = InterfaceLanguage();
        const std::vector<TExtraOption> fresh = MakeTable();
        // Assigning row by row keeps the vector's storage where it is, while replacing the whole
        // vector could move it. MakeTable gives the same rows in the same order each time and only
        // their texts differ, so the indexes match. A caller that holds a row sees its texts
        // change.
        for (size_t i = 0; i < table.size(); ++i) table[i] = fresh[i];
    }
    return table;
}

// Goes by the member's type: text, list and switch first, then the two kinds of int. Each branch
// assigns only after its checks, so a returned error means that `options` is unchanged.
QString SetExtraOption(const TExtraOption& option, const QString& value, TExtraOptions& options)
{
    if (const auto* text = std::get_if<QString O::*>(&option.member)) {
        const QString v = value.trimmed();
        // An empty value skips the check and is stored, which is how a text option is switched
        // off.
        if (!v.isEmpty() && option.check) {
            const QString error = option.check(v);
            if (!error.isEmpty()) return error;
        }
        options.*(*text) = v;
        return {};
    }
    if (const auto* list = std::get_if<QStringList O::*>(&option.member)) {
        // The values are gathered apart and stored together at the end, so one bad part refuses
        // the whole list. They replace the earlier list instead of adding to it.
        QStringList values;
        for (const QString& part : value.split(kListSeparator)) {
            const QString v = part.trimmed();
            // Empty parts are dropped: "a; ;b" gives two values, and an empty text gives an empty
            // list.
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
        // An empty value counts as on because a switch on the command line is given without one.
        // Case does not matter, so "TRUE" works too; a word such as "yes" is refused.
        if (v.isEmpty() || v == QLatin1String("1") || v == QLatin1String("true")) options.*(*flag) = true;
        else if (v == QLatin1String("0") || v == QLatin1String("false")) options.*(*flag) = false;
        else return Tr(QT_TRANSLATE_NOOP("TExtraOptions", "volba --%1 nemá hodnotu")).arg(option.key);
        return {};
    }
    int O::*number = std::get<int O::*>(option.member);
    // Has to be asked before the value is read as a number, since a choice has an int member as
    // well.
    if (option.IsChoice()) {
        // The comparison is case-sensitive: "jpeg" is found at index 1 of the formats, "JPEG" is
        // not found and is refused.
        const int index = static_cast<int>(option.choices.indexOf(value.trimmed()));
        if (index < 0 && !value.trimmed().isEmpty()) {
            QStringList typed = option.choices;
            // The empty first choice stands for the default and would show as a stray bar, so the
            // message for chroma lists just "444|420".
            typed.removeAll(QString());
            // The three texts go into one arg() call, so a "%2" typed inside the value is not
            // taken for a placeholder.
            return Tr(QT_TRANSLATE_NOOP("TExtraOptions", "hodnota %1 u volby --%2 musí být %3"))
                .arg(value, option.key, typed.join(QLatin1Char('|')));
        }
        // An empty value that is not among the choices means the default: "existing" has no empty
        // choice, so "" is not found there and gives 0, the same as "overwrite".
        options.*number = index < 0 ? 0 : index;
        return {};
    }
    bool ok = false;
    // The whole text must be a decimal number. "12px" fails, and so does an empty value, which for
    // a number does not mean off.
    const int v = value.trimmed().toInt(&ok, 10);
    // Zero passes before the range is looked at. With the range 10 to 1000000 of max-size, 0 and
    // 10 are taken while 5 and -1 are refused.
    if (!ok || (v != 0 && (v < option.low || v > option.high)))
        return Tr(QT_TRANSLATE_NOOP("TExtraOptions", "hodnota %1 u volby --%2 musí být celé číslo od %3 do %4, nebo 0 bez omezení"))
            .arg(value, option.key, QString::number(option.low), QString::number(option.high));
    options.*number = v;
    return {};
}

// The inverse of SetExtraOption, in a form that does not depend on the interface language: keys'
// values, never labels.
QString ExtraOptionValue(const TExtraOption& option, const TExtraOptions& options)
{
    if (const auto* flag = std::get_if<bool O::*>(&option.member)) return options.*(*flag) ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* text = std::get_if<QString O::*>(&option.member)) return options.*(*text);
    if (const auto* list = std::get_if<QStringList O::*>(&option.member)) return (options.*(*list)).join(kListSeparator);
    const int v = options.*std::get<int O::*>(option.member);
    // Index 0 is written as an empty text, even for "existing", whose first choice has a name;
    // SetExtraOption turns it back into 0. An index outside the list is written the same way and
    // so reads back as the default.
    if (option.IsChoice()) return v > 0 && v < option.choices.size() ? option.choices[v] : QString();
    return QString::number(v);
}

QStringList ExtraOpeningLines(const TExtraOptions& options)
{
    // A default-constructed object is the only source of the defaults, so a changed initializer in
    // TExtraOptions is followed here without further edits.
    static const TExtraOptions defaults;
    QStringList lines;
    for (const TExtraOption& option : ExtraOptionTable()) {
        // Compares the written forms, so one test serves all types of member. A choice whose index
        // is out of range is written as empty, equals the default and gets no line.
        if (ExtraOptionValue(option, options) == ExtraOptionValue(option, defaults)) continue;
        // The order of the tests matters for the int members: a choice must be recognised before
        // the last branch, which would print its typed value instead of its label.
        if (option.IsSwitch()) {
            lines << Tr(QT_TRANSLATE_NOOP("TExtraOptions", "Vybraná volba %1")).arg(option.label);
        } else if (option.IsList()) {
            // A list gives one line for each of its values, all under the same label.
            for (const QString& value : options.*std::get<QStringList O::*>(option.member))
                lines << Tr(QT_TRANSLATE_NOOP("TExtraOptions", "%1 - %2")).arg(option.label, value);
        } else if (option.IsText()) {
            lines << Tr(QT_TRANSLATE_NOOP("TExtraOptions", "%1 - %2")).arg(option.label, ExtraOptionValue(option, options));
        } else if (option.IsChoice()) {
            // Index 0 and indexes past the end were skipped above as equal to the default, so a
            // label exists for each index that gets here.
            lines << Tr(QT_TRANSLATE_NOOP("TExtraOptions", "%1 - %2")).arg(option.label, option.choiceLabels.value(options.*std::get<int O::*>(option.member)));
        } else {
            lines << Tr(QT_TRANSLATE_NOOP("TExtraOptions", "%1 - %2")).arg(option.label, ExtraOptionValue(option, options));
        }
    }
    return lines;
}

// Walks the table and asks the file for each key, so a key the table does not know is passed over
// without a warning. When the file cannot be read, ReadString returns the fallback each time and
// all defaults remain.
TExtraOptions ReadExtraOptions(const TIniFile& ini, const QString& section, QStringList* warnings)
{
    TExtraOptions options;
    for (const TExtraOption& option : ExtraOptionTable()) {
        const QString value = ini.ReadString(section, option.key, QString());
        // The fallback passed above is a null text, so an absent key leaves the default and gives
        // no warning.
        if (value.isNull()) continue;
        // The value is tried on a copy, which replaces `options` only when it is accepted; what
        // the earlier keys set cannot be lost to a refused one.
        TExtraOptions candidate = options;
        if (SetExtraOption(option, value, candidate).isEmpty()) {
            options = candidate;
            continue;
        }
        // A value the file should not hold (edited by hand): a number is brought into its range,
        // as the dialog's field would; anything else leaves the default.
        bool number = false;
        const qlonglong v = value.trimmed().toLongLong(&number, 10);
        if (number && !option.IsSwitch() && !option.IsChoice()) {
            const int clamped = static_cast<int>(std::clamp<qlonglong>(v, option.low, option.high));
            options.*std::get<int O::*>(option.member) = clamped;
            if (warnings)
                *warnings << TBatchMessages::SettingClamped(option.key, value, QString::number(option.low), QString::number(option.high),
                                                            QString::number(clamped));
        } else if (warnings) {
            // The value still in force, for the warning. A choice is shown by its label, because
            // its written form is empty at the default and would tell the reader nothing.
            const QString used = option.IsChoice() ? option.choiceLabels.value(options.*std::get<int O::*>(option.member))
                                                   : ExtraOptionValue(option, options);
            *warnings << TBatchMessages::SettingNotTaken(option.key, value, used);
        }
    }
    return options;
}

void WriteExtraOptions(const TIniFile& ini, const QString& section, const TExtraOptions& options)
{
    // All keys go in one call, so the file is read and replaced once instead of once per option.
    // Other sections and unknown keys stay as they are. WriteValues throws std::runtime_error when
    // the file cannot be changed, and nothing here catches it.
    ini.WriteValues(section, ExtraOptionValues(options));
}

TIniValues ExtraOptionValues(const TExtraOptions& options)
{
    TIniValues values;
    // Options at their default are included, as "0" or an empty value. Without them, an option
    // that was switched off again would keep its old value in the file.
    for (const TExtraOption& option : ExtraOptionTable()) values.append({option.key, ExtraOptionValue(option, options)});
    return values;
}

}  // namespace velorin
