#include "imageio/metadata/PhotoshopXmp.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "imageio/io/ByteView.h"
#include "imageio/metadata/XmpLocation.h"

namespace velorin {

namespace {

constexpr char kPhotoshopSignature[] = "Photoshop 3.0";  // with its zero: 14 bytes
constexpr uint16_t kXmpResource = 0x0424;

enum class TWalk { Unchanged, Changed, Broken };

void Put32BE(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The block's resources from `at` on, each copied to `out`, the XMP ones without their positions.
TWalk RewriteResources(const ByteView& view, size_t at, std::vector<uint8_t>& out)
{
    bool changed = false;
    while (at < view.Size()) {
        // "8BIM", the resource's number, its name (a length byte and the bytes, padded to even),
        // its size and its data (padded to even).
        uint16_t id = 0;
        uint8_t nameLength = 0;
        if (!view.Equals(at, "8BIM", 4) || !view.U16BE(at + 4, id) || !view.U8(at + 6, nameLength)) {
            // Padding at the end of a block is no resource.
            for (size_t p = at; p < view.Size(); ++p)
                if (view.Data()[p] != 0) return TWalk::Broken;
            out.insert(out.end(), view.Data() + at, view.Data() + view.Size());
            break;
        }
        const size_t name = 1 + static_cast<size_t>(nameLength) + ((1 + nameLength) & 1);
        uint32_t size = 0;
        if (!view.U32BE(at + 6 + name, size)) return TWalk::Broken;
        const size_t data = at + 6 + name + 4;
        if (!view.Has(data, size)) return TWalk::Broken;
        const size_t next = data + size + (size & 1);
        std::string packet(reinterpret_cast<const char*>(view.Data()) + data, size);
        if (id == kXmpResource && RemoveXmpLocation(packet)) {
            changed = true;
            out.insert(out.end(), view.Data() + at, view.Data() + at + 6 + name);
            Put32BE(out, static_cast<uint32_t>(packet.size()));
            out.insert(out.end(), packet.begin(), packet.end());
            if (packet.size() & 1) out.push_back(0);
        } else {
            out.insert(out.end(), view.Data() + at, view.Data() + std::min(next, view.Size()));
        }
        at = next;
    }
    return changed ? TWalk::Changed : TWalk::Unchanged;
}

}  // namespace

bool RemovePhotoshopXmpLocation(TMarkerList& markers)
{
    bool changed = false;
    for (int32_t i = 0; i < markers.Count();) {
        const ByteView view(markers.Data(i), markers.Size(i));
        if (markers.Code(i) != 0xED || !view.Equals(0, kPhotoshopSignature, sizeof(kPhotoshopSignature))) {
            ++i;
            continue;
        }
        std::vector<uint8_t> out(markers.Data(i), markers.Data(i) + sizeof(kPhotoshopSignature));
        switch (RewriteResources(view, sizeof(kPhotoshopSignature), out)) {
        case TWalk::Unchanged: ++i; break;
        case TWalk::Changed:
            changed = true;
            if (out.size() <= 65533) {
                markers.Replace(i, 0xED, static_cast<uint16_t>(out.size()), out.data());
                ++i;
            } else {
                markers.Delete(i);
            }
            break;
        case TWalk::Broken: {
            const std::string text(reinterpret_cast<const char*>(markers.Data(i)), markers.Size(i));
            if (XmpHoldsLocation(text)) {
                markers.Delete(i);
                changed = true;
            } else {
                ++i;
            }
            break;
        }
        }
    }
    return changed;
}

}  // namespace velorin
