#include "imageio/metadata/ResolutionResource.h"

#include "imageio/io/ByteView.h"
#include "imageio/metadata/MarkerList.h"

namespace velorin {

void UpdateResolutionResource(TMarkerList& list, int32_t horizontalDpi, int32_t verticalDpi)
{
    int32_t index = list.IndexOf(0xED);
    if (index < 0) return;
    std::vector<uint8_t> payload = list.Payload(index);
    ByteView view(payload.data(), payload.size());
    static const uint8_t kTag[6] = {'8', 'B', 'I', 'M', 0x03, 0xED};
    size_t p = view.Find(0, kTag, sizeof(kTag));
    if (p == ByteView::npos) return;
    p += 6;
    uint8_t nameLength;
    if (!view.U8(p, nameLength)) return;
    size_t nameTotal = 1 + static_cast<size_t>(nameLength);
    p += nameTotal + (nameTotal & 1);
    uint32_t size;
    if (!view.U32BE(p, size)) return;
    p += 4;
    if (size < 16 || !view.Has(p, 16)) return;
    // Fixed-point dots per inch, then the units of display (inches) for each direction.
    uint8_t* info = payload.data() + p;
    Store32(info, static_cast<uint32_t>(horizontalDpi) * 65536u, ByteOrder::Big);
    Store16(info + 4, 1, ByteOrder::Big);
    Store16(info + 6, 1, ByteOrder::Big);
    Store32(info + 8, static_cast<uint32_t>(verticalDpi) * 65536u, ByteOrder::Big);
    Store16(info + 12, 1, ByteOrder::Big);
    Store16(info + 14, 1, ByteOrder::Big);
    list.Replace(index, 0xED, static_cast<uint16_t>(payload.size()), payload.data());
}

}  // namespace velorin
