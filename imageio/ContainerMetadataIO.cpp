#include "imageio/ContainerMetadataIO.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imageio/jpeg/JpegThumbnailCodec.h"
#include "imageio/metadata/ExifBlock.h"
#include "imageio/metadata/ExifOrientation.h"
#include "imageio/metadata/IptcXmp.h"
#include "imageio/metadata/MarkerList.h"
#include "imageio/metadata/XmpBlock.h"
#include "imageio/metadata/XmpExtension.h"
#include "imageio/metadata/XmpText.h"

namespace velorin {

namespace {

constexpr char kExifHeader[] = "Exif\0\0";  // six bytes with the final zero
constexpr size_t kMaxSegmentPayload = 65533;

// The profile as the JPEG reader keeps it: APP2 segments of "ICC_PROFILE", a zero, the chunk's
// number and the count, then up to 65,519 bytes of it each.
void AddIccSegments(const std::vector<uint8_t>& icc, TMarkerList& markers)
{
    constexpr size_t kChunk = kMaxSegmentPayload - 14;
    const size_t count = (icc.size() + kChunk - 1) / kChunk;
    if (count == 0 || count > 255) return;
    for (size_t i = 0; i < count; ++i) {
        const size_t from = i * kChunk, size = std::min(kChunk, icc.size() - from);
        std::vector<uint8_t> segment(14 + size);
        std::copy_n("ICC_PROFILE", 12, segment.begin());
        segment[12] = static_cast<uint8_t>(i + 1);
        segment[13] = static_cast<uint8_t>(count);
        std::copy_n(icc.begin() + static_cast<std::ptrdiff_t>(from), size, segment.begin() + 14);
        markers.Add(0xE2, segment.data(), static_cast<uint16_t>(segment.size()));
    }
}

// The colour space a profile's header names, four letters at byte 16 ("RGB ", "GRAY", "CMYK").
bool ProfileSpaceIs(const std::vector<uint8_t>& icc, const char (&space)[5])
{
    return ByteView(icc.data(), icc.size()).Equals(16, space, 4);
}

// IFD0 entries that lay out a TIFF's own picture (ImageWidth, ImageLength, BitsPerSample,
// Compression, PhotometricInterpretation, SamplesPerPixel, PlanarConfiguration). A HEIF's EXIF
// may give them for the stored picture; a written file has its own size and turn, and a JPEG's
// EXIF may not hold them.
bool DescribesStoredPicture(uint16_t tag)
{
    return tag == 256 || tag == 257 || tag == 258 || tag == 259 || tag == 262 || tag == 277 || tag == 284;
}

std::vector<uint8_t> ExifPayload(const std::vector<uint8_t>& tiff)
{
    std::vector<uint8_t> payload(6 + tiff.size());
    std::copy_n(kExifHeader, 6, payload.begin());
    std::copy(tiff.begin(), tiff.end(), payload.begin() + 6);
    return payload;
}

}  // namespace

void TakeContainerMetadata(const TContainerMetadata& metadata, bool turnedByFile, TImageBuffer& image,
                           TIOParams& params, const TJpegLimits& limits)
{
    params.SetHorizontalDpi(0);
    params.SetVerticalDpi(0);
    if (!metadata.icc.empty()) {
        params.EnsureEmbeddedIccProfile().bytes = metadata.icc;
        AddIccSegments(metadata.icc, params.JpegMarkers);
    }
    if (!metadata.exif.empty()) {
        const std::vector<uint8_t> payload = ExifPayload(metadata.exif);
        // A block over one segment's size is still parsed: a JPEG save builds it anew or says it could not.
        if (payload.size() <= kMaxSegmentPayload)
            params.JpegMarkers.Add(0xE1, payload.data(), static_cast<uint16_t>(payload.size()));
        const TJpegThumbnailCodec thumbnails(limits);
        const bool parsed = ParseExifBlock(payload.data(), payload.size(), params, thumbnails);
        std::erase_if(params.ExifSourceIfds.ifd0, [](const TExifEntry& e) { return DescribesStoredPicture(e.tag); });
        if (parsed && params.ExifXResolution > 0 && params.ExifYResolution > 0) {
            const double factor = params.ExifResolutionUnit == 3 ? 2.54 : 1.0;
            params.SetHorizontalDpi(static_cast<int32_t>(params.ExifXResolution * factor));
            params.SetVerticalDpi(static_cast<int32_t>(params.ExifYResolution * factor));
        }
    }
    if (!metadata.xmp.empty()) {
        std::vector<uint8_t> payload = BuildXmpBlock(metadata.xmp);
        if (!payload.empty() && payload.size() <= kMaxSegmentPayload)
            params.JpegMarkers.Add(0xE1, payload.data(), static_cast<uint16_t>(payload.size()));
        params.XmpPacket = metadata.xmp;
    }
    const int32_t orientation = params.ExifOrientation;
    if (turnedByFile) {
        // The EXIF sizes may still be the stored picture's, before the file's turn.
        const int32_t w = params.ImageWidth, h = params.ImageHeight;  // the picture's, also under a thumbnail
        const bool swapped = w != h && params.ExifPixelXDimension == h && params.ExifPixelYDimension == w;
        if (orientation > 1 || swapped) MarkUpright(params, swapped ? 6 : 1);
        else params.SetOrientation(1);
    } else if (params.JpegAutoOrient && orientation > 1 && !image.IsEmpty()) {
        ApplyExifOrientation(image, orientation);
        params.SetOrientation(1);
    }
}

int32_t ContainerOrientation(const TContainerMetadata& metadata, bool turnedByFile)
{
    if (turnedByFile) return 1;
    if (metadata.exif.empty()) return 0;
    const std::vector<uint8_t> payload = ExifPayload(metadata.exif);
    if (payload.size() > kMaxSegmentPayload) return 0;
    TMarkerList markers;
    markers.Add(0xE1, payload.data(), static_cast<uint16_t>(payload.size()));
    return MarkersOrientation(markers);
}

TContainerMetadata ContainerMetadataToWrite(TIOParams& params, bool grayPicture, bool keepsComment)
{
    TContainerMetadata metadata;
    for (int32_t i = 0; i < params.JpegMarkers.Count(); ++i) {
        if (params.JpegMarkers.Code(i) != 0xFE) continue;
        std::string text(reinterpret_cast<const char*>(params.JpegMarkers.Data(i)), params.JpegMarkers.Size(i));
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
        if (text.empty()) continue;
        if (!metadata.comment.empty()) metadata.comment += '\n';
        metadata.comment += text;
    }
    params.CommentNotKept = !keepsComment && !metadata.comment.empty();
    if (!keepsComment) metadata.comment.clear();
    if (params.HasExifData) {
        const TJpegThumbnailCodec thumbnails(TJpegLimits{});
        const std::vector<uint8_t> block = BuildExifBlock(params, thumbnails, {params.ContainerExifThumbnail, true});
        if (block.size() > 6) metadata.exif.assign(block.begin() + 6, block.end());
    }
    metadata.xmp = params.XmpPacket;
    // Every container takes UTF-8, and a PNG's text chunk nothing else; the IPTC core goes into it.
    if (std::string utf8; XmpAsUtf8(metadata.xmp, utf8) == TXmpEncoding::Wide) metadata.xmp = std::move(utf8);
    // A JPEG's extended XMP has no segments of its own here: it joins the packet.
    JoinExtendedXmp(params.JpegMarkers, metadata.xmp);
    if (params.EmbeddedIccProfile && ProfileSpaceIs(params.EmbeddedIccProfile->bytes, grayPicture ? "GRAY" : "RGB "))
        metadata.icc = params.EmbeddedIccProfile->bytes;
    // IPTC goes into the XMP packet as its IPTC core, into a packet of its own where the photo has none.
    params.IptcNotKept = params.IptcRecords.Count() > 0 && !AddIptcToXmp(params.IptcRecords, metadata.xmp);
    return metadata;
}

int64_t ContainerThumbnailBytes(TIOParams& params)
{
    if (!params.HasExifData) return 0;
    const TJpegThumbnailCodec thumbnails(TJpegLimits{});
    const auto with = static_cast<int64_t>(BuildExifBlock(params, thumbnails, {true, true}).size());
    const auto without = static_cast<int64_t>(BuildExifBlock(params, thumbnails, {false, true}).size());
    return std::max<int64_t>(with - without, 0);
}

}  // namespace velorin
