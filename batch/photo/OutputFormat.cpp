/*
 * Settles what format a photo is written in and what its file name becomes, both from one table of
 * writable formats. OutputTypeFor picks the type code from the choice and the source's type, and
 * TargetFileName then fits the extension to it. The other public functions start from a name or an
 * extension, look up its type code and pass it to these or to the table.
 */
#include "batch/photo/OutputFormat.h"

#include "imageio/BuiltInCodecs.h"
#include "imageio/FileFormatRegistry.h"

namespace velorin {

namespace {

struct TOutputRow {
    int32_t typeCode;
    const char* extension;  // the usual one, lower case, with its dot
    bool ownByDefault;      // written in its own format when no other is chosen
    const char* name;       // as the log names the format
};

// The formats a photo can be written in.
const TOutputRow kOutputs[] = {
    {kTypeJpeg, ".jpg", true, "JPEG"}, {kTypeTiff, ".tif", true, "TIFF"},    {kTypePng, ".png", true, "PNG"},
    {kTypeBmp, ".bmp", true, "BMP"},   {kTypePnm, ".ppm", true, "PNM"},      {kTypeWebp, ".webp", false, "WebP"},
    {kTypeAvif, ".avif", false, "AVIF"},
};

const TOutputRow* OutputRow(int32_t typeCode)
{
    for (const TOutputRow& row : kOutputs)
        if (row.typeCode == typeCode) return &row;
    return nullptr;
}

}  // namespace

int32_t OutputTypeFor(int32_t sourceTypeCode, int choice)
{
    switch (choice) {
    case ocJpeg: return kTypeJpeg;
    case ocWebp: return kTypeWebp;
    case ocAvif: return kTypeAvif;
    case ocPng: return kTypePng;
    default: break;
    }
    const TOutputRow* own = OutputRow(sourceTypeCode);
    // A WebP or AVIF source keeps its format only with ocKeep and otherwise becomes JPEG; a source
    // without a row becomes JPEG even then.
    if (own && (own->ownByDefault || choice == ocKeep)) return sourceTypeCode;
    return kTypeJpeg;
}

QString TargetFileName(const QString& name, int32_t outputTypeCode)
{
    const TFileFormatInfo* current = FindFormatByExtension(FileExtension(name.toStdString()));
    if (current && current->TypeCode == outputTypeCode) return name;
    const TOutputRow* row = OutputRow(outputTypeCode);
    if (!row) return name;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot that opens the file name starts no extension: in "a/.x" the slash is at 1 and the dot
    // at 2, so the whole name is the stem. Without a slash, -1 makes the same test work.
    const QString stem = dot > slash + 1 ? name.left(dot) : name;
    return stem + QLatin1String(row->extension);
}

QString RecipeFileName(const QString& name, const QString& format)
{
    if (format.isEmpty()) return name;
    const TFileFormatInfo* chosen = FindFormatByExtension((QLatin1Char('.') + format.toLower()).toStdString());
    // A format the registry does not know leaves the name as it is.
    return chosen ? TargetFileName(name, chosen->TypeCode) : name;
}

QString TargetNameFor(const QString& name, int choice)
{
    return TargetFileName(name, OutputTypeFor(TypeCodeOfName(name.toStdString()), choice));
}

QString OutputFormatName(const QString& path)
{
    const TOutputRow* row = OutputRow(TypeCodeOfName(path.toStdString()));
    return row ? QString::fromLatin1(row->name) : QString::fromStdString(FileExtension(path.toStdString())).mid(1).toUpper();
}

}  // namespace velorin
