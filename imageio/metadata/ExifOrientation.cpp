#include "imageio/metadata/ExifOrientation.h"

#include <utility>

#include "imageio/io/ByteView.h"
#include "imageio/metadata/ExifSignature.h"
#include "imageio/metadata/ExifValueReader.h"
#include "imageio/metadata/XmpOrientation.h"
#include "imaging/ImageTurn.h"

namespace velorin {

void ApplyExifOrientation(TImageBuffer& buffer, int orientation) { TurnUpright(buffer, orientation); }

int32_t ReadOrientation(const TIfdReader& reader, const std::vector<TIfdEntry>& ifd0)
{
    int32_t v = 1;
    if (const TIfdEntry* e = FindTag(ifd0, 274)) ReadExifInteger(reader, *e, v);
    return v;
}

int32_t MarkersOrientation(const TMarkerList& markers)
{
    for (int32_t i = 0; i < markers.Count(); ++i) {
        const uint8_t* payload = markers.Data(i);
        const size_t size = markers.Size(i);
        if (markers.Code(i) != 0xE1 || !IsExifBlock(payload, size)) continue;
        const ByteView tiff(size > 6 ? payload + 6 : payload, size > 6 ? size - 6 : 0);
        TTiffHeader header;
        if (!ReadTiffHeader(tiff, 0, header) || header.firstIfd == 0) return 0;
        const TIfdReader r(tiff, header.order, kTiffHeaderSize);
        const std::vector<TIfdEntry> ifd0 = r.Entries(header.firstIfd);
        return ifd0.empty() ? 0 : ReadOrientation(r, ifd0);
    }
    return 0;
}

void MarkUpright(TIOParams& params, int orientation)
{
    params.SetOrientation(1);
    params.ExifSourceMustNotStay = true;  // the source's block would turn the upright picture again
    if (TurnSwapsSides(orientation) && params.ExifPixelXDimension > 0 && params.ExifPixelYDimension > 0)
        std::swap(params.ExifPixelXDimension, params.ExifPixelYDimension);
    SetXmpOrientation(params.XmpPacket, 1);
}

}  // namespace velorin
