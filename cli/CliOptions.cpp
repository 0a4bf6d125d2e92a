#include "cli/CliOptions.h"

#include <QStringList>

namespace velorin {

const char* const kMethodNames[4] = {"Rychle", "Bilineárně", "Bikubicky", "Lanczos3"};

namespace {

bool ParseRange(const QString& text, int low, int high, int& out)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v < low || v > high) return false;
    out = v;
    return true;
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

}  // namespace

QString CliUsage()
{
    return QStringLiteral(
        "Použití: velorin-batch [volby] ZDROJ [CÍL]\n"
        "   nebo: velorin-batch [volby] --files-from SEZNAM [CÍL]\n"
        "Zmenší všechny fotografie JPEG ze složky ZDROJ tak, aby se vešly do zadaného obdélníku,\n"
        "a zapíše je do složky CÍL; soubory, které se už vejdou, zkopíruje beze změny.\n\n"
        "  --width N         cílová šířka v bodech, 10 až 4000 (640)\n"
        "  --height N        cílová výška v bodech, 10 až 4000 (480)\n"
        "  --quality N       komprese JPEG, 10 až 100 (75)\n"
        "  --method M        rychle | bilinearne | bikubicky | lanczos3, nebo 0 až 3 (bikubicky)\n"
        "  --crop            oříznout střed místo zmenšení\n"
        "  --dpi72           nastavit rozlišení 72 DPI\n"
        "  --strip-exif      odstranit data EXIF\n"
        "  --strip-iptc      odstranit data IPTC (a ostatní metadata)\n"
        "  --prefix TEXT     předpona názvů zapsaných souborů\n"
        "  --test            jen vypsat, co by se se soubory stalo (CÍL není potřeba)\n"
        "  --log SOUBOR      uložit výpis procesu do souboru\n"
        "  --mask MASKA      maska souborů, bez ohledu na velikost písmen (*.jpg)\n"
        "  --files-from SEZNAM  zpracovat soubory ze seznamu místo složky ZDROJ: jedna cesta\n"
        "                    na řádek, - je standardní vstup; ze souborů téhož názvu se zapíše\n"
        "                    jen první, každý další je chyba\n"
        "  --jobs N          počet souborů zpracovávaných současně (počet jader)\n"
        "  --help            tato nápověda\n\n"
        "Návratový kód: 0 bez chyb, 1 když výpis obsahuje chybu, 2 při chybných volbách.\n");
}

bool ParseCliOptions(const QStringList& args, TCliOptions& o, QString& error)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        auto value = [&](QString& out) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("Volba %1 potřebuje hodnotu.").arg(a);
                return false;
            }
            out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--width") || a == QLatin1String("--height")) {
            if (!value(v)) return false;
            if (!ParseRange(v, 10, 4000, a == QLatin1String("--width") ? o.run.targetWidth : o.run.targetHeight)) {
                error = QStringLiteral("Hodnota %1 u volby %2 musí být celé číslo od 10 do 4000.").arg(v, a);
                return false;
            }
        } else if (a == QLatin1String("--quality")) {
            if (!value(v)) return false;
            if (!ParseRange(v, 10, 100, o.run.quality)) {
                error = QStringLiteral("Hodnota %1 u volby --quality musí být celé číslo od 10 do 100.").arg(v);
                return false;
            }
        } else if (a == QLatin1String("--method")) {
            if (!value(v)) return false;
            const int method = MethodIndex(v);
            if (method < 0) {
                error = QStringLiteral("Neznámá metoda %1 (rychle, bilinearne, bikubicky, lanczos3 nebo 0 až 3).").arg(v);
                return false;
            }
            o.run.methodIndex = method;
            o.run.methodText = QString::fromUtf8(kMethodNames[method]);
        } else if (a == QLatin1String("--jobs")) {
            if (!value(v)) return false;
            if (!ParseRange(v, 1, 256, o.jobs)) {
                error = QStringLiteral("Hodnota %1 u volby --jobs musí být celé číslo od 1 do 256.").arg(v);
                return false;
            }
        } else if (a == QLatin1String("--prefix")) {
            if (!value(o.run.prefix)) return false;
            o.run.usePrefix = true;
        } else if (a == QLatin1String("--log")) {
            if (!value(o.logFile)) return false;
        } else if (a == QLatin1String("--mask")) {
            if (!value(o.mask)) return false;
        } else if (a == QLatin1String("--files-from")) {
            if (!value(o.filesFrom)) return false;
        } else if (a == QLatin1String("--crop")) {
            o.run.crop = true;
        } else if (a == QLatin1String("--dpi72")) {
            o.run.dpi72 = true;
        } else if (a == QLatin1String("--strip-exif")) {
            o.run.stripExif = true;
        } else if (a == QLatin1String("--strip-iptc")) {
            o.run.stripIptc = true;
        } else if (a == QLatin1String("--test")) {
            o.test = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("Neznámá volba %1.").arg(a);
            return false;
        } else {
            positional << a;
        }
    }
    if (o.help) return true;
    if (!o.filesFrom.isEmpty()) {
        // The list stands for the source folder: only the target is left, and a test needs none.
        if (positional.size() > 1 || (!o.test && positional.size() != 1)) {
            error = QStringLiteral("Se seznamem souborů zadejte jen cílovou složku.");
            return false;
        }
        if (!positional.isEmpty()) o.destination = positional[0];
        return true;
    }
    if (positional.isEmpty() || positional.size() > 2 || (!o.test && positional.size() != 2)) {
        error = o.test ? QStringLiteral("Zadejte zdrojovou složku.") : QStringLiteral("Zadejte zdrojovou a cílovou složku.");
        return false;
    }
    o.source = positional[0];
    if (positional.size() > 1) o.destination = positional[1];
    return true;
}

}  // namespace velorin
