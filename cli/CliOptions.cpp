#include "cli/CliOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>

#include "batch/SystemInfo.h"

namespace velorin {

const char* const kMethodNames[4] = {"Rychle", "Bilineárně", "Bikubicky", "Lanczos3"};

namespace {

// The value as a whole number from low to high, or what is wrong with it.
QString ParseRange(const QString& option, const QString& text, int low, int high, int& out)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v < low || v > high)
        return QStringLiteral("hodnota %1 u volby --%2 musí být celé číslo od %3 do %4").arg(text, option).arg(low).arg(high);
    out = v;
    return {};
}

int MethodIndex(const QString& text)
{
    static const char* const ascii[4] = {"rychle", "bilinearne", "bikubicky", "lanczos3"};
    const QString t = text.toLower();
    for (int i = 0; i < 4; ++i)
        if (t == QLatin1String(ascii[i]) || t == QString::fromUtf8(kMethodNames[i]).toLower() || t == QString::number(i))
            return i;
    return -1;
}

QString Dashed(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

// QCommandLineParser words its errors in English; the option they name is quoted.
QString ParserError(const QCommandLineParser& parser)
{
    if (!parser.unknownOptionNames().isEmpty()) return QStringLiteral("neznámá volba ") + Dashed(parser.unknownOptionNames().first());
    const QString text = parser.errorText();
    const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("'([^']*)'")).match(text);
    const QString argument = quoted.hasMatch() ? quoted.captured(1) : QString();
    if (text.startsWith(QLatin1String("Missing value"))) return QStringLiteral("volba %1 potřebuje hodnotu").arg(argument);
    if (text.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("volba %1 nemá hodnotu").arg(argument.section(QLatin1Char('='), 0, 0));
    return text;
}

}  // namespace

const std::vector<TCliOption>& CliOptionTable()
{
    using O = TCliOptions;
    static const std::vector<TCliOption> table = {
        {{QStringLiteral("width")}, QStringLiteral("N"), QStringLiteral("cílová šířka v bodech, 10 až 4000 (640)"),
         [](const QString& v, O& o) { return ParseRange(QStringLiteral("width"), v, 10, 4000, o.run.targetWidth); }},
        {{QStringLiteral("height")}, QStringLiteral("N"), QStringLiteral("cílová výška v bodech, 10 až 4000 (480)"),
         [](const QString& v, O& o) { return ParseRange(QStringLiteral("height"), v, 10, 4000, o.run.targetHeight); }},
        {{QStringLiteral("quality")}, QStringLiteral("N"), QStringLiteral("komprese JPEG, 10 až 100 (75)"),
         [](const QString& v, O& o) { return ParseRange(QStringLiteral("quality"), v, 10, 100, o.run.quality); }},
        {{QStringLiteral("method")}, QStringLiteral("M"),
         QStringLiteral("rychle | bilinearne | bikubicky | lanczos3, nebo 0 až 3 (bikubicky)"),
         [](const QString& v, O& o) {
             const int method = MethodIndex(v);
             if (method < 0) return QStringLiteral("neznámá metoda %1 (rychle, bilinearne, bikubicky, lanczos3 nebo 0 až 3)").arg(v);
             o.run.methodIndex = method;
             o.run.methodText = QString::fromUtf8(kMethodNames[method]);
             return QString();
         }},
        {{QStringLiteral("crop")}, {}, QStringLiteral("oříznout střed místo zmenšení"),
         [](const QString&, O& o) { o.run.crop = true; return QString(); }},
        {{QStringLiteral("dpi72")}, {}, QStringLiteral("nastavit rozlišení 72 DPI"),
         [](const QString&, O& o) { o.run.dpi72 = true; return QString(); }},
        {{QStringLiteral("strip-exif")}, {}, QStringLiteral("odstranit data EXIF"),
         [](const QString&, O& o) { o.run.stripExif = true; return QString(); }},
        {{QStringLiteral("strip-iptc")}, {}, QStringLiteral("odstranit data IPTC (a ostatní metadata)"),
         [](const QString&, O& o) { o.run.stripIptc = true; return QString(); }},
        {{QStringLiteral("prefix")}, QStringLiteral("TEXT"), QStringLiteral("předpona názvů zapsaných souborů"),
         [](const QString& v, O& o) {
             o.run.prefix = v;
             o.run.usePrefix = true;
             return QString();
         }},
        {{QStringLiteral("test")}, {}, QStringLiteral("jen vypsat, co by se se soubory stalo (CÍL není potřeba)"),
         [](const QString&, O& o) { o.test = true; return QString(); }},
        {{QStringLiteral("log")}, QStringLiteral("SOUBOR"), QStringLiteral("uložit výpis procesu do souboru"),
         [](const QString& v, O& o) { o.logFile = v; return QString(); }},
        {{QStringLiteral("mask")}, QStringLiteral("MASKA"), QStringLiteral("maska souborů, bez ohledu na velikost písmen (*.jpg)"),
         [](const QString& v, O& o) { o.mask = v; return QString(); }},
        {{QStringLiteral("files-from")}, QStringLiteral("SEZNAM"),
         QStringLiteral("soubory ze seznamu místo složky ZDROJ (cesta na řádek, - je vstup)"),
         [](const QString& v, O& o) { o.filesFrom = v; return QString(); }},
        {{QStringLiteral("jobs")}, QStringLiteral("N"), QStringLiteral("počet souborů zpracovávaných současně, 1 až 256 (počet jader)"),
         [](const QString& v, O& o) { return ParseRange(QStringLiteral("jobs"), v, 1, 256, o.jobs); }},
        {{QStringLiteral("memory")}, QStringLiteral("MiB"),
         QStringLiteral("paměť pro současně zpracovávané soubory, 64 až 1048576 MiB (polovina RAM)"),
         [](const QString& v, O& o) { return ParseRange(QStringLiteral("memory"), v, 64, 1048576, o.memoryMiB); }},
        {{QStringLiteral("fast-decode")}, {},
         QStringLiteral("zmenšit JPEG už při dekódování: rychlejší, obraz se nepatrně liší"),
         [](const QString&, O& o) { o.run.fastDecode = true; return QString(); }},
        {{QStringLiteral("help"), QStringLiteral("h")}, {}, QStringLiteral("tato nápověda"),
         [](const QString&, O& o) { o.help = true; return QString(); }},
        {{QStringLiteral("version")}, {}, QStringLiteral("verze programu"),
         [](const QString&, O& o) { o.version = true; return QString(); }},
    };
    return table;
}

QString CliUsageLine() { return QStringLiteral("velorin-batch [volby] [--] ZDROJ [CÍL]"); }
QString CliListUsageLine() { return QStringLiteral("velorin-batch [volby] --files-from SEZNAM [--] [CÍL]"); }

QString CliDescription()
{
    return QStringLiteral(
        "Zmenší všechny fotografie JPEG ze složky ZDROJ tak, aby se vešly do zadaného obdélníku,\n"
        "a zapíše je do složky CÍL; soubory, které se už vejdou, zkopíruje beze změny. Každý krok\n"
        "vypíše jako řádek výpisu procesu (čas, závažnost, text); na terminálu ukazuje průběh\n"
        "a na konci souhrn. Hodnotu lze psát i jako --width=800; -- ukončí volby.\n"
        "Se seznamem SEZNAM (relativní cesty od aktuální složky) zapíše ze souborů téhož názvu\n"
        "jen první; každý další je chyba a nic nepřepíše.\n");
}

QString CliOptionLines()
{
    QStringList lefts;
    qsizetype column = 0;  // the texts start in one column, after the longest option
    for (const TCliOption& o : CliOptionTable()) {
        QStringList names;
        for (const QString& n : o.names) names << Dashed(n);
        QString left = QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!o.valueName.isEmpty()) left += QLatin1Char(' ') + o.valueName;
        column = std::max(column, left.size());
        lefts << left;
    }
    QString text;
    for (size_t i = 0; i < CliOptionTable().size(); ++i)
        text += lefts[static_cast<qsizetype>(i)].leftJustified(column) + QStringLiteral("  ") + CliOptionTable()[i].description +
                QLatin1Char('\n');
    return text;
}

QString CliExitCodes()
{
    return QStringLiteral(
        "Návratový kód:\n"
        "  0    vše proběhlo bez chyby\n"
        "  1    výpis obsahuje chybu, výpis nešlo uložit, nebo ve složce ZDROJ není žádný\n"
        "       soubor odpovídající masce (nic se nezpracovalo)\n"
        "  2    chybné volby, nebo složka ZDROJ či CÍL neexistuje\n"
        "  130  přerušeno klávesami Ctrl+C (SIGINT), 143 signálem SIGTERM: rozpracované soubory\n"
        "       se dokončí, další se nezačnou; čtení, které potrvá déle než sekundu, se přeruší\n");
}

QString CliHelpText()
{
    return QStringLiteral("Použití: ") + CliUsageLine() + QStringLiteral("\n   nebo: ") + CliListUsageLine() + QStringLiteral("\n") +
           CliDescription() + QStringLiteral("\n") +
           CliOptionLines() + QStringLiteral("\n") + CliExitCodes();
}

QString CliVersionText() { return QStringLiteral("velorin-batch ") + ProgramVersionText() + QLatin1Char('\n'); }

bool ParseCliOptions(const QStringList& arguments, TCliOptions& o, QString& error)
{
    QCommandLineParser parser;
    for (const TCliOption& option : CliOptionTable()) {
        QCommandLineOption q(option.names);
        if (!option.valueName.isEmpty()) q.setValueName(option.valueName);
        parser.addOption(q);
    }
    if (!parser.parse(QStringList{QStringLiteral("velorin-batch")} + arguments)) {
        error = ParserError(parser);
        return false;
    }
    for (const TCliOption& option : CliOptionTable()) {
        const QString& name = option.names.first();
        if (!parser.isSet(name)) continue;
        error = option.apply(option.valueName.isEmpty() ? QString() : parser.values(name).last(), o);
        if (!error.isEmpty()) return false;
    }
    if (o.help || o.version) return true;
    const QStringList positional = parser.positionalArguments();
    if (!o.filesFrom.isEmpty()) {
        // The list stands for the source folder: only the target is left, and a test needs none.
        if (positional.size() > 1) {
            error = QStringLiteral("nadbytečný argument %1 (se seznamem souborů se zadává jen cílová složka)").arg(positional[1]);
            return false;
        }
        if (!o.test && positional.isEmpty()) {
            error = QStringLiteral("zadejte cílovou složku");
            return false;
        }
        if (!positional.isEmpty()) o.destination = positional[0];
        return true;
    }
    if (positional.size() > 2) {
        error = QStringLiteral("nadbytečný argument %1").arg(positional[2]);
        return false;
    }
    if (positional.isEmpty() || (!o.test && positional.size() != 2)) {
        error = o.test ? QStringLiteral("zadejte zdrojovou složku") : QStringLiteral("zadejte zdrojovou a cílovou složku");
        return false;
    }
    o.source = positional[0];
    if (positional.size() > 1) o.destination = positional[1];
    return true;
}

}  // namespace velorin
