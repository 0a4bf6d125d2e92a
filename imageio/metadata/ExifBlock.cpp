#include "imageio/metadata/ExifBlock.h"

#include <algorithm>
#include <cstring>

#include "imageio/io/ByteView.h"
#include "imageio/metadata/ExifOrientation.h"
#include "imageio/metadata/ExifSignature.h"
#include "imageio/metadata/ExifValueReader.h"
#include "imageio/metadata/ExifWriteBack.h"
#include "imageio/metadata/tiff/IfdReader.h"
#include "imageio/metadata/tiff/IfdWriter.h"

namespace velorin {

namespace {

// What one parse keeps of the values of its IFDs at most (a block of 64 KB holds less).
constexpr size_t kMaxKeptBytes = 1 << 20;

// The IFD a pointer entry leads to. One already read (the Exif IFD given again as the GPS IFD) is
// left out: its entries belong to the other IFD and would be written back under the wrong one.
std::vector<TIfdEntry> SubIfd(const TIfdReader& r, const std::vector<TIfdEntry>& ifd, uint16_t pointer,
                              std::vector<uint32_t>& read)
{
    const TIfdEntry* e = FindTag(ifd, pointer);
    if (!e || std::find(read.begin(), read.end(), r.U32(*e)) != read.end()) return {};
    read.push_back(r.U32(*e));
    return r.Entries(read.back());
}

// An IFD of the Exif or GPS group, followed by 4 bytes holding its position.
uint32_t WriteSubIfd(TIfdWriter& w, const std::vector<TIfdEntry>& entries)
{
    const uint32_t at = w.WriteIfd(entries);
    uint8_t position[4];
    Store32(position, at, w.Order());
    w.Append(position, 4);
    return at;
}

// Both axes of IFD0's resolution. A damaged block that gives one axis only (the other missing,
// unreadable or not above 0) gives it for both: the defaults stand only for a block that gives neither.
void ReadResolution(const TIfdReader& r, const std::vector<TIfdEntry>& ifd0, double& x, double& y)
{
    auto axis = [&](uint16_t tag, double& out) {
        const TIfdEntry* e = FindTag(ifd0, tag);
        double v = 0;
        if (!e || !ReadExifRational(r, *e, 0, v) || !(v > 0)) return false;
        out = v;
        return true;
    };
    const bool hasX = axis(282, x), hasY = axis(283, y);
    if (!hasX) x = hasY ? y : DefaultHorizontalDpi;
    if (!hasY) y = hasX ? x : DefaultVerticalDpi;
}

}  // namespace

bool ParseExifBlock(const uint8_t* payload, size_t size, TIOParams& params, const IExifThumbnailCodec& thumbnails)
{
    if (!IsExifBlock(payload, size)) return false;
    TExifTags tags;
    int32_t orientation = 0, unit = 0;
    double xres = 0, yres = 0;
    const ByteView tiff(size > 6 ? payload + 6 : payload, size > 6 ? size - 6 : 0);
    TTiffHeader header;
    const bool readable = ReadTiffHeader(tiff, 0, header) && header.firstIfd != 0;
    const TIfdReader r(tiff, header.order, kTiffHeaderSize);

    std::vector<TIfdEntry> main, ifd1;
    if (readable) main = r.Entries(header.firstIfd);
    if (!main.empty()) {
        orientation = ReadOrientation(r, main);
        unit = 2;
        if (const TIfdEntry* e = FindTag(main, 296)) ReadExifInteger(r, *e, unit);
        const double factor = unit == 3 ? 2.54 : 1.0;
        ReadResolution(r, main, xres, yres);
        xres *= factor;
        yres *= factor;

        std::vector<uint32_t> read = {header.firstIfd};
        std::vector<TIfdEntry> exif = SubIfd(r, main, 34665, read), gps = SubIfd(r, main, 34853, read);
        std::vector<TIfdEntry> interop = SubIfd(r, exif, 40965, read);
        if (const std::vector<uint32_t> chain = r.Chain(header.firstIfd, 2);
            chain.size() == 2 && std::find(read.begin(), read.end(), chain[1]) == read.end())
            ifd1 = r.Entries(chain[1]);
        TExifSourceIfds& source = tags.ExifSourceIfds;
        size_t budget = kMaxKeptBytes;
        source.present = true;
        source.order = r.Order();
        source.hasExif = !exif.empty();
        source.hasGps = !gps.empty();
        source.hasInterop = !interop.empty();
        source.hasIfd1 = !ifd1.empty();
        source.thumbnailChunks = ThumbnailChunks(r, ifd1);
        source.ifd0 = KeepEntries(r, main, budget, source.unreadableEntries);
        source.exif = KeepEntries(r, exif, budget, source.unreadableEntries);
        source.gps = KeepEntries(r, gps, budget, source.unreadableEntries);
        source.interop = KeepEntries(r, interop, budget, source.unreadableEntries);
        std::vector<TIfdEntry> keptIfd1 = ifd1;
        source.ifd1 = KeepEntries(r, keptIfd1, budget, source.unreadableEntries);
        for (const TExifTagDef& d : ExifTagTable()) {
            const std::vector<TIfdEntry>& ifd = d.group == TExifGroup::Ifd0 ? main : (d.group == TExifGroup::Exif ? exif : gps);
            if (const TIfdEntry* e = FindTag(ifd, d.tag)) ReadExifTag(r, *e, d, tags);
        }
        if (!gps.empty() && !FindTag(gps, 5)) tags.ExifGpsAltitudeRef = std::string("0");  // made apart: GCC 12 warns falsely on the literal
        if (const TIfdEntry* e = FindTag(exif, 37510)) ReadUserComment(r, *e, tags);
        if (const TIfdEntry* e = FindTag(exif, 37500); e && e->count > 4)
            tags.ExifMakerNote.ParseMakerNote(tiff, r.U32(*e), e->count, r.Order());

        tags.ExifSourceIfds.orientation = orientation;
    }

    params.SetOrientation(orientation);
    params.SetExifXResolution(xres);
    params.SetExifYResolution(yres);
    params.ExifResolutionUnit = unit;
    static_cast<TExifTags&>(params) = tags;
    params.HasExifData = true;

    if (!params.ExifThumbnail) params.ExifThumbnail = std::make_unique<TImageBuffer>();
    params.ExifThumbnail->FreeImage(true);
    if (main.empty() || !DecodeThumbnail(r, ifd1, thumbnails, *params.ExifThumbnail)) params.ExifThumbnail->FreeImage(true);
    ApplyExifOrientation(*params.ExifThumbnail, params.TiffOrientation);
    params.ExifSourceIfds.thumbnailChecksum = PictureChecksum(params.ExifThumbnail.get());
    return true;
}

std::vector<uint8_t> BuildExifBlock(TIOParams& params, const IExifThumbnailCodec& thumbnails,
                                    const TExifBuildOptions& options, TExifBuildLosses* losses)
{
    const TExifTags& tags = params;
    const TExifSourceIfds& source = tags.ExifSourceIfds;
    TIfdWriter w(source.present ? source.order : ByteOrder::Little);

    // IFD0: the resolution and orientation follow the image's own members.
    std::vector<TIfdEntry> ifd0 = ResolutionAndOrientationEntries(w, params);
    AddTagGroup(w, ifd0, TExifGroup::Ifd0, source.ifd0, tags, {274, 282, 283, 296});

    // The maker note and the comment first: a second entry of their tags, which the source may
    // hold, stays second.
    std::vector<TIfdEntry> exif;
    const bool noteRefused = options.makerNote && !AddMakerNote(w, exif, tags.ExifMakerNote);
    const bool noteWritten = options.makerNote && !noteRefused && !tags.ExifMakerNote.Empty();
    if (losses) *losses = {source.unreadableEntries > 0, noteRefused};
    AddUserComment(w, exif, tags);
    // Without the note, no further entry of its tag: a reader would take that one for the note.
    std::vector<TExifEntry> others = source.exif;
    if (!noteWritten) std::erase_if(others, [](const TExifEntry& e) { return e.tag == 37500; });
    AddTagGroup(w, exif, TExifGroup::Exif, others, tags, {37500, 37510});
    AddInterop(w, exif, source);
    if (!exif.empty() || source.hasExif || !source.present) ifd0.push_back(w.Long(34665, WriteSubIfd(w, exif)));

    std::vector<TIfdEntry> gps;
    AddTagGroup(w, gps, TExifGroup::Gps, source.gps, tags, {});
    if (!gps.empty()) ifd0.push_back(w.Long(34853, WriteSubIfd(w, gps)));

    const uint32_t ifd0At = w.WriteIfd(ifd0);
    w.Header(ifd0At);
    if (options.thumbnail) AddThumbnail(w, ifd0At, params, thumbnails);

    static const uint8_t kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    std::vector<uint8_t> block(sizeof(kHeader) + w.Bytes().size());
    std::memcpy(block.data(), kHeader, sizeof(kHeader));
    std::memcpy(block.data() + sizeof(kHeader), w.Bytes().data(), w.Bytes().size());
    return block;
}

}  // namespace velorin
