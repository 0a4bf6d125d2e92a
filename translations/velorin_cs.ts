<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs" sourcelanguage="cs">
<context>
    <name>Compare</name>
    <message>
        <source>Porovnat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Porovnání</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vlevo od dělítka původní fotografie, vpravo výsledek při současném nastavení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Počítám výsledek…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Původní: %1x%2 bodů, %3 kB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Výsledek: %1x%2 bodů, %3 kB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderHistory</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Historie adresářů (zdroj)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Historie adresářů (cíl)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Není vybraná žádná položka ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vybraný adresář &quot;%1&quot; neexistuje ...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Nastavení adresáře (zdroj)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení adresáře (cíl)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení rozměrů, kvality a metody převzorkování</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Šířka</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Výška</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komprese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metoda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rychlá volba</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odstranit EXIF data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odstranit IPTC data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oříznout obraz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rozlišení 72 DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jméno souborů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ponechat původní (je-li zdroj a cíl stejný dojde k přepsání souborů)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit soubory s jiným názvem (k názvu bude přidán obsah pole)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Výpis procesu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Návod</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O programu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zmenšit obrázek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit obrázek jako</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zkopírovat do schránky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odstranit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tisk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit výpis do souboru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Čas|Událost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>( %1 cm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 z %2, %3x%4 bodů (%5), %6 DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vyběr existujícího adresáře ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seznam: jen vybrané fotografie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spuštění nápovědy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nebyl nalezen soubor nápovědy &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Další volby…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Další volby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bez omezení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jazyk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jazyk okna a výpisu procesu; změna platí po novém spuštění programu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>podle systému</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení se nepodařilo uložit do souboru &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zadejte celé číslo od %1 do %2. Do té doby platí %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresář ani soubor &quot;%1&quot; neexistuje ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varování</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cílový adresář je stejný jako zdrojový &quot;%1&quot;: zmenšené fotografie se zapíší přes původní a ty se tím ztratí.<byte value="xd"/>
Fotografií, které se mohou přepsat: %2.<byte value="xd"/>
<byte value="xd"/>
Chcete pokračovat?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zavřít</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Otevřít cílovou složku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cílovou složku &quot;%1&quot; se nepodařilo otevřít.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zpracovat vybrané</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Další volby… (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Žádná další volba není zapnutá.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapnuté další volby:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jeden výstup na řádek, např.
long-edge=2048,name={name}
long-edge=320,dir=nahledy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V cílovém adresáři &quot;%1&quot; už jsou soubory se jmény, pod kterými se budou fotografie zapisovat, a zápis je nahradí.<byte value="xd"/>
Souborů, které se mohou nahradit: %2.<byte value="xd"/>
<byte value="xd"/>
Chcete pokračovat?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velikost a výstupy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadata a soubory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formát a kvalita</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 z %2, soubor nelze přečíst</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>Předvolby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(žádná uložená předvolba)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit současné nastavení…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odstranit předvolbu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit předvolbu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Název předvolby:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Název předvolby &quot;%1&quot; nelze použít.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Předvolba &quot;%1&quot; již existuje.<byte value="xd"/>
Chcete ji nahradit současným nastavením?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opravdu chcete odstranit předvolbu &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Předvolba &quot;%1&quot; už není uložena.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení bylo uloženo jako předvolba &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Použita předvolba &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Předvolba &quot;%1&quot; byla odstraněna</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProcessLog</name>
    <message>
        <source>Soubor %1 již existuje.<byte value="xd"/>
Chcete jej přepsat?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing failed: the printer cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Výpis procesu byl uložen do souboru &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Výpis procesu byl odeslán na tiskárnu &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Výpis procesu byl vytištěn do souboru &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>O programu</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neznámá chyba</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Run</name>
    <message>
        <source>%1 z %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 z %2, zbývá %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Přerušeno: %1 z %2 souborů; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotovo: %1 z %2 souborů; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zmenšeno: %1, zkopírováno: %2, beze změny: %3, s chybou: %4; velikost před: %5, po: %6; trvalo %7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ke zmenšení: %1, vejde se: %2, s chybou: %3; velikost: %4; trvalo %5</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SingleImage</name>
    <message>
        <source>Není vybrán žádný soubor ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zmenšit obrázek podle nastavených parametrů a uložit ho pod názvem ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG Bitmap (JPG) (*.jpg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; zůstal bez změny rozměrů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl zkopírován  bez změny rozměrů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba při kopírování souboru &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl úspěšně zpracován (%2x%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl úpěšně zpracován (%2x%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit obrázek jako</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varování</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opravdu chcete obrázek  %1  odstranit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obrázek se přesune do koše.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Koš není k dispozici: obrázek se smaže natrvalo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upozornění</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor :  %1  se nepodařilo odstranit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl odstraněn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl přesunut do koše</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obrázek &quot;%1&quot; byl uložen jako &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obrázek &quot;%1&quot; se nepodařilo uložit jako &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG Bitmap (*.jpg *.jpeg *.jpe *.jif);;Portable Network Graphics (*.png);;TIFF Bitmap (*.tif *.tiff);;Windows Bitmap (*.bmp *.dib);;Portable Pixmap, GrayMap, BitMap (*.ppm *.pgm *.pbm *.pxm);;WebP Image (*.webp);;AV1 Image File (*.avif)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TBatchMessages</name>
    <message>
        <source>Rychle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilineárně</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bikubicky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lanczos3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahájen proces zmenšení obrázků</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vybraná volba Odstranit EXIF data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vybraná volba Odstranit IPTC data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vybraná volba oříznutí obrazu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metoda vyhlazování (resamplink) - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komprese souboru JPG - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vybraná volba nastavení rozlišení na 72 DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Přerušen proces zmenšení obrázků</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proces zmenšení obrázků ukončen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proces zmenšení obrázků ukončen. Celkem bylo otestováno %1 souborů.<byte value="xd"/>
Chcete adresář s těmito zpracovanými soubory napojit na seznam k prohlížení?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahájen proces testování obrázků</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Přerušen proces testování obrázků</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proces testování obrázků ukončen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zdrojový adresář neobsahuje žádný soubor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Není zadán zdrojový adresář.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zadaný cílový adresář neexistuje.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Předpona nesmí obsahovat znak „/“: je částí názvu souboru, ne cestou do jiné složky.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; je příliš velký: potřeboval by %2 MB paměti, běh smí použít %3 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; (%2) má stejný název jako dříve uvedený soubor &quot;%3&quot;, cílový soubor se nepřepíše</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; nebyl nalezen nebo je nevhodného formátu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba při zpracování souboru &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; je poškozený nebo neúplný: chybějící část obrázku je doplněna šedou</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;, zůstává bez změny rozměrů (zdroj i cíl jsou totožné)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl zkopírován bez změny rozměrů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; se nepodařilo zkopírovat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl zkopírován bez změny rozměrů, údaje o poloze (GPS) byly odstraněny</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl zkopírován bez změny rozměrů, metadata byla odstraněna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; má neobvyklou stavbu JPEG, metadata z něj nelze bezpečně odstranit; nebyl zkopírován</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Souboru &quot;%1&quot; se nepodařilo nastavit datum zdrojového souboru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl úpěšně zpracován (%2x%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl bez změny rozměrů bezeztrátově otočen podle EXIF (%2x%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; se vejde do zadaných rozměrů, ale je větší než %4 kB: otočen podle EXIF a uložen znovu (%2x%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; nešel otočit bezeztrátově, byl otočen podle EXIF a znovu uložen bez změny rozměrů (%2x%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba při ukládání souboru &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: data EXIF by s náhledem přesáhla 64 kB, náhled EXIF nebyl zapsán</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: upravená data EXIF by přesáhla 64 kB, zapsána jsou data EXIF zdroje beze změny</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: upravená data EXIF by přesáhla 64 kB, poznámka výrobce (MakerNote) nebyla zapsána</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: upravená data EXIF by přesáhla 64 kB, data EXIF nebyla zapsána</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba při ukládání souboru &quot;%1&quot;: složku &quot;%2&quot; v cíli nelze vytvořit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, kvalita %1, náhled EXIF vynechán kvůli velikosti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, kvalita %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; se vejde do zadaných rozměrů, ale je větší než %4 kB: uložen znovu (%2x%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; má i při kvalitě %2 velikost %3 kB, víc než povolených %4 kB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; má velikost %2 kB, víc než povolených %3 kB (kvalitu lze snížit jen u JPEG, WebP a AVIF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; má menší rozměry než jsou zadané, %2x%3 bodů (%4), %5 DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude oříznutý, nové rozměry: %2x%3 bodů (%4), %5 DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude zmenšený, nové rozměry: %2x%3 bodů (%4), %5 DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude otočen podle EXIF bez změny rozměrů: %2x%3 bodů (%4), %5 DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude zkopírován bez změny rozměrů, metadata budou odstraněna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude zkopírován bez změny rozměrů, údaje o poloze (GPS) budou odstraněny</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; je větší než %2 kB, bude uložen znovu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Výpis procesu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uživatel: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datum a čas: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba!!!  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Počet chyb:  %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nenalezeno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; by se uložil přes zdrojový soubor &quot;%2&quot;, zdrojový soubor se nepřepíše</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; se nepodařilo přečíst</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Složku &quot;%1&quot; se nepodařilo přečíst, soubory v ní nebyly zpracovány</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba při ukládání souboru &quot;%1&quot;: složka &quot;%2&quot; v cíli je odkaz na jinou složku, do něj se nezapisuje</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hodnota %1 u %2 v nastavení je mimo rozsah %3 až %4, použije se %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>žádná</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hodnotu %1 u %2 v nastavení nelze použít, použije se %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> jako &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; byl přeskočen, cíl &quot;%2&quot; už existuje</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude přeskočen, cíl &quot;%2&quot; už existuje</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; bude uložen znovu ve formátu %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Šablona jména nedává pro soubor &quot;%1&quot; platné jméno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pro soubor &quot;%1&quot; nezbylo volné jméno cíle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>šablona jména &quot;%1&quot; nedává žádné jméno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>šablona jména &quot;%1&quot; obsahuje neznámé pole %2 (známá pole: {name} {ext} {w} {h} {n} {date} {folder})</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>šablona jména &quot;%1&quot; má nespárovanou složenou závorku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>šablona jména &quot;%1&quot; by zapisovala mimo cílový adresář</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>šablona jména &quot;%1&quot; by dala všem fotografiím stejné jméno (chybí {name} nebo {n})</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: neznámá položka &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: položka &quot;%2&quot; potřebuje hodnotu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: položka &quot;%2&quot; je zadána dvakrát</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: velikost je zadána dvakrát (%2 a %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: hodnota %2 u položky %3 musí být celé číslo od %4 do %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: hodnota %2 u položky %3 musí být ŠÍŘKAxVÝŠKA, strany od 1 do 65535</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: formát &quot;%2&quot; nelze zapsat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstup &quot;%1&quot;: podsložka &quot;%2&quot; musí ležet v cílovém adresáři</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstupy %1 a %2 by zapsaly stejné soubory (stejná složka, šablona jména i formát)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>volby --%1 a --%2 nelze použít zároveň</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hodnota %1 u volby --megapixels musí být číslo od 0,001 do 1000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>barva &quot;%1&quot; musí být #rrggbb, #rgb, white, black nebo gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; má obraz HDR (PQ nebo HLG): převeden na běžný obraz, jas a barvy se mohou lišit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; obsahuje další obrázky (hloubková mapa, pomocné obrázky nebo další snímky: %2), zapíše se jen hlavní obrázek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: data IPTC nelze do formátu %2 uložit, nebyla zachována</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: položky EXIF neznámého typu nebo s hodnotou mimo data EXIF nešly přečíst a nebyly zapsány</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: poznámka výrobce (MakerNote) by se po přesunutí nečetla jako ve zdroji, nebyla zapsána</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: další výstup by se zapsal do téhož souboru &quot;%2&quot; jako dřívější, nezapíše se</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba při zpracování souboru &quot;%1&quot;: soubor je prázdný</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba při zpracování souboru &quot;%1&quot;: není %2, jak uvádí jeho přípona, ale %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba při zpracování souboru &quot;%1&quot;: soubor je neúplný, končí dřív, než uvádí jeho obsah</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot;: komentář JPEG nelze do formátu %2 uložit, nebyl zachován</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCliMessages</name>
    <message>
        <source>Použití: velorin-batch [volby] [--] ZDROJ [CÍL]
   nebo: velorin-batch [volby] --files-from SEZNAM [--] [CÍL]
</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cílová šířka v bodech, 10 až 4000 (640)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cílová výška v bodech, 10 až 4000 (480)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rychle | bilinearne | bikubicky | lanczos3, nebo 0 až 3 (bikubicky)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oříznout střed místo zmenšení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nastavit rozlišení 72 DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odstranit data EXIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odstranit data IPTC (a ostatní metadata)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>předpona názvů zapsaných souborů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jen vypsat, co by se se soubory stalo (CÍL není potřeba)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uložit výpis procesu do souboru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>soubory ze seznamu místo složky ZDROJ (cesta na řádek, - je vstup)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>počet souborů zpracovávaných současně, 1 až 256 (počet jader)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paměť pro současně zpracovávané soubory, 64 až 1048576 MiB (polovina RAM)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zmenšit JPEG už při dekódování: rychlejší, obraz se nepatrně liší</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>předvolba uložená oknem v ~/.config/Velorin/Velorin.ini; volby za ní ji mění</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tato nápověda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verze programu</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOUBOR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MASKA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SEZNAM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NÁZEV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hodnota %1 u volby --%2 musí být celé číslo od %3 do %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neznámá metoda %1 (rychle, bilinearne, bikubicky, lanczos3 nebo 0 až 3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neznámá volba %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>volba %1 potřebuje hodnotu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>volba %1 nemá hodnotu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nadbytečný argument %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nadbytečný argument %1 (se seznamem souborů se zadává jen cílová složka)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zadejte zdrojovou složku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zadejte zdrojovou a cílovou složku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zadejte cílovou složku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seznam souborů %1 nelze přečíst: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>řádek %1 je delší než %2 bajtů, takovou cestu systém nepřijme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>řádek %1 obsahuje nulový bajt, který v cestě být nemůže</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>předpona %1 obsahuje znak /: předpona je část názvu souboru, ne cesta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seznam souborů je prázdný.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>předvolba %1 není uložena v souboru %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neznámý jazyk %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>velorin-batch: %1; zkuste --help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>velorin-batch: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varování</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[%1] %2/%3  zbývá %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotovo: %1 z %2 souborů; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Přerušeno: %1 z %2 souborů; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zmenšeno: %1, zkopírováno: %2, beze změny: %3, s chybou: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ke zmenšení: %1, vejde se: %2, s chybou: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jazyk textů programu (jinak podle LANGUAGE, LC_ALL, LC_MESSAGES a LANG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>soubor nastavení %1 je větší než 1 MB, nečte se</source>
        <translation></translation>
    </message>
    <message>
        <source>maska souborů, bez ohledu na velikost písmen (*.jpg;*.jpeg;*.jpe;*.heic;*.heif;*.hif;*.avif;*.webp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>komprese JPEG, WebP a AVIF, 10 až 100 (75)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TExtraOptions</name>
    <message>
        <source>Včetně podsložek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>i fotografie z podsložek, zapsané do stejných podsložek cíle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Narovnat podle EXIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>otočit obraz podle značky orientace EXIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odstranit polohu (GPS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odstranit polohu (GPS) ze zapsaných i kopírovaných souborů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odstranit metadata i z kopírovaných souborů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>volby odstranění metadat platí i pro soubory, které se jen kopírují</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zachovat datum souboru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zapsaný i zkopírovaný soubor dostane časy zdroje</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Největší velikost souboru (kB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Převést do sRGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>převést barvy s jiným profilem ICC do sRGB (kopie beze změny)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progresivní JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zapsat progresivní JPEG (jinak jako zdroj; kopie beze změny)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rozlišení barev</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>barvy: 444 plné, 420 poloviční (jako dosud; kopie beze změny)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>plné (4:4:4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>poloviční (4:2:0)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>volba --%1 nemá hodnotu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hodnota %1 u volby --%2 musí být %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vybraná volba %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výchozí (poloviční, 4:2:0)</source>
        <translation></translation>
    </message>
    <message>
        <source>největší velikost zapsaného JPEG, WebP či AVIF v kB, 0 bez omezení (výchozí); větší kopii uloží znovu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hodnota %1 u volby --%2 musí být celé číslo od %3 do %4, nebo 0 bez omezení</source>
        <translation></translation>
    </message>
    <message>
        <source>Formát výstupu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jpeg | webp | avif | png | keep (formát zdroje); jinak HEIC, AVIF a WebP jako JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jako zdroj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delší strana (px)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delší strana výsledku v pixelech, místo šířky a výšky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nezadáno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kratší strana (px)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kratší strana výsledku v pixelech, místo šířky a výšky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velikost v procentech</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>obě strany na P % (nad 100 jen se zvětšováním)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nejvýše megapixelů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nejvýše M milionů pixelů, např. 2 nebo 0,5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vyplnit rámeček</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zmenšit tak, aby obraz zakryl šířku i výšku, a oříznout přesah kolem středu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doplnit na rámeček barvou</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vložit do šířky a výšky a doplnit okraje barvou (#rrggbb, #rgb, white, black, gray)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zvětšovat i menší fotografie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>menší fotografie zvětšit na zadanou velikost (jinak se nezvětšují)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rozlišení (DPI)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zapsat rozlišení N DPI (přednost před volbou 72 DPI)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doostřit po zmenšení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>doostřit zmenšený obraz, tím víc, čím víc byl zmenšen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Šablona jména</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jméno cíle ze šablony: {name} {ext} {w} {h} {n} {date} {folder}; přípona se přidá</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Existující cíl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>existující cíl: overwrite přepsat (jako dosud), skip přeskočit, rename uložit jako &quot;jméno (2)&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>přepsat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>přeskočit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>přejmenovat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Výstup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výstup z každé fotografie (místo jediného), lze opakovat; např. long-edge=320,dir=nahledy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BARVA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ŠABLONA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JAK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POPIS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výchozí (HEIC, AVIF a WebP jako JPEG)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
