#include "imageio/jpeg/JpegSizeSearch.h"

#include <algorithm>

#include "imageio/io/Stream.h"
#include "imageio/jpeg/JpegMarkerUpdate.h"
#include "imageio/jpeg/JpegWriter.h"

namespace velorin {

namespace {

// What the kept segments add to the file: each its payload, marker and length.
int64_t SegmentBytes(const TMarkerList& markers)
{
    int64_t total = 0;
    for (int32_t i = 0; i < markers.Count(); ++i)
        if (markers.Code(i) != 0xEE) total += 4 + markers.Size(i);  // the writer makes its own Adobe segment
    return total;
}

}  // namespace

void EncodeJpegAt(std::vector<uint8_t>& bytes, TImageBuffer& image, TIOParams& params, TProgressContext& context)
{
    TMemoryStream stream;
    WriteJpegStream(stream, image, params, context);
    bytes = stream.Bytes();
}

TJpegSizeResult EncodeJpegWithin(std::vector<uint8_t>& bytes, TImageBuffer& image, TIOParams& params,
                                 int64_t maxBytes, TProgressContext& context)
{
    if (image.PixelFormat() != pf24RGB && image.PixelFormat() != pf1g) image.SetPixelFormat(pf24RGB);
    TQualitySearch search(
        [&](int32_t quality, std::vector<uint8_t>& out) {
            params.JpegQuality = quality;
            EncodeJpegAt(out, image, params, context);
        },
        maxBytes, context);
    // The parameters end with the quality of the bytes given.
    auto give = [&](TJpegSizeResult result) {
        if (result.quality > 0) params.JpegQuality = result.quality;
        return result;
    };
    const int32_t chosen = std::clamp(params.JpegQuality, 1, 100);
    UpdateJpegMarkers(params);
    TQualitySearch::TTry hi = search.Encode(chosen);
    if (search.Failed() || search.Fits(hi)) return give(search.Give(hi, bytes));
    // The thumbnail goes before any quality does. The segments are written as they are, so the
    // file shrinks by exactly what the EXIF segment does.
    const int64_t withThumbnail = SegmentBytes(params.JpegMarkers);
    UpdateJpegMarkers(params, false);
    const int64_t saved = withThumbnail - SegmentBytes(params.JpegMarkers);
    if (saved > 0) {
        search.Result().thumbnailDropped = true;
        hi.size -= saved;
        hi.bytes.clear();
        if (search.Fits(hi)) {
            hi = search.Encode(chosen);
            if (search.Failed() || search.Fits(hi)) return give(search.Give(hi, bytes));
        }
    }
    return give(search.Finish(std::move(hi), chosen, SegmentBytes(params.JpegMarkers), bytes));
}

}  // namespace velorin
