// Taking the location out of the places beside the main EXIF and XMP, on arbitrary bytes; the first
// byte picks the place. A Photoshop block or a thermal camera's FFF structure: a second removal
// finds nothing, and the FFF segments keep their sizes. A JPEG thumbnail: what is left is never
// longer, and a second removal finds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imageio/metadata/ExifStrayLocation.h"
#include "imageio/metadata/FlirGps.h"
#include "imageio/metadata/PhotoshopXmp.h"

using namespace velorin;

namespace {

void Photoshop(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> block = {'P', 'h', 'o', 't', 'o', 's', 'h', 'o', 'p', ' ', '3', '.', '0', 0};
    block.insert(block.end(), data, data + std::min<size_t>(size, 65000));
    TMarkerList markers;
    markers.Add(0xED, block.data(), static_cast<uint16_t>(block.size()));
    RemovePhotoshopXmpLocation(markers);
    if (RemovePhotoshopXmpLocation(markers)) std::abort();
}

void Flir(const uint8_t* data, size_t size)
{
    // Split in two segments where the second byte says.
    if (size < 2) return;
    const size_t split = std::min<size_t>(data[0] * 64u, size - 1);
    TMarkerList markers;
    std::vector<size_t> sizes;
    for (const auto& [from, to] : {std::pair<size_t, size_t>{1, 1 + split}, {1 + split, size}}) {
        std::vector<uint8_t> p = {'F', 'L', 'I', 'R', 0, 1, 0, 1};
        p.insert(p.end(), data + from, data + std::min<size_t>(to, from + 65000));
        markers.Add(0xE1, p.data(), static_cast<uint16_t>(p.size()));
        sizes.push_back(p.size());
    }
    RemoveFlirGpsRecord(markers);
    if (RemoveFlirGpsRecord(markers)) std::abort();
    for (int32_t i = 0; i < markers.Count(); ++i)
        if (markers.Size(i) != sizes[static_cast<size_t>(i)]) std::abort();
}

void Thumbnail(const uint8_t* data, size_t size)
{
    TExifSourceIfds source;
    source.thumbnailChunks = {std::vector<uint8_t>{0xFF, 0xD8}};
    source.thumbnailChunks[0].insert(source.thumbnailChunks[0].end(), data, data + size);
    source.ifd1 = {{513, 4, 1, {0, 0, 0, 0}}, {514, 4, 1, {0, 0, 0, 0}}};
    const size_t before = source.thumbnailChunks[0].size();
    RemoveThumbnailLocation(source);
    if (source.thumbnailChunks[0].size() > before || RemoveThumbnailLocation(source)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    switch (data[0] % 3) {
    case 0: Photoshop(data + 1, size - 1); break;
    case 1: Flir(data + 1, size - 1); break;
    default: Thumbnail(data + 1, size - 1); break;
    }
    return 0;
}
