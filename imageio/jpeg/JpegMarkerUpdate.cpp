#include "imageio/jpeg/JpegMarkerUpdate.h"

#include <vector>

#include "imageio/jpeg/JpegThumbnailCodec.h"
#include "imageio/metadata/ExifBlock.h"
#include "imageio/metadata/ExifSignature.h"
#include "imageio/metadata/ResolutionResource.h"
#include "imageio/metadata/XmpBlock.h"

namespace velorin {

namespace {

// An APP1 payload in place of the segment at `at` (-1: appended); an empty or oversized one removes it.
void PutSegment(TMarkerList& markers, int32_t at, const std::vector<uint8_t>& block)
{
    const bool fits = !block.empty() && block.size() <= 65533;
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
    if (p.HasExifData) {
        // A block too long for one segment loses its thumbnail first, then its maker note;
        // when even that does not fit the photo is saved without EXIF rather than not at all.
        const TJpegThumbnailCodec thumbnails;
        std::vector<uint8_t> block = BuildExifBlock(p, thumbnails, {exifThumbnail, true});
        if (block.size() > 65533) block = BuildExifBlock(p, thumbnails, {false, true});
        if (block.size() > 65533) block = BuildExifBlock(p, thumbnails, {false, false});
        // The new segments take the old ones' places, so segments of one kind keep their order.
        int32_t at = -1;
        for (int32_t i = 0; i < markers.Count() && at < 0; ++i)
            if (markers.Code(i) == 0xE1 && IsExifBlock(markers.Data(i), markers.Size(i))) at = i;
        PutSegment(markers, at, block);
    }
    int32_t xmpAt = -1;
    for (int32_t i = 0; i < markers.Count() && xmpAt < 0; ++i)
        if (markers.Code(i) == 0xE1 && FindXmpPacket(markers.Data(i), markers.Size(i)) >= 0) xmpAt = i;
    PutSegment(markers, xmpAt, p.XmpPacket.empty() ? std::vector<uint8_t>{} : BuildXmpBlock(p.XmpPacket));
}

}  // namespace velorin
