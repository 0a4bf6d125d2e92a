<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="cs">
<context>
    <name>Compare</name>
    <message>
        <source>Porovnat</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Porovnání</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Vlevo od dělítka původní fotografie, vpravo výsledek při současném nastavení</source>
        <translation>Left of the divider the original photo, right of it the result at the current settings</translation>
    </message>
    <message>
        <source>Počítám výsledek…</source>
        <translation>Working out the result…</translation>
    </message>
    <message>
        <source>Původní: %1x%2 bodů, %3 kB</source>
        <translation>Original: %1x%2 pixels, %3 kB</translation>
    </message>
    <message>
        <source>Výsledek: %1x%2 bodů, %3 kB</source>
        <translation>Result: %1x%2 pixels, %3 kB</translation>
    </message>
</context>
<context>
    <name>FolderHistory</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Storno</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Historie adresářů (zdroj)</source>
        <translation>Recent source folders</translation>
    </message>
    <message>
        <source>Historie adresářů (cíl)</source>
        <translation>Recent destination folders</translation>
    </message>
    <message>
        <source>Není vybraná žádná položka ...</source>
        <translation>No item is selected.</translation>
    </message>
    <message>
        <source>Vybraný adresář &quot;%1&quot; neexistuje ...</source>
        <translation>The selected folder &quot;%1&quot; does not exist.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Nastavení adresáře (zdroj)</source>
        <translation>Source folder</translation>
    </message>
    <message>
        <source>Nastavení adresáře (cíl)</source>
        <translation>Destination folder</translation>
    </message>
    <message>
        <source>Nastavení rozměrů, kvality a metody převzorkování</source>
        <translation>Size, quality and resampling</translation>
    </message>
    <message>
        <source>Šířka</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Výška</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Komprese</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Metoda</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Rychlá volba</source>
        <translation>Quick size</translation>
    </message>
    <message>
        <source>Odstranit EXIF data</source>
        <translation>Remove EXIF data</translation>
    </message>
    <message>
        <source>Odstranit IPTC data</source>
        <translation>Remove IPTC data</translation>
    </message>
    <message>
        <source>Oříznout obraz</source>
        <translation>Crop to fit</translation>
    </message>
    <message>
        <source>Rozlišení 72 DPI</source>
        <translation>Set 72 DPI</translation>
    </message>
    <message>
        <source>Jméno souborů</source>
        <translation>File names</translation>
    </message>
    <message>
        <source>Ponechat původní (je-li zdroj a cíl stejný dojde k přepsání souborů)</source>
        <translation>Keep original names (overwrites files if both folders are the same)</translation>
    </message>
    <message>
        <source>Uložit soubory s jiným názvem (k názvu bude přidán obsah pole)</source>
        <translation>Save with new names (the text in the box is added to each name)</translation>
    </message>
    <message>
        <source>Výpis procesu</source>
        <translation>Process log</translation>
    </message>
    <message>
        <source>Návod</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>O programu</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Konec</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Zmenšit obrázek</source>
        <translation>Resize image</translation>
    </message>
    <message>
        <source>Uložit obrázek jako</source>
        <translation>Save image as…</translation>
    </message>
    <message>
        <source>Zkopírovat do schránky</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>Odstranit</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Tisk</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Uložit výpis do souboru</source>
        <translation>Save log to file…</translation>
    </message>
    <message>
        <source>|Čas|Událost</source>
        <translation>|Time|Event</translation>
    </message>
    <message>
        <source>( %1 cm)</source>
        <translation>( %1 cm)</translation>
    </message>
    <message>
        <source>%1 z %2, %3x%4 bodů (%5), %6 DPI</source>
        <translation>%1 of %2, %3x%4 pixels (%5), %6 DPI</translation>
    </message>
    <message>
        <source>Vyběr existujícího adresáře ...</source>
        <translation>Choose an existing folder</translation>
    </message>
    <message>
        <source>Seznam: jen vybrané fotografie</source>
        <translation>List: selected photos only</translation>
    </message>
    <message>
        <source>Spuštění nápovědy</source>
        <translation>Opening the help</translation>
    </message>
    <message>
        <source>Nebyl nalezen soubor nápovědy &quot;%1&quot;.</source>
        <translation>The help file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Další volby…</source>
        <translation>More options…</translation>
    </message>
    <message>
        <source>Další volby</source>
        <translation>More options</translation>
    </message>
    <message>
        <source>bez omezení</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source>Jazyk</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>jazyk okna a výpisu procesu; změna platí po novém spuštění programu</source>
        <translation>language of the window and the process log; a change takes effect when the program is started again</translation>
    </message>
    <message>
        <source>podle systému</source>
        <translation>System language</translation>
    </message>
    <message>
        <source>Nastavení se nepodařilo uložit do souboru &quot;%1&quot;.</source>
        <translation>The settings could not be saved to the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Zadejte celé číslo od %1 do %2. Do té doby platí %3.</source>
        <translation>Enter a whole number from %1 to %2. Until then, %3 applies.</translation>
    </message>
    <message>
        <source>Adresář ani soubor &quot;%1&quot; neexistuje ...</source>
        <translation>There is no folder or file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Varování</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Cílový adresář je stejný jako zdrojový &quot;%1&quot;: zmenšené fotografie se zapíší přes původní a ty se tím ztratí.<byte value="xd"/>
Fotografií, které se mohou přepsat: %2.<byte value="xd"/>
<byte value="xd"/>
Chcete pokračovat?</source>
        <translation>The destination folder is the same as the source &quot;%1&quot;: the resized photos will replace the originals, which will be lost.<byte value="xd"/>
Photos that may be replaced: %2.<byte value="xd"/>
<byte value="xd"/>
Do you want to continue?</translation>
    </message>
    <message>
        <source>Zavřít</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Otevřít cílovou složku</source>
        <translation>Open the destination folder</translation>
    </message>
    <message>
        <source>Cílovou složku &quot;%1&quot; se nepodařilo otevřít.</source>
        <translation>The destination folder &quot;%1&quot; could not be opened.</translation>
    </message>
    <message>
        <source>Zpracovat vybrané</source>
        <translation>Process selected</translation>
    </message>
    <message>
        <source>Další volby… (%1)</source>
        <translation>Options… (%1)</translation>
    </message>
    <message>
        <source>Žádná další volba není zapnutá.</source>
        <translation>No further option is on.</translation>
    </message>
    <message>
        <source>Zapnuté další volby:</source>
        <translation>Further options on:</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>jeden výstup na řádek, např.
long-edge=2048,name={name}
long-edge=320,dir=nahledy</source>
        <translation>one output a line, e.g.
long-edge=2048,name={name}
long-edge=320,dir=thumbnails</translation>
    </message>
    <message>
        <source>V cílovém adresáři &quot;%1&quot; už jsou soubory se jmény, pod kterými se budou fotografie zapisovat, a zápis je nahradí.<byte value="xd"/>
Souborů, které se mohou nahradit: %2.<byte value="xd"/>
<byte value="xd"/>
Chcete pokračovat?</source>
        <translation>The destination folder &quot;%1&quot; already holds files with the names the photos will be written under, and writing will replace them.<byte value="xd"/>
Files that may be replaced: %2.<byte value="xd"/>
<byte value="xd"/>
Do you want to continue?</translation>
    </message>
    <message>
        <source>Velikost a výstupy</source>
        <translation>Size and outputs</translation>
    </message>
    <message>
        <source>Metadata a soubory</source>
        <translation>Metadata and files</translation>
    </message>
    <message>
        <source>Formát a kvalita</source>
        <translation>Format and quality</translation>
    </message>
    <message>
        <source>%1 z %2, soubor nelze přečíst</source>
        <translation>%1 of %2, the file cannot be read</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>Předvolby</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>(žádná uložená předvolba)</source>
        <translation>(no saved presets)</translation>
    </message>
    <message>
        <source>Uložit současné nastavení…</source>
        <translation>Save current settings…</translation>
    </message>
    <message>
        <source>Odstranit předvolbu</source>
        <translation>Delete preset</translation>
    </message>
    <message>
        <source>Uložit předvolbu</source>
        <translation>Save preset</translation>
    </message>
    <message>
        <source>Název předvolby:</source>
        <translation>Preset name:</translation>
    </message>
    <message>
        <source>Název předvolby &quot;%1&quot; nelze použít.</source>
        <translation>The preset name &quot;%1&quot; cannot be used.</translation>
    </message>
    <message>
        <source>Předvolba &quot;%1&quot; již existuje.<byte value="xd"/>
Chcete ji nahradit současným nastavením?</source>
        <translation>The preset &quot;%1&quot; already exists.<byte value="xd"/>
Do you want to replace it with the current settings?</translation>
    </message>
    <message>
        <source>Opravdu chcete odstranit předvolbu &quot;%1&quot;?</source>
        <translation>Do you really want to delete the preset &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Předvolba &quot;%1&quot; už není uložena.</source>
        <translation>The preset &quot;%1&quot; is no longer saved.</translation>
    </message>
    <message>
        <source>Nastavení bylo uloženo jako předvolba &quot;%1&quot;</source>
        <translation>Settings saved as preset &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Použita předvolba &quot;%1&quot;</source>
        <translation>Preset &quot;%1&quot; applied</translation>
    </message>
    <message>
        <source>Předvolba &quot;%1&quot; byla odstraněna</source>
        <translation>Preset &quot;%1&quot; deleted</translation>
    </message>
</context>
<context>
    <name>ProcessLog</name>
    <message>
        <source>Soubor %1 již existuje.<byte value="xd"/>
Chcete jej přepsat?</source>
        <translation>The file %1 already exists.<byte value="xd"/>
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Printing failed: the printer cannot be opened.</source>
        <translation>Printing failed: the printer cannot be opened.</translation>
    </message>
    <message>
        <source>Výpis procesu byl uložen do souboru &quot;%1&quot;</source>
        <translation>Process log saved to the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Výpis procesu byl odeslán na tiskárnu &quot;%1&quot;</source>
        <translation>Process log sent to the printer &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Výpis procesu byl vytištěn do souboru &quot;%1&quot;</source>
        <translation>Process log printed to the file &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>O programu</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Název programu : %1<byte value="xd"/>
Verze programu :  %2<byte value="xd"/>
Sestavení :  %3<byte value="xd"/>
<byte value="xd"/>
Hromadné zmenšování fotografií JPEG<byte value="xd"/>
se zachováním EXIF, IPTC, XMP a ICC.<byte value="xd"/>
<byte value="xd"/>
Knihovny: libjpeg-turbo, lcms2, zlib, Qt<byte value="xd"/>
Tiskový profil CMYK: Coated FOGRA39<byte value="xd"/>
(z volně šiřitelných charakterizačních dat)<byte value="xd"/>
<byte value="xd"/>
Uživatel: %4<byte value="xd"/>
<byte value="xd"/>
_______________________________       </source>
        <translation>Program name: %1<byte value="xd"/>
Version: %2<byte value="xd"/>
Built: %3<byte value="xd"/>
<byte value="xd"/>
Batch resizing of JPEG photos<byte value="xd"/>
keeping EXIF, IPTC, XMP and ICC.<byte value="xd"/>
<byte value="xd"/>
Libraries: libjpeg-turbo, lcms2, zlib, Qt<byte value="xd"/>
CMYK print profile: Coated FOGRA39<byte value="xd"/>
(from freely distributable characterization data)<byte value="xd"/>
<byte value="xd"/>
User: %4<byte value="xd"/>
<byte value="xd"/>
_______________________________       </translation>
    </message>
    <message>
        <source>Neznámá chyba</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>Run</name>
    <message>
        <source>%1 z %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>%1 z %2, zbývá %3</source>
        <translation>%1 of %2, %3 left</translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>Přerušeno: %1 z %2 souborů; </source>
        <translation>Stopped: %1 of %2 files; </translation>
    </message>
    <message>
        <source>Hotovo: %1 z %2 souborů; </source>
        <translation>Done: %1 of %2 files; </translation>
    </message>
    <message>
        <source>zmenšeno: %1, zkopírováno: %2, beze změny: %3, s chybou: %4; velikost před: %5, po: %6; trvalo %7</source>
        <translation>resized: %1, copied: %2, unchanged: %3, failed: %4; size before: %5, after: %6; took %7</translation>
    </message>
    <message>
        <source>ke zmenšení: %1, vejde se: %2, s chybou: %3; velikost: %4; trvalo %5</source>
        <translation>to resize: %1, fitting: %2, failed: %3; size: %4; took %5</translation>
    </message>
</context>
<context>
    <name>SingleImage</name>
    <message>
        <source>Není vybrán žádný soubor ...</source>
        <translation>No file is selected.</translation>
    </message>
    <message>
        <source>Zmenšit obrázek podle nastavených parametrů a uložit ho pod názvem ...</source>
        <translation>Resize the image with the current settings and save it as</translation>
    </message>
    <message>
        <source>JPEG Bitmap (JPG) (*.jpg)</source>
        <translation>JPEG image (*.jpg)</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; zůstal bez změny rozměrů</source>
        <translation>File &quot;%1&quot; kept its size</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl zkopírován  bez změny rozměrů</source>
        <translation>File &quot;%1&quot; was copied without resizing</translation>
    </message>
    <message>
        <source>Chyba při kopírování souboru &quot;%1&quot;</source>
        <translation>Error copying file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl úspěšně zpracován (%2x%3)</source>
        <translation>File &quot;%1&quot; was processed successfully (%2x%3)</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl úpěšně zpracován (%2x%3).</source>
        <translation>File &quot;%1&quot; was processed successfully (%2x%3).</translation>
    </message>
    <message>
        <source>Uložit obrázek jako</source>
        <translation>Save image as</translation>
    </message>
    <message>
        <source>Varování</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Opravdu chcete obrázek  %1  odstranit?</source>
        <translation>Do you really want to delete the image %1?</translation>
    </message>
    <message>
        <source>Obrázek se přesune do koše.</source>
        <translation>The image will be moved to the trash.</translation>
    </message>
    <message>
        <source>Koš není k dispozici: obrázek se smaže natrvalo.</source>
        <translation>There is no trash: the image will be deleted permanently.</translation>
    </message>
    <message>
        <source>Upozornění</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Soubor :  %1  se nepodařilo odstranit.</source>
        <translation>The file %1 could not be deleted.</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl odstraněn</source>
        <translation>File &quot;%1&quot; was deleted</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl přesunut do koše</source>
        <translation>File &quot;%1&quot; was moved to the trash</translation>
    </message>
    <message>
        <source>Obrázek &quot;%1&quot; byl uložen jako &quot;%2&quot;</source>
        <translation>Image &quot;%1&quot; was saved as &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Obrázek &quot;%1&quot; se nepodařilo uložit jako &quot;%2&quot;</source>
        <translation>Image &quot;%1&quot; could not be saved as &quot;%2&quot;</translation>
    </message>
    <message>
        <source>JPEG Bitmap (*.jpg *.jpeg *.jpe *.jif);;Portable Network Graphics (*.png);;TIFF Bitmap (*.tif *.tiff);;Windows Bitmap (*.bmp *.dib);;Portable Pixmap, GrayMap, BitMap (*.ppm *.pgm *.pbm *.pxm);;WebP Image (*.webp);;AV1 Image File (*.avif)</source>
        <translation>JPEG image (*.jpg *.jpeg *.jpe *.jif);;PNG image (*.png);;TIFF image (*.tif *.tiff);;Windows bitmap (*.bmp *.dib);;Portable pixmap, graymap, bitmap (*.ppm *.pgm *.pbm *.pxm);;WebP image (*.webp);;AVIF image (*.avif)</translation>
    </message>
</context>
<context>
    <name>TBatchMessages</name>
    <message>
        <source>Rychle</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>Bilineárně</source>
        <translation>Bilinear</translation>
    </message>
    <message>
        <source>Bikubicky</source>
        <translation>Bicubic</translation>
    </message>
    <message>
        <source>Lanczos3</source>
        <translation>Lanczos3</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Zahájen proces zmenšení obrázků</source>
        <translation>Resizing started</translation>
    </message>
    <message>
        <source>Vybraná volba Odstranit EXIF data</source>
        <translation>Option chosen: Remove EXIF data</translation>
    </message>
    <message>
        <source>Vybraná volba Odstranit IPTC data</source>
        <translation>Option chosen: Remove IPTC data</translation>
    </message>
    <message>
        <source>Vybraná volba oříznutí obrazu</source>
        <translation>Option chosen: Crop to fit</translation>
    </message>
    <message>
        <source>Metoda vyhlazování (resamplink) - %1</source>
        <translation>Resampling method - %1</translation>
    </message>
    <message>
        <source>Komprese souboru JPG - %1</source>
        <translation>JPEG quality - %1</translation>
    </message>
    <message>
        <source>Vybraná volba nastavení rozlišení na 72 DPI</source>
        <translation>Option chosen: Set resolution to 72 DPI</translation>
    </message>
    <message>
        <source>Přerušen proces zmenšení obrázků</source>
        <translation>Resizing stopped</translation>
    </message>
    <message>
        <source>Proces zmenšení obrázků ukončen</source>
        <translation>Resizing finished</translation>
    </message>
    <message>
        <source>Proces zmenšení obrázků ukončen. Celkem bylo otestováno %1 souborů.<byte value="xd"/>
Chcete adresář s těmito zpracovanými soubory napojit na seznam k prohlížení?</source>
        <translation>Resizing finished. %1 files were processed in all.<byte value="xd"/>
Do you want to show the folder with these files in the list?</translation>
    </message>
    <message>
        <source>Zahájen proces testování obrázků</source>
        <translation>Test started</translation>
    </message>
    <message>
        <source>Přerušen proces testování obrázků</source>
        <translation>Test stopped</translation>
    </message>
    <message>
        <source>Proces testování obrázků ukončen</source>
        <translation>Test finished</translation>
    </message>
    <message>
        <source>Zdrojový adresář neobsahuje žádný soubor.</source>
        <translation>The source folder contains no files.</translation>
    </message>
    <message>
        <source>Není zadán zdrojový adresář.</source>
        <translation>No source folder is given.</translation>
    </message>
    <message>
        <source>Zadaný cílový adresář neexistuje.</source>
        <translation>The destination folder does not exist.</translation>
    </message>
    <message>
        <source>Předpona nesmí obsahovat znak „/“: je částí názvu souboru, ne cestou do jiné složky.</source>
        <translation>The prefix must not contain “/”: it is part of a file name, not a path to another folder.</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; je příliš velký: potřeboval by %2 MB paměti, běh smí použít %3 MB</source>
        <translation>File &quot;%1&quot; is too large: it would need %2 MB of memory, the run may use %3 MB</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; (%2) má stejný název jako dříve uvedený soubor &quot;%3&quot;, cílový soubor se nepřepíše</source>
        <translation>File &quot;%1&quot; (%2) has the same name as the earlier file &quot;%3&quot;; the target file is not overwritten</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; nebyl nalezen nebo je nevhodného formátu</source>
        <translation>File &quot;%1&quot; was not found or its format is not supported</translation>
    </message>
    <message>
        <source>Chyba při zpracování souboru &quot;%1&quot;</source>
        <translation>Error processing file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; je poškozený nebo neúplný: chybějící část obrázku je doplněna šedou</source>
        <translation>File &quot;%1&quot; is damaged or incomplete: the missing part of the picture is filled with grey</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;, zůstává bez změny rozměrů (zdroj i cíl jsou totožné)</source>
        <translation>File &quot;%1&quot; keeps its size (source and target are the same file)</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl zkopírován bez změny rozměrů</source>
        <translation>File &quot;%1&quot; was copied without resizing</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; se nepodařilo zkopírovat</source>
        <translation>File &quot;%1&quot; could not be copied</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl zkopírován bez změny rozměrů, údaje o poloze (GPS) byly odstraněny</source>
        <translation>File &quot;%1&quot; was copied without resizing; its location (GPS) was removed</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl zkopírován bez změny rozměrů, metadata byla odstraněna</source>
        <translation>File &quot;%1&quot; was copied without resizing; its metadata was removed</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; má neobvyklou stavbu JPEG, metadata z něj nelze bezpečně odstranit; nebyl zkopírován</source>
        <translation>File &quot;%1&quot; has an unusual JPEG structure, so its metadata cannot be removed safely; it was not copied</translation>
    </message>
    <message>
        <source>Souboru &quot;%1&quot; se nepodařilo nastavit datum zdrojového souboru</source>
        <translation>File &quot;%1&quot; could not be given the source file&apos;s dates</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl úpěšně zpracován (%2x%3)</source>
        <translation>File &quot;%1&quot; was processed successfully (%2x%3)</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl bez změny rozměrů bezeztrátově otočen podle EXIF (%2x%3)</source>
        <translation>File &quot;%1&quot; was rotated losslessly by its EXIF orientation, without resizing (%2x%3)</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; se vejde do zadaných rozměrů, ale je větší než %4 kB: otočen podle EXIF a uložen znovu (%2x%3)</source>
        <translation>File &quot;%1&quot; fits the given size but is larger than %4 kB: rotated by its EXIF orientation and saved again (%2x%3)</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; nešel otočit bezeztrátově, byl otočen podle EXIF a znovu uložen bez změny rozměrů (%2x%3)</source>
        <translation>File &quot;%1&quot; could not be rotated losslessly; it was rotated by its EXIF orientation and saved again without resizing (%2x%3)</translation>
    </message>
    <message>
        <source>Chyba při ukládání souboru &quot;%1&quot;</source>
        <translation>Error saving file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: data EXIF by s náhledem přesáhla 64 kB, náhled EXIF nebyl zapsán</source>
        <translation>File &quot;%1&quot;: the EXIF data with its thumbnail would exceed 64 kB; the EXIF thumbnail was not written</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: upravená data EXIF by přesáhla 64 kB, zapsána jsou data EXIF zdroje beze změny</source>
        <translation>File &quot;%1&quot;: the updated EXIF data would exceed 64 kB; the source&apos;s EXIF data was written unchanged</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: upravená data EXIF by přesáhla 64 kB, poznámka výrobce (MakerNote) nebyla zapsána</source>
        <translation>File &quot;%1&quot;: the updated EXIF data would exceed 64 kB; the maker note (MakerNote) was not written</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: upravená data EXIF by přesáhla 64 kB, data EXIF nebyla zapsána</source>
        <translation>File &quot;%1&quot;: the updated EXIF data would exceed 64 kB; no EXIF data was written</translation>
    </message>
    <message>
        <source>Chyba při ukládání souboru &quot;%1&quot;: složku &quot;%2&quot; v cíli nelze vytvořit</source>
        <translation>Error saving file &quot;%1&quot;: the folder &quot;%2&quot; cannot be created in the destination</translation>
    </message>
    <message>
        <source>, kvalita %1, náhled EXIF vynechán kvůli velikosti</source>
        <translation>, quality %1, EXIF thumbnail left out to save space</translation>
    </message>
    <message>
        <source>, kvalita %1</source>
        <translation>, quality %1</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; se vejde do zadaných rozměrů, ale je větší než %4 kB: uložen znovu (%2x%3)</source>
        <translation>File &quot;%1&quot; fits the given size but is larger than %4 kB: saved again (%2x%3)</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; má i při kvalitě %2 velikost %3 kB, víc než povolených %4 kB</source>
        <translation>File &quot;%1&quot; at quality %2 is still %3 kB, more than the allowed %4 kB</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; má velikost %2 kB, víc než povolených %3 kB (kvalitu lze snížit jen u JPEG, WebP a AVIF)</source>
        <translation>File &quot;%1&quot; is %2 kB, more than the allowed %3 kB (quality can be lowered only for JPEG, WebP and AVIF)</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; má menší rozměry než jsou zadané, %2x%3 bodů (%4), %5 DPI</source>
        <translation>File &quot;%1&quot; is smaller than the given size, %2x%3 pixels (%4), %5 DPI</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude oříznutý, nové rozměry: %2x%3 bodů (%4), %5 DPI</source>
        <translation>File &quot;%1&quot; will be cropped, new size: %2x%3 pixels (%4), %5 DPI</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude zmenšený, nové rozměry: %2x%3 bodů (%4), %5 DPI</source>
        <translation>File &quot;%1&quot; will be resized, new size: %2x%3 pixels (%4), %5 DPI</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude otočen podle EXIF bez změny rozměrů: %2x%3 bodů (%4), %5 DPI</source>
        <translation>File &quot;%1&quot; will be rotated by its EXIF orientation without resizing: %2x%3 pixels (%4), %5 DPI</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude zkopírován bez změny rozměrů, metadata budou odstraněna</source>
        <translation>File &quot;%1&quot; will be copied without resizing; its metadata will be removed</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude zkopírován bez změny rozměrů, údaje o poloze (GPS) budou odstraněny</source>
        <translation>File &quot;%1&quot; will be copied without resizing; its location (GPS) will be removed</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; je větší než %2 kB, bude uložen znovu</source>
        <translation>File &quot;%1&quot; is larger than %2 kB and will be saved again</translation>
    </message>
    <message>
        <source>Výpis procesu</source>
        <translation>Process log</translation>
    </message>
    <message>
        <source>Uživatel: %1</source>
        <translation>User: %1</translation>
    </message>
    <message>
        <source>Datum a čas: %1</source>
        <translation>Date and time: %1</translation>
    </message>
    <message>
        <source>Chyba!!!  </source>
        <translation>Error!!!  </translation>
    </message>
    <message>
        <source>Počet chyb:  %1</source>
        <translation>Errors:  %1</translation>
    </message>
    <message>
        <source>nenalezeno</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Unable to write to %1</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; by se uložil přes zdrojový soubor &quot;%2&quot;, zdrojový soubor se nepřepíše</source>
        <translation>File &quot;%1&quot; would be saved over the source file &quot;%2&quot;; the source file is not overwritten</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; se nepodařilo přečíst</source>
        <translation>File &quot;%1&quot; could not be read</translation>
    </message>
    <message>
        <source>Složku &quot;%1&quot; se nepodařilo přečíst, soubory v ní nebyly zpracovány</source>
        <translation>Folder &quot;%1&quot; could not be read; its files were not processed</translation>
    </message>
    <message>
        <source>Chyba při ukládání souboru &quot;%1&quot;: složka &quot;%2&quot; v cíli je odkaz na jinou složku, do něj se nezapisuje</source>
        <translation>Error saving file &quot;%1&quot;: folder &quot;%2&quot; in the target is a link to another folder, which is not written into</translation>
    </message>
    <message>
        <source>Hodnota %1 u %2 v nastavení je mimo rozsah %3 až %4, použije se %5</source>
        <translation>Value %1 of %2 in the settings is outside the range %3 to %4; %5 is used</translation>
    </message>
    <message>
        <source>žádná</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Hodnotu %1 u %2 v nastavení nelze použít, použije se %3</source>
        <translation>Value %1 of %2 in the settings cannot be used; %3 is used</translation>
    </message>
    <message>
        <source> jako &quot;%1&quot;</source>
        <translation> as &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl přeskočen, cíl &quot;%2&quot; už existuje</source>
        <translation>File &quot;%1&quot; was skipped: the target &quot;%2&quot; already exists</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude přeskočen, cíl &quot;%2&quot; už existuje</source>
        <translation>File &quot;%1&quot; will be skipped: the target &quot;%2&quot; already exists</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude uložen znovu ve formátu %2</source>
        <translation>File &quot;%1&quot; will be saved again as %2</translation>
    </message>
    <message>
        <source>Šablona jména nedává pro soubor &quot;%1&quot; platné jméno</source>
        <translation>The name template gives no valid name for file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Pro soubor &quot;%1&quot; nezbylo volné jméno cíle</source>
        <translation>No free target name is left for file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>šablona jména &quot;%1&quot; nedává žádné jméno</source>
        <translation>name template &quot;%1&quot; gives no name</translation>
    </message>
    <message>
        <source>šablona jména &quot;%1&quot; obsahuje neznámé pole %2 (známá pole: {name} {ext} {w} {h} {n} {date} {folder})</source>
        <translation>name template &quot;%1&quot; has an unknown field %2 (known fields: {name} {ext} {w} {h} {n} {date} {folder})</translation>
    </message>
    <message>
        <source>šablona jména &quot;%1&quot; má nespárovanou složenou závorku</source>
        <translation>name template &quot;%1&quot; has an unmatched brace</translation>
    </message>
    <message>
        <source>šablona jména &quot;%1&quot; by zapisovala mimo cílový adresář</source>
        <translation>name template &quot;%1&quot; would write outside the destination folder</translation>
    </message>
    <message>
        <source>šablona jména &quot;%1&quot; by dala všem fotografiím stejné jméno (chybí {name} nebo {n})</source>
        <translation>name template &quot;%1&quot; would give every photo the same name ({name} or {n} is missing)</translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: neznámá položka &quot;%2&quot;</source>
        <translation>output &quot;%1&quot;: unknown item &quot;%2&quot;</translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: položka &quot;%2&quot; potřebuje hodnotu</source>
        <translation>output &quot;%1&quot;: item &quot;%2&quot; needs a value</translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: položka &quot;%2&quot; je zadána dvakrát</source>
        <translation>output &quot;%1&quot;: item &quot;%2&quot; is given twice</translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: velikost je zadána dvakrát (%2 a %3)</source>
        <translation>output &quot;%1&quot;: the size is given twice (%2 and %3)</translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: hodnota %2 u položky %3 musí být celé číslo od %4 do %5</source>
        <translation>output &quot;%1&quot;: value %2 of item %3 must be a whole number from %4 to %5</translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: hodnota %2 u položky %3 musí být ŠÍŘKAxVÝŠKA, strany od 1 do 65535</source>
        <translation>output &quot;%1&quot;: value %2 of item %3 must be WIDTHxHEIGHT, sides from 1 to 65535</translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: %2</source>
        <translation>output &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: formát &quot;%2&quot; nelze zapsat</source>
        <translation>output &quot;%1&quot;: format &quot;%2&quot; cannot be written</translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: podsložka &quot;%2&quot; musí ležet v cílovém adresáři</source>
        <translation>output &quot;%1&quot;: subfolder &quot;%2&quot; must lie inside the destination folder</translation>
    </message>
    <message>
        <source>výstupy %1 a %2 by zapsaly stejné soubory (stejná složka, šablona jména i formát)</source>
        <translation>outputs %1 and %2 would write the same files (same folder, name template and format)</translation>
    </message>
    <message>
        <source>volby --%1 a --%2 nelze použít zároveň</source>
        <translation>options --%1 and --%2 cannot be used together</translation>
    </message>
    <message>
        <source>hodnota %1 u volby --megapixels musí být číslo od 0,001 do 1000</source>
        <translation>value %1 of option --megapixels must be a number from 0.001 to 1000</translation>
    </message>
    <message>
        <source>barva &quot;%1&quot; musí být #rrggbb, #rgb, white, black nebo gray</source>
        <translation>colour &quot;%1&quot; must be #rrggbb, #rgb, white, black or gray</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; má obraz HDR (PQ nebo HLG): převeden na běžný obraz, jas a barvy se mohou lišit</source>
        <translation>File &quot;%1&quot; has an HDR picture (PQ or HLG): it was mapped to an ordinary picture, so brightness and colours may differ</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; obsahuje další obrázky (hloubková mapa, pomocné obrázky nebo další snímky: %2), zapíše se jen hlavní obrázek</source>
        <translation>File &quot;%1&quot; holds further pictures (depth map, auxiliary pictures or further frames: %2); only the main picture is written</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: data IPTC nelze do formátu %2 uložit, nebyla zachována</source>
        <translation>File &quot;%1&quot;: IPTC data cannot be stored in %2 and were not kept</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: položky EXIF neznámého typu nebo s hodnotou mimo data EXIF nešly přečíst a nebyly zapsány</source>
        <translation>File &quot;%1&quot;: EXIF entries of an unknown type or with a value outside the EXIF data could not be read and were not written</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: poznámka výrobce (MakerNote) by se po přesunutí nečetla jako ve zdroji, nebyla zapsána</source>
        <translation>File &quot;%1&quot;: the maker note (MakerNote) would not read as in the source once moved, so it was not written</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: další výstup by se zapsal do téhož souboru &quot;%2&quot; jako dřívější, nezapíše se</source>
        <translation>File &quot;%1&quot;: a further output would be written to the same file &quot;%2&quot; as an earlier one and is not written</translation>
    </message>
    <message>
        <source>Chyba při zpracování souboru &quot;%1&quot;: soubor je prázdný</source>
        <translation>Error processing file &quot;%1&quot;: the file is empty</translation>
    </message>
    <message>
        <source>Chyba při zpracování souboru &quot;%1&quot;: není %2, jak uvádí jeho přípona, ale %3</source>
        <translation>Error processing file &quot;%1&quot;: it is not %2, as its extension says, but %3</translation>
    </message>
    <message>
        <source>Chyba při zpracování souboru &quot;%1&quot;: soubor je neúplný, končí dřív, než uvádí jeho obsah</source>
        <translation>Error processing file &quot;%1&quot;: the file is cut short, it ends before its contents say</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: komentář JPEG nelze do formátu %2 uložit, nebyl zachován</source>
        <translation>File &quot;%1&quot;: the JPEG comment cannot be stored in %2 and was not kept</translation>
    </message>
</context>
<context>
    <name>TCliMessages</name>
    <message>
        <source>Použití: velorin-batch [volby] [--] ZDROJ [CÍL]
   nebo: velorin-batch [volby] --files-from SEZNAM [--] [CÍL]
</source>
        <translation>Usage: velorin-batch [options] [--] SOURCE [DESTINATION]
   or: velorin-batch [options] --files-from LIST [--] [DESTINATION]
</translation>
    </message>
    <message>
        <source>Zmenší všechny fotografie (JPEG, HEIC, HEIF, AVIF, WebP) ze složky ZDROJ tak, aby se vešly
do zadaného obdélníku, a zapíše je do složky CÍL; fotografie JPEG, které se už vejdou,
zkopíruje beze změny, ostatní zapíše jako JPEG (nebo podle --format). Každý krok vypíše
jako řádek výpisu procesu (čas, závažnost, text); na terminálu ukazuje průběh a na konci
souhrn. Hodnotu lze psát i jako --width=800; -- ukončí volby.
Se seznamem SEZNAM (relativní cesty od aktuální složky) zapíše ze souborů téhož názvu
jen první; každý další je chyba a nic nepřepíše.
</source>
        <translation>Resizes every photo (JPEG, HEIC, HEIF, AVIF, WebP) in the folder SOURCE to fit the given
rectangle and writes it to the folder DESTINATION; JPEG photos that already fit are copied
unchanged, others are written as JPEG (or as --format says). Each step is printed as a
line of the process log (time, severity, text); on a terminal it shows the progress and
a summary at the end. A value may also be written as --width=800; -- ends the options.
With a LIST (paths relative to the current folder), of files with the same name only the
first is written; each further one is an error and overwrites nothing.
</translation>
    </message>
    <message>
        <source>cílová šířka v bodech, 10 až 4000 (640)</source>
        <translation>target width in pixels, 10 to 4000 (640)</translation>
    </message>
    <message>
        <source>cílová výška v bodech, 10 až 4000 (480)</source>
        <translation>target height in pixels, 10 to 4000 (480)</translation>
    </message>
    <message>
        <source>rychle | bilinearne | bikubicky | lanczos3, nebo 0 až 3 (bikubicky)</source>
        <translation>fast | bilinear | bicubic | lanczos3, or 0 to 3 (bicubic)</translation>
    </message>
    <message>
        <source>oříznout střed místo zmenšení</source>
        <translation>crop the centre instead of shrinking</translation>
    </message>
    <message>
        <source>nastavit rozlišení 72 DPI</source>
        <translation>set the resolution to 72 DPI</translation>
    </message>
    <message>
        <source>odstranit data EXIF</source>
        <translation>remove EXIF data</translation>
    </message>
    <message>
        <source>odstranit data IPTC (a ostatní metadata)</source>
        <translation>remove IPTC data (and other metadata)</translation>
    </message>
    <message>
        <source>předpona názvů zapsaných souborů</source>
        <translation>prefix for the names of written files</translation>
    </message>
    <message>
        <source>jen vypsat, co by se se soubory stalo (CÍL není potřeba)</source>
        <translation>only list what would happen to the files (no DESTINATION needed)</translation>
    </message>
    <message>
        <source>uložit výpis procesu do souboru</source>
        <translation>save the process log to a file</translation>
    </message>
    <message>
        <source>soubory ze seznamu místo složky ZDROJ (cesta na řádek, - je vstup)</source>
        <translation>files from a list instead of the folder SOURCE (a path per line, - is standard input)</translation>
    </message>
    <message>
        <source>počet souborů zpracovávaných současně, 1 až 256 (počet jader)</source>
        <translation>number of files processed at once, 1 to 256 (number of cores)</translation>
    </message>
    <message>
        <source>paměť pro současně zpracovávané soubory, 64 až 1048576 MiB (polovina RAM)</source>
        <translation>memory for the files processed at once, 64 to 1048576 MiB (half the RAM)</translation>
    </message>
    <message>
        <source>zmenšit JPEG už při dekódování: rychlejší, obraz se nepatrně liší</source>
        <translation>shrink JPEG while decoding: faster, the picture differs slightly</translation>
    </message>
    <message>
        <source>předvolba uložená oknem v ~/.config/Velorin/Velorin.ini; volby za ní ji mění</source>
        <translation>preset saved by the window in ~/.config/Velorin/Velorin.ini; options after it change it</translation>
    </message>
    <message>
        <source>tato nápověda</source>
        <translation>show this help</translation>
    </message>
    <message>
        <source>verze programu</source>
        <translation>show the program&apos;s version</translation>
    </message>
    <message>
        <source>Návratový kód:
  0    vše proběhlo bez chyby
  1    výpis obsahuje chybu, výpis nešlo uložit, nebo ve složce ZDROJ není žádný
       soubor odpovídající masce (nic se nezpracovalo)
  2    chybné volby, nebo složka ZDROJ či CÍL neexistuje
  130  přerušeno klávesami Ctrl+C (SIGINT), 143 signálem SIGTERM: rozpracované soubory
       se dokončí, další se nezačnou; čtení, které potrvá déle než sekundu, se přeruší
</source>
        <translation>Exit status:
  0    everything went without errors
  1    the log holds an error, the log could not be saved, or the folder SOURCE has no
       file matching the mask (nothing was processed)
  2    bad options, or the folder SOURCE or DESTINATION does not exist
  130  stopped by Ctrl+C (SIGINT), 143 by SIGTERM: files being processed are finished,
       no others are started; a read that would take longer than a second is cut short
</translation>
    </message>
    <message>
        <source>SOUBOR</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>MASKA</source>
        <translation>MASK</translation>
    </message>
    <message>
        <source>SEZNAM</source>
        <translation>LIST</translation>
    </message>
    <message>
        <source>NÁZEV</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>hodnota %1 u volby --%2 musí být celé číslo od %3 do %4</source>
        <translation>value %1 of option --%2 must be a whole number from %3 to %4</translation>
    </message>
    <message>
        <source>neznámá metoda %1 (rychle, bilinearne, bikubicky, lanczos3 nebo 0 až 3)</source>
        <translation>unknown method %1 (fast, bilinear, bicubic, lanczos3 or 0 to 3)</translation>
    </message>
    <message>
        <source>neznámá volba %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>volba %1 potřebuje hodnotu</source>
        <translation>option %1 needs a value</translation>
    </message>
    <message>
        <source>volba %1 nemá hodnotu</source>
        <translation>option %1 takes no value</translation>
    </message>
    <message>
        <source>nadbytečný argument %1</source>
        <translation>unexpected argument %1</translation>
    </message>
    <message>
        <source>nadbytečný argument %1 (se seznamem souborů se zadává jen cílová složka)</source>
        <translation>unexpected argument %1 (with a list of files, only the destination folder is given)</translation>
    </message>
    <message>
        <source>zadejte zdrojovou složku</source>
        <translation>give the source folder</translation>
    </message>
    <message>
        <source>zadejte zdrojovou a cílovou složku</source>
        <translation>give the source and destination folders</translation>
    </message>
    <message>
        <source>zadejte cílovou složku</source>
        <translation>give the destination folder</translation>
    </message>
    <message>
        <source>seznam souborů %1 nelze přečíst: %2</source>
        <translation>cannot read the file list %1: %2</translation>
    </message>
    <message>
        <source>řádek %1 je delší než %2 bajtů, takovou cestu systém nepřijme</source>
        <translation>line %1 is longer than %2 bytes; the system takes no such path</translation>
    </message>
    <message>
        <source>řádek %1 obsahuje nulový bajt, který v cestě být nemůže</source>
        <translation>line %1 contains a null byte, which no path can hold</translation>
    </message>
    <message>
        <source>předpona %1 obsahuje znak /: předpona je část názvu souboru, ne cesta</source>
        <translation>prefix %1 contains the character /: a prefix is part of a file name, not a path</translation>
    </message>
    <message>
        <source>Seznam souborů je prázdný.</source>
        <translation>The file list is empty.</translation>
    </message>
    <message>
        <source>předvolba %1 není uložena v souboru %2</source>
        <translation>preset %1 is not saved in the file %2</translation>
    </message>
    <message>
        <source>neznámý jazyk %1 (%2)</source>
        <translation>unknown language %1 (%2)</translation>
    </message>
    <message>
        <source>velorin-batch: %1; zkuste --help</source>
        <translation>velorin-batch: %1; try --help</translation>
    </message>
    <message>
        <source>velorin-batch: %1</source>
        <translation>velorin-batch: %1</translation>
    </message>
    <message>
        <source>Chyba: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Varování</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Chyba</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>[%1] %2/%3  zbývá %4</source>
        <translation>[%1] %2/%3  %4 left</translation>
    </message>
    <message>
        <source>Hotovo: %1 z %2 souborů; </source>
        <translation>Done: %1 of %2 files; </translation>
    </message>
    <message>
        <source>Přerušeno: %1 z %2 souborů; </source>
        <translation>Stopped: %1 of %2 files; </translation>
    </message>
    <message>
        <source>zmenšeno: %1, zkopírováno: %2, beze změny: %3, s chybou: %4</source>
        <translation>resized: %1, copied: %2, unchanged: %3, failed: %4</translation>
    </message>
    <message>
        <source>ke zmenšení: %1, vejde se: %2, s chybou: %3</source>
        <translation>to resize: %1, fitting: %2, failed: %3</translation>
    </message>
    <message>
        <source>jazyk textů programu (jinak podle LANGUAGE, LC_ALL, LC_MESSAGES a LANG)</source>
        <translation>language of the program&apos;s texts (otherwise from LANGUAGE, LC_ALL, LC_MESSAGES and LANG)</translation>
    </message>
    <message>
        <source>soubor nastavení %1 je větší než 1 MB, nečte se</source>
        <translation>settings file %1 is larger than 1 MB and is not read</translation>
    </message>
    <message>
        <source>maska souborů, bez ohledu na velikost písmen (*.jpg;*.jpeg;*.jpe;*.heic;*.heif;*.hif;*.avif;*.webp)</source>
        <translation>file mask, ignoring letter case (*.jpg;*.jpeg;*.jpe;*.heic;*.heif;*.hif;*.avif;*.webp)</translation>
    </message>
    <message>
        <source>komprese JPEG, WebP a AVIF, 10 až 100 (75)</source>
        <translation>JPEG, WebP and AVIF quality, 10 to 100 (75)</translation>
    </message>
</context>
<context>
    <name>TExtraOptions</name>
    <message>
        <source>Včetně podsložek</source>
        <translation>Include subfolders</translation>
    </message>
    <message>
        <source>i fotografie z podsložek, zapsané do stejných podsložek cíle</source>
        <translation>photos in subfolders too, written to the same subfolders of the destination</translation>
    </message>
    <message>
        <source>Narovnat podle EXIF</source>
        <translation>Rotate upright by EXIF</translation>
    </message>
    <message>
        <source>otočit obraz podle značky orientace EXIF</source>
        <translation>rotate the picture by its EXIF orientation tag</translation>
    </message>
    <message>
        <source>Odstranit polohu (GPS)</source>
        <translation>Remove location (GPS)</translation>
    </message>
    <message>
        <source>odstranit polohu (GPS) ze zapsaných i kopírovaných souborů</source>
        <translation>remove the location (GPS) from written and copied files</translation>
    </message>
    <message>
        <source>Odstranit metadata i z kopírovaných souborů</source>
        <translation>Remove metadata from copied files too</translation>
    </message>
    <message>
        <source>volby odstranění metadat platí i pro soubory, které se jen kopírují</source>
        <translation>the options that remove metadata apply to files that are only copied too</translation>
    </message>
    <message>
        <source>Zachovat datum souboru</source>
        <translation>Keep file dates</translation>
    </message>
    <message>
        <source>zapsaný i zkopírovaný soubor dostane časy zdroje</source>
        <translation>written and copied files get the times of their source</translation>
    </message>
    <message>
        <source>Největší velikost souboru (kB)</source>
        <translation>Maximum file size (kB)</translation>
    </message>
    <message>
        <source>Převést do sRGB</source>
        <translation>Convert to sRGB</translation>
    </message>
    <message>
        <source>převést barvy s jiným profilem ICC do sRGB (kopie beze změny)</source>
        <translation>convert colours with another ICC profile to sRGB (copies unchanged)</translation>
    </message>
    <message>
        <source>Progresivní JPEG</source>
        <translation>Progressive JPEG</translation>
    </message>
    <message>
        <source>zapsat progresivní JPEG (jinak jako zdroj; kopie beze změny)</source>
        <translation>write progressive JPEG (otherwise as the source; copies unchanged)</translation>
    </message>
    <message>
        <source>Rozlišení barev</source>
        <translation>Colour resolution</translation>
    </message>
    <message>
        <source>barvy: 444 plné, 420 poloviční (jako dosud; kopie beze změny)</source>
        <translation>colours: 444 full, 420 half (the default; copies unchanged)</translation>
    </message>
    <message>
        <source>plné (4:4:4)</source>
        <translation>Full (4:4:4)</translation>
    </message>
    <message>
        <source>poloviční (4:2:0)</source>
        <translation>Half (4:2:0)</translation>
    </message>
    <message>
        <source>volba --%1 nemá hodnotu</source>
        <translation>option --%1 takes no value</translation>
    </message>
    <message>
        <source>hodnota %1 u volby --%2 musí být %3</source>
        <translation>value %1 of option --%2 must be %3</translation>
    </message>
    <message>
        <source>Vybraná volba %1</source>
        <translation>Option chosen: %1</translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>výchozí (poloviční, 4:2:0)</source>
        <translation>Default (half, 4:2:0)</translation>
    </message>
    <message>
        <source>největší velikost zapsaného JPEG, WebP či AVIF v kB, 0 bez omezení (výchozí); větší kopii uloží znovu</source>
        <translation>largest size of a written JPEG, WebP or AVIF in kB, 0 no limit (the default); a larger copy is saved again</translation>
    </message>
    <message>
        <source>hodnota %1 u volby --%2 musí být celé číslo od %3 do %4, nebo 0 bez omezení</source>
        <translation>value %1 of option --%2 must be a whole number from %3 to %4, or 0 for no limit</translation>
    </message>
    <message>
        <source>Formát výstupu</source>
        <translation>Output format</translation>
    </message>
    <message>
        <source>jpeg | webp | avif | png | keep (formát zdroje); jinak HEIC, AVIF a WebP jako JPEG</source>
        <translation>jpeg | webp | avif | png | keep (the source&apos;s format); otherwise HEIC, AVIF and WebP as JPEG</translation>
    </message>
    <message>
        <source>jako zdroj</source>
        <translation>as the source</translation>
    </message>
    <message>
        <source>Delší strana (px)</source>
        <translation>Long edge (px)</translation>
    </message>
    <message>
        <source>delší strana výsledku v pixelech, místo šířky a výšky</source>
        <translation>long edge of the result in pixels, instead of width and height</translation>
    </message>
    <message>
        <source>nezadáno</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Kratší strana (px)</source>
        <translation>Short edge (px)</translation>
    </message>
    <message>
        <source>kratší strana výsledku v pixelech, místo šířky a výšky</source>
        <translation>short edge of the result in pixels, instead of width and height</translation>
    </message>
    <message>
        <source>Velikost v procentech</source>
        <translation>Size in percent</translation>
    </message>
    <message>
        <source>obě strany na P % (nad 100 jen se zvětšováním)</source>
        <translation>both sides to P % (above 100 only with enlarging)</translation>
    </message>
    <message>
        <source>Nejvýše megapixelů</source>
        <translation>At most megapixels</translation>
    </message>
    <message>
        <source>nejvýše M milionů pixelů, např. 2 nebo 0,5</source>
        <translation>at most M million pixels, e.g. 2 or 0.5</translation>
    </message>
    <message>
        <source>Vyplnit rámeček</source>
        <translation>Fill the box</translation>
    </message>
    <message>
        <source>zmenšit tak, aby obraz zakryl šířku i výšku, a oříznout přesah kolem středu</source>
        <translation>scale so the picture covers both width and height, and cut what is left over around the centre</translation>
    </message>
    <message>
        <source>Doplnit na rámeček barvou</source>
        <translation>Pad to the box with a colour</translation>
    </message>
    <message>
        <source>vložit do šířky a výšky a doplnit okraje barvou (#rrggbb, #rgb, white, black, gray)</source>
        <translation>fit into width and height and fill the borders with a colour (#rrggbb, #rgb, white, black, gray)</translation>
    </message>
    <message>
        <source>Zvětšovat i menší fotografie</source>
        <translation>Enlarge smaller photos too</translation>
    </message>
    <message>
        <source>menší fotografie zvětšit na zadanou velikost (jinak se nezvětšují)</source>
        <translation>enlarge smaller photos to the given size (otherwise they are never enlarged)</translation>
    </message>
    <message>
        <source>Rozlišení (DPI)</source>
        <translation>Resolution (DPI)</translation>
    </message>
    <message>
        <source>zapsat rozlišení N DPI (přednost před volbou 72 DPI)</source>
        <translation>write a resolution of N DPI (takes precedence over the 72 DPI option)</translation>
    </message>
    <message>
        <source>Doostřit po zmenšení</source>
        <translation>Sharpen after resizing</translation>
    </message>
    <message>
        <source>doostřit zmenšený obraz, tím víc, čím víc byl zmenšen</source>
        <translation>sharpen the resized picture, the more the more it was reduced</translation>
    </message>
    <message>
        <source>Šablona jména</source>
        <translation>Name template</translation>
    </message>
    <message>
        <source>jméno cíle ze šablony: {name} {ext} {w} {h} {n} {date} {folder}; přípona se přidá</source>
        <translation>target name from a template: {name} {ext} {w} {h} {n} {date} {folder}; the extension is added</translation>
    </message>
    <message>
        <source>Existující cíl</source>
        <translation>Existing target</translation>
    </message>
    <message>
        <source>existující cíl: overwrite přepsat (jako dosud), skip přeskočit, rename uložit jako &quot;jméno (2)&quot;</source>
        <translation>existing target: overwrite (the default), skip, or rename to save as &quot;name (2)&quot;</translation>
    </message>
    <message>
        <source>přepsat</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>přeskočit</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>přejmenovat</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Výstup</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>výstup z každé fotografie (místo jediného), lze opakovat; např. long-edge=320,dir=nahledy</source>
        <translation>an output of each photo (instead of the one), may be repeated; e.g. long-edge=320,dir=thumbnails</translation>
    </message>
    <message>
        <source>BARVA</source>
        <translation>COLOUR</translation>
    </message>
    <message>
        <source>ŠABLONA</source>
        <translation>TEMPLATE</translation>
    </message>
    <message>
        <source>JAK</source>
        <translation>HOW</translation>
    </message>
    <message>
        <source>POPIS</source>
        <translation>RECIPE</translation>
    </message>
    <message>
        <source>výchozí (HEIC, AVIF a WebP jako JPEG)</source>
        <translation>Default (HEIC, AVIF and WebP as JPEG)</translation>
    </message>
</context>
</TS>
