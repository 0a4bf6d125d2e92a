#include "app/AppMessages.h"

#include <QLocale>

#include "batch/log/BatchMessages.h"

namespace velorin {

QString TMainWindowTexts::SourceFolder() { return tr("Nastavení adresáře (zdroj)"); }
QString TMainWindowTexts::DestinationFolder() { return tr("Nastavení adresáře (cíl)"); }
QString TMainWindowTexts::SizeGroup() { return tr("Nastavení rozměrů, kvality a metody převzorkování"); }
QString TMainWindowTexts::Width() { return tr("Šířka"); }
QString TMainWindowTexts::Height() { return tr("Výška"); }
QString TMainWindowTexts::Quality() { return tr("Komprese"); }
QString TMainWindowTexts::Method() { return tr("Metoda"); }
QString TMainWindowTexts::QuickSize() { return tr("Rychlá volba"); }
QString TMainWindowTexts::StripExif() { return tr("Odstranit EXIF data"); }
QString TMainWindowTexts::StripIptc() { return tr("Odstranit IPTC data"); }
QString TMainWindowTexts::Crop() { return tr("Oříznout obraz"); }
QString TMainWindowTexts::Dpi72() { return tr("Rozlišení 72 DPI"); }
QString TMainWindowTexts::NamingGroup() { return tr("Jméno souborů"); }
QString TMainWindowTexts::KeepNames() { return tr("Ponechat původní (je-li zdroj a cíl stejný dojde k přepsání souborů)"); }
QString TMainWindowTexts::PrefixNames() { return tr("Uložit soubory s jiným názvem (k názvu bude přidán obsah pole)"); }
QString TMainWindowTexts::ProcessLog() { return tr("Výpis procesu"); }
QString TMainWindowTexts::HelpButton() { return tr("Návod"); }
QString TMainWindowTexts::AboutButton() { return tr("O programu"); }
// The run buttons' captions are the engine's: it sets them and reads them back to tell which run is going.
QString TMainWindowTexts::TestButton() { return TBatchMessages::TestCaption(); }
QString TMainWindowTexts::StartButton() { return TBatchMessages::StartCaption(); }
QString TMainWindowTexts::QuitButton() { return tr("Konec"); }
QString TMainWindowTexts::ResizeAction() { return tr("Zmenšit obrázek"); }
QString TMainWindowTexts::SaveAsAction() { return tr("Uložit obrázek jako"); }
QString TMainWindowTexts::CopyAction() { return tr("Zkopírovat do schránky"); }
QString TMainWindowTexts::DeleteAction() { return tr("Odstranit"); }
QString TMainWindowTexts::PrintAction() { return tr("Tisk"); }
QString TMainWindowTexts::SaveLogAction() { return tr("Uložit výpis do souboru"); }
QString TMainWindowTexts::OpenDestinationAction() { return tr("Otevřít cílovou složku"); }
QString TMainWindowTexts::DestinationNotOpened(const QString& folder) { return tr("Cílovou složku \"%1\" se nepodařilo otevřít.").arg(folder); }
QString TMainWindowTexts::RunSelectedAction() { return tr("Zpracovat vybrané"); }

QStringList TMainWindowTexts::Methods()
{
    QStringList methods;
    for (int i = 0; i < 4; ++i) methods << TBatchMessages::MethodName(i);
    return methods;
}

QString TMainWindowTexts::LogColumns() { return tr("|Čas|Událost"); }
QString TMainWindowTexts::Centimetres(const QString& length) { return tr("( %1 cm)").arg(length); }

QString TMainWindowTexts::ImageUnreadable(int number, int count)
{
    return tr("%1 z %2, soubor nelze přečíst").arg(QString::number(number), QString::number(count));
}

QString TMainWindowTexts::ImageSummary(int number, int count, int width, int height, const QString& ratio, int dpi)
{
    return tr("%1 z %2, %3x%4 bodů (%5), %6 DPI")
        .arg(QString::number(number), QString::number(count), QString::number(width), QString::number(height), ratio,
             QString::number(dpi));
}

QString TMainWindowTexts::ChooseFolder() { return tr("Vyběr existujícího adresáře ..."); }
QString TMainWindowTexts::SelectionListed() { return tr("Seznam: jen vybrané fotografie"); }
QString TMainWindowTexts::HelpCaption() { return tr("Spuštění nápovědy"); }
QString TMainWindowTexts::HelpMissing(const QString& path) { return tr("Nebyl nalezen soubor nápovědy \"%1\".").arg(path); }

QString TMainWindowTexts::ExtraOptionsButton() { return tr("Další volby…"); }
QString TMainWindowTexts::ExtraOptionsButtonCount(int inForce) { return tr("Další volby… (%1)").arg(QString::number(inForce)); }

QString TMainWindowTexts::ExtraOptionsInForce(const QStringList& inForce)
{
    if (inForce.isEmpty()) return tr("Žádná další volba není zapnutá.");
    return tr("Zapnuté další volby:") + QStringLiteral("\n• ") + inForce.join(QStringLiteral("\n• "));
}

QString TMainWindowTexts::ExtraOptionValue(const QString& label, const QString& value) { return tr("%1: %2").arg(label, value); }

QString TMainWindowTexts::ExtraOptionsTitle() { return tr("Další volby"); }
QString TMainWindowTexts::SizesSection() { return tr("Velikost a výstupy"); }
QString TMainWindowTexts::MetadataSection() { return tr("Metadata a soubory"); }
QString TMainWindowTexts::FormatSection() { return tr("Formát a kvalita"); }
QString TMainWindowTexts::NoLimit() { return tr("bez omezení"); }
QString TMainWindowTexts::LanguageLabel() { return tr("Jazyk"); }
QString TMainWindowTexts::LanguageHelp() { return tr("jazyk okna a výpisu procesu; změna platí po novém spuštění programu"); }
QString TMainWindowTexts::SystemLanguage() { return tr("podle systému"); }
QString TMainWindowTexts::OutputsPlaceholder()
{
    return tr("jeden výstup na řádek, např.\nlong-edge=2048,name={name}\nlong-edge=320,dir=nahledy");
}
QString TMainWindowTexts::SettingsNotSaved(const QString& path) { return tr("Nastavení se nepodařilo uložit do souboru \"%1\".").arg(path); }

QString TMainWindowTexts::NotInForce(int low, int high, int inForce)
{
    return tr("Zadejte celé číslo od %1 do %2. Do té doby platí %3.")
        .arg(QString::number(low), QString::number(high), QString::number(inForce));
}

QString TMainWindowTexts::PathMissing(const QString& path) { return tr("Adresář ani soubor \"%1\" neexistuje ...").arg(path); }
QString TMainWindowTexts::OverwriteCaption() { return tr("Varování"); }

QString TMainWindowTexts::ReplaceQuestion(const QString& folder, int count)
{
    return tr("V cílovém adresáři \"%1\" už jsou soubory se jmény, pod kterými se budou fotografie "
              "zapisovat, a zápis je nahradí.\r\nSouborů, které se mohou nahradit: %2.\r\n\r\nChcete pokračovat?")
        .arg(folder, QString::number(count));
}

QString TMainWindowTexts::OverwriteQuestion(const QString& folder, int count)
{
    return tr("Cílový adresář je stejný jako zdrojový \"%1\": zmenšené fotografie se zapíší přes původní "
              "a ty se tím ztratí.\r\nFotografií, které se mohou přepsat: %2.\r\n\r\nChcete pokračovat?")
        .arg(folder, QString::number(count));
}

QString TMainWindowTexts::HelpWindowTitle() { return tr("Návod"); }
QString TMainWindowTexts::CloseButton() { return tr("Zavřít"); }

QString TRunTexts::Progress(int done, int count) { return tr("%1 z %2").arg(QString::number(done), QString::number(count)); }

QString TRunTexts::ProgressTimeLeft(int done, int count, const QString& left)
{
    return tr("%1 z %2, zbývá %3").arg(QString::number(done), QString::number(count), left);
}

QString TRunTexts::Duration(int64_t seconds)
{
    const auto two = [](int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (seconds >= 3600) return QStringLiteral("%1:%2:%3").arg(QString::number(seconds / 3600), two(seconds / 60 % 60), two(seconds % 60));
    return QStringLiteral("%1:%2").arg(QString::number(seconds / 60), two(seconds % 60));
}

QString TRunTexts::Size(int64_t bytes)
{
    if (bytes < 1024 * 1024) return tr("%1 kB").arg(QString::number((bytes + 512) / 1024));
    return tr("%1 MB").arg(QLocale().toString(static_cast<double>(bytes) / (1024 * 1024), 'f', 1));
}

namespace {
QString Counted(int done, int count)
{
    return done < count ? TRunTexts::tr("Přerušeno: %1 z %2 souborů; ").arg(QString::number(done), QString::number(count))
                        : TRunTexts::tr("Hotovo: %1 z %2 souborů; ").arg(QString::number(done), QString::number(count));
}
}  // namespace

QString TRunTexts::ResizeSummary(int done, int count, int resized, int copied, int unchanged, int failed, const QString& before,
                                 const QString& after, const QString& took)
{
    return Counted(done, count) + tr("zmenšeno: %1, zkopírováno: %2, beze změny: %3, s chybou: %4; velikost před: %5, po: %6; trvalo %7")
                                      .arg(QString::number(resized), QString::number(copied), QString::number(unchanged),
                                           QString::number(failed), before, after, took);
}

QString TRunTexts::TestSummary(int done, int count, int toResize, int fitting, int failed, const QString& size, const QString& took)
{
    return Counted(done, count) + tr("ke zmenšení: %1, vejde se: %2, s chybou: %3; velikost: %4; trvalo %5")
                                      .arg(QString::number(toResize), QString::number(fitting), QString::number(failed), size, took);
}

QString TCompareTexts::Button() { return tr("Porovnat"); }
QString TCompareTexts::Title() { return tr("Porovnání"); }
QString TCompareTexts::DividerTip() { return tr("Vlevo od dělítka původní fotografie, vpravo výsledek při současném nastavení"); }
QString TCompareTexts::Working() { return tr("Počítám výsledek…"); }

QString TCompareTexts::Original(int width, int height, qint64 kB)
{
    return tr("Původní: %1x%2 bodů, %3 kB").arg(QString::number(width), QString::number(height), QString::number(kB));
}

QString TCompareTexts::Result(int width, int height, qint64 kB)
{
    return tr("Výsledek: %1x%2 bodů, %3 kB").arg(QString::number(width), QString::number(height), QString::number(kB));
}

QString TPresetTexts::Button() { return tr("Předvolby"); }
QString TPresetTexts::NoPresets() { return tr("(žádná uložená předvolba)"); }
QString TPresetTexts::SaveAction() { return tr("Uložit současné nastavení…"); }
QString TPresetTexts::DeleteMenu() { return tr("Odstranit předvolbu"); }
QString TPresetTexts::SaveTitle() { return tr("Uložit předvolbu"); }
QString TPresetTexts::NameLabel() { return tr("Název předvolby:"); }
QString TPresetTexts::BadName(const QString& name) { return tr("Název předvolby \"%1\" nelze použít.").arg(name); }

QString TPresetTexts::Replace(const QString& name)
{
    return tr("Předvolba \"%1\" již existuje.\r\nChcete ji nahradit současným nastavením?").arg(name);
}

QString TPresetTexts::DeleteQuestion(const QString& name) { return tr("Opravdu chcete odstranit předvolbu \"%1\"?").arg(name); }
QString TPresetTexts::Missing(const QString& name) { return tr("Předvolba \"%1\" už není uložena.").arg(name); }
QString TPresetTexts::Saved(const QString& name) { return tr("Nastavení bylo uloženo jako předvolba \"%1\"").arg(name); }
QString TPresetTexts::Applied(const QString& name) { return tr("Použita předvolba \"%1\"").arg(name); }
QString TPresetTexts::Deleted(const QString& name) { return tr("Předvolba \"%1\" byla odstraněna").arg(name); }

QString TSingleImageTexts::NoFileSelected() { return tr("Není vybrán žádný soubor ..."); }
QString TSingleImageTexts::ResizeTitle() { return tr("Zmenšit obrázek podle nastavených parametrů a uložit ho pod názvem ..."); }
QString TSingleImageTexts::ResizeFilter() { return tr("JPEG Bitmap (JPG) (*.jpg)"); }

QString TSingleImageTexts::NotFoundOrUnfit(const QString& path)
{
    return TBatchMessages::FileNotFound(path);
}

QString TSingleImageTexts::Unchanged(const QString& name) { return tr("Soubor \"%1\" zůstal bez změny rozměrů").arg(name); }
QString TSingleImageTexts::Copied(const QString& name) { return tr("Soubor \"%1\" byl zkopírován  bez změny rozměrů").arg(name); }
QString TSingleImageTexts::CopyFailed(const QString& name) { return tr("Chyba při kopírování souboru \"%1\"").arg(name); }

QString TSingleImageTexts::Resized(const QString& name, int width, int height)
{
    return tr("Soubor \"%1\" byl úspěšně zpracován (%2x%3)").arg(name, QString::number(width), QString::number(height));
}

QString TSingleImageTexts::ResizedBox(const QString& path, int width, int height)
{
    return tr("Soubor \"%1\" byl úpěšně zpracován (%2x%3).").arg(path, QString::number(width), QString::number(height));
}

QString TSingleImageTexts::ResizeFailed(const QString& path) { return TBatchMessages::FileDamaged(path); }
QString TSingleImageTexts::ExifNotAsBuilt(const QString& name, TExifSaveOutcome outcome)
{
    return TBatchMessages::FileExifNotAsBuilt(name, outcome);
}
QString TSingleImageTexts::SaveAsTitle() { return tr("Uložit obrázek jako"); }

QString TSingleImageTexts::SaveAsFilters()
{
    return tr("JPEG Bitmap (*.jpg *.jpeg *.jpe *.jif);;Portable Network Graphics (*.png);;"
              "TIFF Bitmap (*.tif *.tiff);;Windows Bitmap (*.bmp *.dib);;"
              "Portable Pixmap, GrayMap, BitMap (*.ppm *.pgm *.pbm *.pxm);;WebP Image (*.webp);;"
              "AV1 Image File (*.avif)");
}

QString TSingleImageTexts::DeleteCaption() { return tr("Varování"); }
QString TSingleImageTexts::DeleteQuestion(const QString& name) { return tr("Opravdu chcete obrázek  %1  odstranit?").arg(name); }
QString TSingleImageTexts::GoesToTrash() { return tr("Obrázek se přesune do koše."); }
QString TSingleImageTexts::GoesForGood() { return tr("Koš není k dispozici: obrázek se smaže natrvalo."); }
QString TSingleImageTexts::DeleteFailedCaption() { return tr("Upozornění"); }
QString TSingleImageTexts::DeleteFailed(const QString& name) { return tr("Soubor :  %1  se nepodařilo odstranit.").arg(name); }
QString TSingleImageTexts::Deleted(const QString& path) { return tr("Soubor \"%1\" byl odstraněn").arg(path); }
QString TSingleImageTexts::MovedToTrash(const QString& path) { return tr("Soubor \"%1\" byl přesunut do koše").arg(path); }

QString TSingleImageTexts::SavedAs(const QString& name, const QString& path)
{
    return tr("Obrázek \"%1\" byl uložen jako \"%2\"").arg(name, path);
}

QString TSingleImageTexts::SaveAsFailed(const QString& name, const QString& path)
{
    return tr("Obrázek \"%1\" se nepodařilo uložit jako \"%2\"").arg(name, path);
}

QString TLogTexts::Title() { return TBatchMessages::LogTitle(); }
QString TLogTexts::Overwrite(const QString& path) { return tr("Soubor %1 již existuje.\r\nChcete jej přepsat?").arg(path); }
QString TLogTexts::PrintFailed() { return tr("Printing failed: the printer cannot be opened."); }
QString TLogTexts::Saved(const QString& path) { return tr("Výpis procesu byl uložen do souboru \"%1\"").arg(path); }
QString TLogTexts::Printed(const QString& printer) { return tr("Výpis procesu byl odeslán na tiskárnu \"%1\"").arg(printer); }
QString TLogTexts::PrintedToFile(const QString& path) { return tr("Výpis procesu byl vytištěn do souboru \"%1\"").arg(path); }

QString THistoryTexts::Ok() { return tr("Ok"); }
QString THistoryTexts::Cancel() { return tr("Storno"); }
QString THistoryTexts::SourceTitle() { return tr("Historie adresářů (zdroj)"); }
QString THistoryTexts::DestinationTitle() { return tr("Historie adresářů (cíl)"); }
QString THistoryTexts::NoItemSelected() { return tr("Není vybraná žádná položka ..."); }
QString THistoryTexts::FolderMissing(const QString& folder) { return tr("Vybraný adresář \"%1\" neexistuje ...").arg(folder); }

QString TProgramTexts::AboutCaption() { return tr("O programu"); }

QString TProgramTexts::About(const QString& program, const QString& version, const QString& buildDate, const QString& user)
{
    return tr("Název programu : %1\r\n"
              "Verze programu :  %2\r\n"
              "Sestavení :  %3\r\n"
              "\r\n"
              "Hromadné zmenšování fotografií JPEG\r\n"
              "se zachováním EXIF, IPTC, XMP a ICC.\r\n"
              "\r\n"
              "Knihovny: libjpeg-turbo, lcms2, zlib, Qt\r\n"
              "Tiskový profil CMYK: Coated FOGRA39\r\n"
              "(z volně šiřitelných charakterizačních dat)\r\n"
              "\r\n"
              "Uživatel: %4\r\n"
              "\r\n"
              "_______________________________       ")
        .arg(program, version, buildDate, user);
}

QString TProgramTexts::UnknownError() { return tr("Neznámá chyba"); }

}  // namespace velorin
