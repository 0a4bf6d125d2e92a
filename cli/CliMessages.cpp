#include "cli/CliMessages.h"

namespace velorin {

namespace {

QString Number(int n) { return QString::number(n); }

}  // namespace

QString TCliMessages::UsageLines()
{
    return tr("Použití: velorin-batch [volby] [--] ZDROJ [CÍL]\n"
              "   nebo: velorin-batch [volby] --files-from SEZNAM [--] [CÍL]\n");
}

QString TCliMessages::Description()
{
    return tr("Zmenší všechny fotografie (JPEG, HEIC, HEIF, AVIF, WebP) ze složky ZDROJ tak, aby se vešly\n"
              "do zadaného obdélníku, a zapíše je do složky CÍL; fotografie JPEG, které se už vejdou,\n"
              "zkopíruje beze změny, ostatní zapíše jako JPEG (nebo podle --format). Každý krok vypíše\n"
              "jako řádek výpisu procesu (čas, závažnost, text); na terminálu ukazuje průběh a na konci\n"
              "souhrn. Hodnotu lze psát i jako --width=800; -- ukončí volby.\n"
              "Se seznamem SEZNAM (relativní cesty od aktuální složky) zapíše ze souborů téhož názvu\n"
              "jen první; každý další je chyba a nic nepřepíše.\n");
}

QString TCliMessages::WidthHelp() { return tr("cílová šířka v bodech, 10 až 4000 (640)"); }
QString TCliMessages::HeightHelp() { return tr("cílová výška v bodech, 10 až 4000 (480)"); }
QString TCliMessages::QualityHelp() { return tr("komprese JPEG, WebP a AVIF, 10 až 100 (75)"); }
QString TCliMessages::MethodHelp() { return tr("rychle | bilinearne | bikubicky | lanczos3, nebo 0 až 3 (bikubicky)"); }
QString TCliMessages::CropHelp() { return tr("oříznout střed místo zmenšení"); }
QString TCliMessages::Dpi72Help() { return tr("nastavit rozlišení 72 DPI"); }
QString TCliMessages::StripExifHelp() { return tr("odstranit data EXIF"); }
QString TCliMessages::StripIptcHelp() { return tr("odstranit data IPTC (a ostatní metadata)"); }
QString TCliMessages::PrefixHelp() { return tr("předpona názvů zapsaných souborů"); }
QString TCliMessages::TestHelp() { return tr("jen vypsat, co by se se soubory stalo (CÍL není potřeba)"); }
QString TCliMessages::LogHelp() { return tr("uložit výpis procesu do souboru"); }
QString TCliMessages::MaskHelp() { return tr("maska souborů, bez ohledu na velikost písmen (*.jpg;*.jpeg;*.jpe;*.heic;*.heif;*.hif;*.avif;*.webp)"); }
QString TCliMessages::FilesFromHelp() { return tr("soubory ze seznamu místo složky ZDROJ (cesta na řádek, - je vstup)"); }
QString TCliMessages::JobsHelp() { return tr("počet souborů zpracovávaných současně, 1 až 256 (počet jader)"); }
QString TCliMessages::MemoryHelp() { return tr("paměť pro současně zpracovávané soubory, 64 až 1048576 MiB (polovina RAM)"); }
QString TCliMessages::FastDecodeHelp() { return tr("zmenšit JPEG už při dekódování: rychlejší, obraz se nepatrně liší"); }
QString TCliMessages::PresetHelp()
{
    return tr("předvolba uložená oknem v ~/.config/Velorin/Velorin.ini; volby za ní ji mění");
}

QString TCliMessages::LanguageHelp()
{
    return tr("jazyk textů programu (jinak podle LANGUAGE, LC_ALL, LC_MESSAGES a LANG)");
}

QString TCliMessages::HelpHelp() { return tr("tato nápověda"); }
QString TCliMessages::VersionHelp() { return tr("verze programu"); }

QString TCliMessages::ExitCodes()
{
    return tr("Návratový kód:\n"
              "  0    vše proběhlo bez chyby\n"
              "  1    výpis obsahuje chybu, výpis nešlo uložit, nebo ve složce ZDROJ není žádný\n"
              "       soubor odpovídající masce (nic se nezpracovalo)\n"
              "  2    chybné volby, nebo složka ZDROJ či CÍL neexistuje\n"
              "  130  přerušeno klávesami Ctrl+C (SIGINT), 143 signálem SIGTERM: rozpracované soubory\n"
              "       se dokončí, další se nezačnou; čtení, které potrvá déle než sekundu, se přeruší\n");
}

QString TCliMessages::FileValue() { return tr("SOUBOR"); }
QString TCliMessages::MaskValue() { return tr("MASKA"); }
QString TCliMessages::ListValue() { return tr("SEZNAM"); }
QString TCliMessages::NameValue() { return tr("NÁZEV"); }

QString TCliMessages::BadNumber(const QString& value, const QString& option, int low, int high)
{
    return tr("hodnota %1 u volby --%2 musí být celé číslo od %3 do %4").arg(value, option, Number(low), Number(high));
}

QString TCliMessages::UnknownMethod(const QString& value)
{
    return tr("neznámá metoda %1 (rychle, bilinearne, bikubicky, lanczos3 nebo 0 až 3)").arg(value);
}

QString TCliMessages::UnknownOption(const QString& option) { return tr("neznámá volba %1").arg(option); }
QString TCliMessages::MissingValue(const QString& option) { return tr("volba %1 potřebuje hodnotu").arg(option); }
QString TCliMessages::UnexpectedValue(const QString& option) { return tr("volba %1 nemá hodnotu").arg(option); }
QString TCliMessages::ExtraArgument(const QString& argument) { return tr("nadbytečný argument %1").arg(argument); }

QString TCliMessages::ExtraArgumentWithList(const QString& argument)
{
    return tr("nadbytečný argument %1 (se seznamem souborů se zadává jen cílová složka)").arg(argument);
}

QString TCliMessages::NoSource() { return tr("zadejte zdrojovou složku"); }
QString TCliMessages::NoSourceAndDestination() { return tr("zadejte zdrojovou a cílovou složku"); }
QString TCliMessages::NoDestination() { return tr("zadejte cílovou složku"); }

QString TCliMessages::ListUnreadable(const QString& list, const QString& reason)
{
    return tr("seznam souborů %1 nelze přečíst: %2").arg(list, reason);
}

QString TCliMessages::ListLineTooLong(int line, int longest)
{
    return tr("řádek %1 je delší než %2 bajtů, takovou cestu systém nepřijme").arg(Number(line), Number(longest));
}
QString TCliMessages::ListLineWithNul(int line) { return tr("řádek %1 obsahuje nulový bajt, který v cestě být nemůže").arg(Number(line)); }
QString TCliMessages::PrefixWithSlash(const QString& prefix)
{
    return tr("předpona %1 obsahuje znak /: předpona je část názvu souboru, ne cesta").arg(prefix);
}
QString TCliMessages::EmptyList() { return tr("Seznam souborů je prázdný."); }

QString TCliMessages::UnknownPreset(const QString& name, const QString& settingsFile)
{
    return tr("předvolba %1 není uložena v souboru %2").arg(name, settingsFile);
}

QString TCliMessages::SettingsTooLarge(const QString& settingsFile)
{
    return tr("soubor nastavení %1 je větší než 1 MB, nečte se").arg(settingsFile);
}

QString TCliMessages::UnknownLanguage(const QString& value, const QString& languages)
{
    return tr("neznámý jazyk %1 (%2)").arg(value, languages);
}

QString TCliMessages::ArgumentError(const QString& error) { return tr("velorin-batch: %1; zkuste --help").arg(error); }
QString TCliMessages::ProgramError(const QString& error) { return tr("velorin-batch: %1").arg(error); }
QString TCliMessages::RunError(const QString& error) { return tr("Chyba: %1").arg(error); }

QString TCliMessages::SeverityName(LogSeverity severity)
{
    switch (severity) {
    case Warning: return tr("Varování");
    case Error: return tr("Chyba");
    default: return tr("Info");
    }
}

QString TCliMessages::Progress(const QString& bar, int done, int total, const QString& left)
{
    return tr("[%1] %2/%3  zbývá %4").arg(bar, Number(done), Number(total), left);
}

QString TCliMessages::SummaryDone(int done, int total) { return tr("Hotovo: %1 z %2 souborů; ").arg(Number(done), Number(total)); }

QString TCliMessages::SummaryStopped(int done, int total)
{
    return tr("Přerušeno: %1 z %2 souborů; ").arg(Number(done), Number(total));
}

QString TCliMessages::SummaryResize(int resized, int copied, int unchanged, int failed)
{
    return tr("zmenšeno: %1, zkopírováno: %2, beze změny: %3, s chybou: %4")
        .arg(Number(resized), Number(copied), Number(unchanged), Number(failed));
}

QString TCliMessages::SummaryTest(int toResize, int fitting, int failed)
{
    return tr("ke zmenšení: %1, vejde se: %2, s chybou: %3").arg(Number(toResize), Number(fitting), Number(failed));
}

}  // namespace velorin
