#include "imageio/jpeg/JpegMarkerUpdate.h"

#include <cstring>
#include <vector>

#include "imageio/jpeg/JpegThumbnailCodec.h"
#include "imageio/metadata/ExifBlock.h"
#include "imageio/metadata/ExifSignature.h"
#include "imageio/metadata/ResolutionResource.h"
#include "imageio/metadata/XmpBlock.h"

namespace velorin {

namespace {

// The most a segment's length field leaves for its payload.
constexpr size_t kMaxPayload = 65533;
constexpr char kMpfSignature[4] = {'M', 'P', 'F', '\0'};

// An APP1 payload in place of the segment at `at` (-1: appended); an empty or oversized one removes it.
void PutSegment(TMarkerList& markers, int32_t at, const std::vector<uint8_t>& block)
{
    const bool fits = !block.empty() && block.size() <= kMaxPayload;
    if (at >= 0 && fits) markers.Replace(at, 0xE1, static_cast<uint16_t>(block.size()), block.data());
    else if (at >= 0) markers.Delete(at);
    else if (fits) markers.Add(0xE1, block.data(), static_cast<uint16_t>(block.size()));
}

}  // namespace

void UpdateJpegMarkers(TIOParams& p, bool exifThumbnail)
{
    TMarkerList& markers = p.JpegMarkers;
    UpdateResolutionResource(markers, p.HorizontalDpi, p.VerticalDpi);
    if (p.IptcRecords.Modified() || (p.IptcRecords.Count() > 0 && markers.Count() == 0)) {
        std::vector<uint8_t> block = p.IptcRecords.SaveToBuffer(true);
        int32_t at = markers.IndexOf(0xED);
        if (!block.empty() && block.size() <= 65533) {
            if (at >= 0) markers.Replace(at, 0xED, static_cast<uint16_t>(block.size()), block.data());
            else markers.Add(0xED, block.data(), static_cast<uint16_t>(block.size()));
        } else if (block.empty() && at >= 0) {
            markers.Delete(at);
        }
    }
    UpdateExifSegment(p, exifThumbnail);
    RemoveMultiPictureIndex(markers);
    UpdateXmpSegment(p);
}

void RemoveMultiPictureIndex(TMarkerList& markers)
{
    for (int32_t i = markers.Count() - 1; i >= 0; --i)
        if (markers.Code(i) == 0xE2 && markers.Size(i) >= sizeof(kMpfSignature) &&
            std::memcmp(markers.Data(i), kMpfSignature, sizeof(kMpfSignature)) == 0)
            markers.Delete(i);
}

void UpdateExifSegment(TIOParams& p, bool exifThumbnail)
{
    p.ExifSaveOutcome = TExifSaveOutcome::AsBuilt;
    p.ExifSaveLosses = {};
    if (!p.HasExifData) return;
    TMarkerList& markers = p.JpegMarkers;
    // The new block takes the place of the one it was built from, so segments of one kind keep
    // their order.
    int32_t at = -1;
    for (int32_t i = 0; i < markers.Count() && at < 0; ++i)
        if (markers.Code(i) == 0xE1 && IsExifBlock(markers.Data(i), markers.Size(i))) at = i;
    // A block too long for one segment loses its thumbnail first; when even that does not fit,
    // the source's block stays as it was rather than lose any other value, unless a change must
    // reach it: then the maker note goes, and at last the block.
    const TJpegThumbnailCodec thumbnails;
    TExifBuildLosses losses;
    std::vector<uint8_t> block = BuildExifBlock(p, thumbnails, {exifThumbnail, true}, &losses);
    if (block.size() > kMaxPayload) {
        block = BuildExifBlock(p, thumbnails, {false, true}, &losses);
        p.ExifSaveOutcome = TExifSaveOutcome::WithoutThumbnail;
    }
    if (block.size() > kMaxPayload && p.ExifSourceMustNotStay) {
        block = BuildExifBlock(p, thumbnails, {false, false}, &losses);
        p.ExifSaveOutcome = TExifSaveOutcome::WithoutMakerNote;
        if (block.size() > kMaxPayload) {
            block.clear();
            p.ExifSaveOutcome = TExifSaveOutcome::Dropped;
        }
    }
    if (block.size() <= kMaxPayload) {
        PutSegment(markers, at, block);
        if (!block.empty()) p.ExifSaveLosses = {losses.unreadableEntries, losses.makerNote};
    } else {
        p.ExifSaveOutcome = TExifSaveOutcome::SourceKept;
    }
}

void UpdateXmpSegment(TIOParams& p)
{
    TMarkerList& markers = p.JpegMarkers;
    int32_t xmpAt = -1;
    for (int32_t i = 0; i < markers.Count() && xmpAt < 0; ++i)
        if (markers.Code(i) == 0xE1 && FindXmpPacket(markers.Data(i), markers.Size(i)) >= 0) xmpAt = i;
    PutSegment(markers, xmpAt, p.XmpPacket.empty() ? std::vector<uint8_t>{} : BuildXmpBlock(p.XmpPacket));
}

}  // namespace velorin
