/*
 * Turns the results and refusals of a batch run into finished lines of text. A call looks its
 * literal up through tr() in the translator installed at that moment, fills the numbered
 * placeholders and returns a plain QString, so a line made before a change of language keeps the
 * old one. The literal is also the lookup key: rewording one here loses its translation until the
 * .ts file carries the same wording. No state is kept between calls, so their order does not
 * matter.
 */
#include "batch/log/BatchMessages.h"

namespace velorin {

namespace {

// The form of arg() that takes several values at once accepts only strings, so numbers pass
// through here first. That form fills the placeholders in a single pass, which keeps a file name
// containing "%2" from being filled in again by a later value.
QString Number(int n) { return QString::number(n); }
// Adding 999 before the integer division rounds up: 0 gives 0, 1 gives 1, 500000 gives 500 and
// 500001 gives 501. Rounding down would let a file just over a 500 kB limit be reported as 500 kB,
// more than the allowed 500 kB.
QString KiloBytes(qint64 bytes) { return QString::number((bytes + 999) / 1000); }

}  // namespace

// The case numbers are the method indexes themselves, so reordering the cases renames methods for
// whoever passes an index. Valid values are 0 to 3; any other gives an empty string, not an error.
QString TBatchMessages::MethodName(int index)
{
    switch (index) {
    case 0: return tr("Rychle");
    case 1: return tr("Bilineárně");
    case 2: return tr("Bikubicky");
    case 3: return tr("Lanczos3");
    default: return {};
    }
}

QString TBatchMessages::StartCaption() { return tr("Start"); }
QString TBatchMessages::TestCaption() { return tr("Test"); }
QString TBatchMessages::StopCaption() { return tr("Stop"); }

QString TBatchMessages::ResizeStarted() { return tr("Zahájen proces zmenšení obrázků"); }
QString TBatchMessages::StripExifChosen() { return tr("Vybraná volba Odstranit EXIF data"); }
QString TBatchMessages::StripIptcChosen() { return tr("Vybraná volba Odstranit IPTC data"); }
QString TBatchMessages::CropChosen() { return tr("Vybraná volba oříznutí obrazu"); }
// Takes the method's label, not its index, and inserts it as given; the label has to be in the
// right language already, as MethodName returns it.
QString TBatchMessages::MethodChosen(const QString& method) { return tr("Metoda vyhlazování (resamplink) - %1").arg(method); }
QString TBatchMessages::QualityChosen(int quality) { return tr("Komprese souboru JPG - %1").arg(Number(quality)); }
QString TBatchMessages::Dpi72Chosen() { return tr("Vybraná volba nastavení rozlišení na 72 DPI"); }
QString TBatchMessages::ResizeStopped() { return tr("Přerušen proces zmenšení obrázků"); }
QString TBatchMessages::ResizeEnded() { return tr("Proces zmenšení obrázků ukončen"); }

// The line break is part of the literal and therefore of the translation key, so a translation has
// to be entered for the text with its \r\n. The count goes in as a bare number, with no choice of
// plural form.
QString TBatchMessages::ResizeEndedQuestion(int handled)
{
    return tr("Proces zmenšení obrázků ukončen. Celkem bylo otestováno %1 souborů.\r\n"
              "Chcete adresář s těmito zpracovanými soubory napojit na seznam k prohlížení?")
        .arg(Number(handled));
}

QString TBatchMessages::TestStarted() { return tr("Zahájen proces testování obrázků"); }
QString TBatchMessages::TestStopped() { return tr("Přerušen proces testování obrázků"); }
QString TBatchMessages::TestEnded() { return tr("Proces testování obrázků ukončen"); }

QString TBatchMessages::NoSourceFiles() { return tr("Zdrojový adresář neobsahuje žádný soubor."); }
QString TBatchMessages::NoSourceFolder() { return tr("Není zadán zdrojový adresář."); }
QString TBatchMessages::NoDestinationFolder() { return tr("Zadaný cílový adresář neexistuje."); }

QString TBatchMessages::PrefixNotAName()
{
    return tr("Předpona nesmí obsahovat znak „/“: je částí názvu souboru, ne cestou do jiné složky.");
}
// Both amounts arrive as text, so their rounding and number format are decided by the caller. The
// unit is written in the sentence and must not be passed along with them.
QString TBatchMessages::FileTooBig(const QString& name, const QString& needMiB, const QString& allowedMiB)
{
    return tr("Soubor \"%1\" je příliš velký: potřeboval by %2 MB paměti, běh smí použít %3 MB").arg(name, needMiB, allowedMiB);
}

// The name stands in quotes, the path of the same file in brackets after it, and the path of the
// file that came first at the end. Swapping the two paths would blame the wrong file.
QString TBatchMessages::FileSameName(const QString& name, const QString& path, const QString& earlierPath)
{
    return tr("Soubor \"%1\" (%2) má stejný název jako dříve uvedený soubor \"%3\", cílový soubor se nepřepíše")
        .arg(name, path, earlierPath);
}

QString TBatchMessages::FileOutputsCollide(const QString& name, const QString& target)
{
    return tr("Soubor \"%1\": další výstup by se zapsal do téhož souboru \"%2\" jako dřívější, nezapíše se").arg(name, target);
}
QString TBatchMessages::FileWouldReplaceSource(const QString& name, const QString& sourceName)
{
    return tr("Soubor \"%1\" by se uložil přes zdrojový soubor \"%2\", zdrojový soubor se nepřepíše").arg(name, sourceName);
}

QString TBatchMessages::FileUnreadable(const QString& name) { return tr("Soubor \"%1\" se nepodařilo přečíst").arg(name); }
QString TBatchMessages::FolderNotListed(const QString& folder)
{
    return tr("Složku \"%1\" se nepodařilo přečíst, soubory v ní nebyly zpracovány").arg(folder);
}

QString TBatchMessages::FileNotFound(const QString& name) { return tr("Soubor \"%1\" nebyl nalezen nebo je nevhodného formátu").arg(name); }
QString TBatchMessages::FileDamaged(const QString& name) { return tr("Chyba při zpracování souboru \"%1\"").arg(name); }
QString TBatchMessages::FileEmpty(const QString& name) { return tr("Chyba při zpracování souboru \"%1\": soubor je prázdný").arg(name); }
QString TBatchMessages::FileCutShort(const QString& name)
{
    return tr("Chyba při zpracování souboru \"%1\": soubor je neúplný, končí dřív, než uvádí jeho obsah").arg(name);
}
// The second argument is the format the extension promises and the third the one really found. For
// a.png with "PNG" and "JPEG" the line says that it is not PNG, as its extension states, but JPEG;
// swapped, it would claim the opposite.
QString TBatchMessages::FileOtherFormat(const QString& name, const QString& named, const QString& found)
{
    return tr("Chyba při zpracování souboru \"%1\": není %2, jak uvádí jeho přípona, ale %3").arg(name, named, found);
}
QString TBatchMessages::FilePictureDamaged(const QString& name)
{
    return tr("Soubor \"%1\" je poškozený nebo neúplný: chybějící část obrázku je doplněna šedou").arg(name);
}
QString TBatchMessages::FileHdrToneMapped(const QString& name)
{
    return tr("Soubor \"%1\" má obraz HDR (PQ nebo HLG): převeden na běžný obraz, jas a barvy se mohou lišit").arg(name);
}
// The count follows a colon inside the brackets, so the sentence reads the same for 1, 2 or 5
// pictures and needs no plural forms.
QString TBatchMessages::FilePicturesLeftOut(const QString& name, int count)
{
    return tr("Soubor \"%1\" obsahuje další obrázky (hloubková mapa, pomocné obrázky nebo další snímky: %2), zapíše se "
              "jen hlavní obrázek")
        .arg(name)
        .arg(count);
}
QString TBatchMessages::FileIptcNotKept(const QString& name, const QString& format)
{
    return tr("Soubor \"%1\": data IPTC nelze do formátu %2 uložit, nebyla zachována").arg(name, format);
}
QString TBatchMessages::FileCommentNotKept(const QString& name, const QString& format)
{
    return tr("Soubor \"%1\": komentář JPEG nelze do formátu %2 uložit, nebyl zachován").arg(name, format);
}
// For a photo whose source and target are one and the same file, as the text says; FileCopied is
// the line for a copy made elsewhere.
QString TBatchMessages::FileUnchanged(const QString& name)
{
    return tr("Soubor \"%1\", zůstává bez změny rozměrů (zdroj i cíl jsou totožné)").arg(name);
}
QString TBatchMessages::FileCopied(const QString& name) { return tr("Soubor \"%1\" byl zkopírován bez změny rozměrů").arg(name); }
QString TBatchMessages::FileCopyFailed(const QString& name) { return tr("Soubor \"%1\" se nepodařilo zkopírovat").arg(name); }
QString TBatchMessages::FileCopiedWithoutLocation(const QString& name)
{
    return tr("Soubor \"%1\" byl zkopírován bez změny rozměrů, údaje o poloze (GPS) byly odstraněny").arg(name);
}
QString TBatchMessages::FileCopiedWithoutMetadata(const QString& name)
{
    return tr("Soubor \"%1\" byl zkopírován bez změny rozměrů, metadata byla odstraněna").arg(name);
}
QString TBatchMessages::FileCopyUnsafe(const QString& name)
{
    return tr("Soubor \"%1\" má neobvyklou stavbu JPEG, metadata z něj nelze bezpečně odstranit; nebyl zkopírován").arg(name);
}
QString TBatchMessages::FileDatesNotKept(const QString& name)
{
    return tr("Souboru \"%1\" se nepodařilo nastavit datum zdrojového souboru").arg(name);
}
// The "x" between the placeholders is plain text: a placeholder's number ends at the first
// character that is not a digit, so 1600 and 1067 come out as 1600x1067.
QString TBatchMessages::FileResized(const QString& name, int width, int height)
{
    return tr("Soubor \"%1\" byl úpěšně zpracován (%2x%3)").arg(name, Number(width), Number(height));
}
QString TBatchMessages::FileTurnedLosslessly(const QString& name, int width, int height)
{
    return tr("Soubor \"%1\" byl bez změny rozměrů bezeztrátově otočen podle EXIF (%2x%3)").arg(name, Number(width), Number(height));
}
// The limit is read before the dimensions but is numbered %4, because values are matched by number
// and not by their place in the sentence. With 800, 600 and 300 the line says larger than 300 kB
// and ends in (800x600). A translation may move the placeholders as long as it keeps their
// numbers.
QString TBatchMessages::FileTurnedForSize(const QString& name, int width, int height, int limitKB)
{
    return tr("Soubor \"%1\" se vejde do zadaných rozměrů, ale je větší než %4 kB: otočen podle EXIF a uložen znovu (%2x%3)")
        .arg(name, Number(width), Number(height), Number(limitKB));
}
QString TBatchMessages::FileTurnedReencoded(const QString& name, int width, int height)
{
    return tr("Soubor \"%1\" nešel otočit bezeztrátově, byl otočen podle EXIF a znovu uložen bez změny rozměrů (%2x%3)")
        .arg(name, Number(width), Number(height));
}
QString TBatchMessages::FileSaveFailed(const QString& name) { return tr("Chyba při ukládání souboru \"%1\"").arg(name); }
// Each outcome other than AsBuilt has its own full sentence. The switch has no default, so a
// compiler that checks enum switches can point out an outcome added later without a text here.
QString TBatchMessages::FileExifNotAsBuilt(const QString& name, TExifSaveOutcome outcome)
{
    switch (outcome) {
    case TExifSaveOutcome::AsBuilt: break;
    case TExifSaveOutcome::WithoutThumbnail:
        return tr("Soubor \"%1\": data EXIF by s náhledem přesáhla 64 kB, náhled EXIF nebyl zapsán").arg(name);
    case TExifSaveOutcome::SourceKept:
        return tr("Soubor \"%1\": upravená data EXIF by přesáhla 64 kB, zapsána jsou data EXIF zdroje beze změny").arg(name);
    case TExifSaveOutcome::WithoutMakerNote:
        return tr("Soubor \"%1\": upravená data EXIF by přesáhla 64 kB, poznámka výrobce (MakerNote) nebyla zapsána").arg(name);
    case TExifSaveOutcome::Dropped:
        return tr("Soubor \"%1\": upravená data EXIF by přesáhla 64 kB, data EXIF nebyla zapsána").arg(name);
    }
    // Reached by AsBuilt, which breaks out of the switch, and by a value outside the enumeration.
    // The empty string means there is nothing to report, so it should be tested before a line is
    // logged.
    return {};
}

// The two flags are tested independently, so the list holds no line, one or two, with the
// unreadable entries first. Without losses it is empty and can be appended to a log without a
// test.
QStringList TBatchMessages::FileExifLosses(const QString& name, const TExifSaveLosses& losses)
{
    QStringList lines;
    if (losses.unreadableEntries)
        lines << tr("Soubor \"%1\": položky EXIF neznámého typu nebo s hodnotou mimo data EXIF nešly přečíst a nebyly "
                    "zapsány")
                     .arg(name);
    if (losses.makerNote)
        lines << tr("Soubor \"%1\": poznámka výrobce (MakerNote) by se po přesunutí nečetla jako ve zdroji, nebyla "
                    "zapsána")
                     .arg(name);
    return lines;
}

QString TBatchMessages::FolderNotMade(const QString& name, const QString& folder)
{
    return tr("Chyba při ukládání souboru \"%1\": složku \"%2\" v cíli nelze vytvořit").arg(name, folder);
}

QString TBatchMessages::FolderIsLink(const QString& name, const QString& folder)
{
    // Refers to a folder that exists in the target but is a link elsewhere; FolderNotMade covers
    // the one that cannot be created.
    return tr("Chyba při ukládání souboru \"%1\": složka \"%2\" v cíli je odkaz na jinou složku, do něj se nezapisuje").arg(name, folder);
}

// The parameters start with the key, but the sentence starts with the value, so arg() gets them
// the other way round. Key "quality", value "150", range "1" to "100" and used "100" give: value
// 150 of quality is outside 1 to 100, 100 will be used.
QString TBatchMessages::SettingClamped(const QString& key, const QString& value, const QString& low, const QString& high,
                                       const QString& used)
{
    return tr("Hodnota %1 u %2 v nastavení je mimo rozsah %3 až %4, použije se %5").arg(value, key, low, high, used);
}

QString TBatchMessages::NoMethodName() { return tr("žádná"); }

QString TBatchMessages::SettingNotTaken(const QString& key, const QString& value, const QString& used)
{
    // Value before key here too, against the order of the parameters.
    return tr("Hodnotu %1 u %2 v nastavení nelze použít, použije se %3").arg(value, key, used);
}

// A fragment, not a line: it opens with a comma so that it can be joined directly to the end of a
// file's line. Each variant is a whole literal rather than a sum of pieces, which leaves a
// translator free to order the words.
QString TBatchMessages::SizeLimitNote(int quality, bool thumbnailDropped)
{
    return thumbnailDropped ? tr(", kvalita %1, náhled EXIF vynechán kvůli velikosti").arg(Number(quality))
                            : tr(", kvalita %1").arg(Number(quality));
}
QString TBatchMessages::FileRewrittenForSize(const QString& name, int width, int height, int limitKB)
{
    return tr("Soubor \"%1\" se vejde do zadaných rozměrů, ale je větší než %4 kB: uložen znovu (%2x%3)")
        .arg(name, Number(width), Number(height), Number(limitKB));
}
// The size comes in bytes and is converted here, while the limit is already in kB. A file of
// 500200 bytes against a limit of 500 reads as 501 kB, more than the allowed 500 kB. The quality
// shown is the one at which the file was still too large.
QString TBatchMessages::FileOverSizeLimitAtFloor(const QString& name, int quality, qint64 bytes, int limitKB)
{
    return tr("Soubor \"%1\" má i při kvalitě %2 velikost %3 kB, víc než povolených %4 kB")
        .arg(name, Number(quality), KiloBytes(bytes), Number(limitKB));
}
QString TBatchMessages::FileOverSizeLimit(const QString& name, qint64 bytes, int limitKB)
{
    // The sentence itself lists the formats whose quality can be lowered, so it has to change when
    // that set does, and its translations with it.
    return tr("Soubor \"%1\" má velikost %2 kB, víc než povolených %3 kB (kvalitu lze snížit jen u JPEG, WebP a AVIF)")
        .arg(name, KiloBytes(bytes), Number(limitKB));
}

// The ratio is inserted as ready text, while both dimensions and the DPI are converted here. The
// other test lines that take a ratio use the same five placeholders in the same order, so only the
// wording tells the verdicts apart.
QString TBatchMessages::TestFits(const QString& name, int width, int height, const QString& ratio, int dpi)
{
    return tr("Soubor \"%1\" má menší rozměry než jsou zadané, %2x%3 bodů (%4), %5 DPI")
        .arg(name, Number(width), Number(height), ratio, Number(dpi));
}

QString TBatchMessages::TestWillCrop(const QString& name, int width, int height, const QString& ratio, int dpi)
{
    return tr("Soubor \"%1\" bude oříznutý, nové rozměry: %2x%3 bodů (%4), %5 DPI")
        .arg(name, Number(width), Number(height), ratio, Number(dpi));
}

QString TBatchMessages::TestWillShrink(const QString& name, int width, int height, const QString& ratio, int dpi)
{
    return tr("Soubor \"%1\" bude zmenšený, nové rozměry: %2x%3 bodů (%4), %5 DPI")
        .arg(name, Number(width), Number(height), ratio, Number(dpi));
}

QString TBatchMessages::TestWillTurn(const QString& name, int width, int height, const QString& ratio, int dpi)
{
    return tr("Soubor \"%1\" bude otočen podle EXIF bez změny rozměrů: %2x%3 bodů (%4), %5 DPI")
        .arg(name, Number(width), Number(height), ratio, Number(dpi));
}

// True announces that the metadata will go, false that only the location will. These are the
// forecasts matching FileCopiedWithoutMetadata and FileCopiedWithoutLocation, which report the
// same thing once done.
QString TBatchMessages::TestWillCopyStripped(const QString& name, bool metadata)
{
    return metadata ? tr("Soubor \"%1\" bude zkopírován bez změny rozměrů, metadata budou odstraněna").arg(name)
                    : tr("Soubor \"%1\" bude zkopírován bez změny rozměrů, údaje o poloze (GPS) budou odstraněny").arg(name);
}

QString TBatchMessages::TestWillRewriteForSize(const QString& name, int limitKB)
{
    return tr("Soubor \"%1\" je větší než %2 kB, bude uložen znovu").arg(name, Number(limitKB));
}

QString TBatchMessages::LogTitle() { return tr("Výpis procesu"); }
QString TBatchMessages::LogUser(const QString& user) { return tr("Uživatel: %1").arg(user); }
QString TBatchMessages::LogDateTime(const QString& dateTime) { return tr("Datum a čas: %1").arg(dateTime); }
// The two trailing spaces set the mark apart from the text put after it, so a translation needs
// them as well.
QString TBatchMessages::LogErrorMark() { return tr("Chyba!!!  "); }
QString TBatchMessages::LogErrorCount(int errors) { return tr("Počet chyb:  %1").arg(Number(errors)); }
QString TBatchMessages::UnknownUser() { return tr("nenalezeno"); }

QString TBatchMessages::CannotCreateFile(const QString& path, const QString& reason)
{
    // The reason follows a full stop, so it should read as a sentence of its own.
    return tr("Cannot create file \"%1\". %2").arg(path, reason);
}
QString TBatchMessages::CannotWriteTo(const QString& path) { return tr("Unable to write to %1").arg(path); }

// Starts with a space because it is added to the end of a file's line; the target is quoted to
// keep a path with spaces readable.
QString TBatchMessages::WrittenAs(const QString& relativeTarget) { return tr(" jako \"%1\"").arg(relativeTarget); }

QString TBatchMessages::FileSkippedExisting(const QString& name, const QString& relativeTarget)
{
    return tr("Soubor \"%1\" byl přeskočen, cíl \"%2\" už existuje").arg(name, relativeTarget);
}

QString TBatchMessages::TestWillSkipExisting(const QString& name, const QString& relativeTarget)
{
    return tr("Soubor \"%1\" bude přeskočen, cíl \"%2\" už existuje").arg(name, relativeTarget);
}

QString TBatchMessages::TestWillWriteFormat(const QString& name, const QString& format)
{
    return tr("Soubor \"%1\" bude uložen znovu ve formátu %2").arg(name, format);
}

QString TBatchMessages::FileNameTemplateFailed(const QString& name)
{
    return tr("Šablona jména nedává pro soubor \"%1\" platné jméno").arg(name);
}

QString TBatchMessages::FileNoFreeName(const QString& name)
{
    return tr("Pro soubor \"%1\" nezbylo volné jméno cíle").arg(name);
}

// The field is used by fault 2 alone and ignored for the others. A number outside 1 to 5, such as
// 0, gives an empty string. The texts begin in lower case because they can follow a prefix, as
// OutputBadName puts one before them.
QString TBatchMessages::NameTemplateFault(const QString& nameTemplate, int fault, const QString& field)
{
    // The faults of CheckNameTemplate (batch/files/NameTemplate.h), by number.
    switch (fault) {
    case 1: return tr("šablona jména \"%1\" nedává žádné jméno").arg(nameTemplate);
    case 2:
        // The names in braces are literal text to arg(), which replaces only % followed by a
        // number. The list is fixed in the sentence, so a new template field has to be added here
        // and in the translations.
        return tr("šablona jména \"%1\" obsahuje neznámé pole %2 (známá pole: {name} {ext} {w} {h} {n} {date} {folder})")
            .arg(nameTemplate, field);
    case 3: return tr("šablona jména \"%1\" má nespárovanou složenou závorku").arg(nameTemplate);
    case 4: return tr("šablona jména \"%1\" by zapisovala mimo cílový adresář").arg(nameTemplate);
    case 5: return tr("šablona jména \"%1\" by dala všem fotografiím stejné jméno (chybí {name} nebo {n})").arg(nameTemplate);
    default: return {};
    }
}

// This and the following recipe messages open with the recipe in quotes, so that with several
// outputs the user can tell which one is refused.
QString TBatchMessages::OutputUnknownItem(const QString& recipe, const QString& item)
{
    return tr("výstup \"%1\": neznámá položka \"%2\"").arg(recipe, item);
}

QString TBatchMessages::OutputMissingValue(const QString& recipe, const QString& item)
{
    return tr("výstup \"%1\": položka \"%2\" potřebuje hodnotu").arg(recipe, item);
}

QString TBatchMessages::OutputTwice(const QString& recipe, const QString& item)
{
    return tr("výstup \"%1\": položka \"%2\" je zadána dvakrát").arg(recipe, item);
}

QString TBatchMessages::OutputTwoSizes(const QString& recipe, const QString& first, const QString& second)
{
    return tr("výstup \"%1\": velikost je zadána dvakrát (%2 a %3)").arg(recipe, first, second);
}

// Value and item change places between the parameters and the sentence. Both bounds are allowed
// values: item "quality" with value "0", low 1 and high 100 reads as value 0 of item quality must
// be a whole number from 1 to 100.
QString TBatchMessages::OutputBadNumber(const QString& recipe, const QString& item, const QString& value, int low, int high)
{
    return tr("výstup \"%1\": hodnota %2 u položky %3 musí být celé číslo od %4 do %5")
        .arg(recipe, value, item, Number(low), Number(high));
}

// The bounds 1 and 65535 are part of the text, unlike those of OutputBadNumber, so a change in the
// accepted range must be repeated here.
QString TBatchMessages::OutputBadBox(const QString& recipe, const QString& item, const QString& value)
{
    return tr("výstup \"%1\": hodnota %2 u položky %3 musí být ŠÍŘKAxVÝŠKA, strany od 1 do 65535").arg(recipe, value, item);
}

// The complaint is built by BadMegapixels, with its own translation, and then placed after the
// recipe. The range is thus worded in one place for both the recipe and the command line option.
QString TBatchMessages::OutputBadMegapixels(const QString& recipe, const QString& value)
{
    return tr("výstup \"%1\": %2").arg(recipe, BadMegapixels(value));
}

QString TBatchMessages::OutputBadColour(const QString& recipe, const QString& value)
{
    return tr("výstup \"%1\": %2").arg(recipe, BadColour(value));
}

QString TBatchMessages::OutputBadFormat(const QString& recipe, const QString& value)
{
    return tr("výstup \"%1\": formát \"%2\" nelze zapsat").arg(recipe, value);
}

QString TBatchMessages::OutputBadFolder(const QString& recipe, const QString& value)
{
    return tr("výstup \"%1\": podsložka \"%2\" musí ležet v cílovém adresáři").arg(recipe, value);
}

// The fault has to be a finished, translated sentence, for example from NameTemplateFault; it is
// inserted unchanged, and an empty one would leave the line ending at the colon.
QString TBatchMessages::OutputBadName(const QString& recipe, const QString& fault)
{
    return tr("výstup \"%1\": %2").arg(recipe, fault);
}

// Prints the two numbers as passed, without adding 1, so the caller must already count the outputs
// the way the user does.
QString TBatchMessages::OutputsSameTarget(int first, int second)
{
    return tr("výstupy %1 a %2 by zapsaly stejné soubory (stejná složka, šablona jména i formát)").arg(Number(first), Number(second));
}

// Adds the two dashes itself, so option names are passed bare: "megapixels" appears as
// --megapixels.
QString TBatchMessages::SizeOptionsTogether(const QString& first, const QString& second)
{
    return tr("volby --%1 a --%2 nelze použít zároveň").arg(first, second);
}

// The value is text as entered, so something that is no number at all can be shown too. The bounds
// are fixed in the sentence and use the Czech decimal comma.
QString TBatchMessages::BadMegapixels(const QString& value)
{
    return tr("hodnota %1 u volby --megapixels musí být číslo od 0,001 do 1000").arg(value);
}

QString TBatchMessages::BadColour(const QString& value)
{
    return tr("barva \"%1\" musí být #rrggbb, #rgb, white, black nebo gray").arg(value);
}

}  // namespace velorin
