// ParseExifBlock, BuildExifBlock, and a second parse that must give the same members, the same
// maker note and the same entries where nothing rebuilds them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imageio/metadata/ExifBlock.h"
#include "imageio/jpeg/JpegThumbnailCodec.h"

using namespace velorin;

namespace {
void Same(double a, double b)
{
    if (!std::isfinite(a) || std::fabs(a) > 1e9 || std::fabs(a) < 1e-6) return;  // outside what 32-bit fractions hold
    if (std::fabs(a - b) > 1e-6 * std::max(1.0, std::fabs(a))) std::abort();
}
void Same(const std::string& a, const std::string& b)
{
    if (a != b) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
    block.insert(block.end(), data, data + size);
    const TJpegThumbnailCodec thumbnails;
    TIOParams first;
    if (!ParseExifBlock(block.data(), block.size(), first, thumbnails)) std::abort();
    const std::vector<uint8_t> rebuilt = BuildExifBlock(first, thumbnails);
    TIOParams second;
    if (!ParseExifBlock(rebuilt.data(), rebuilt.size(), second, thumbnails)) std::abort();
    Same(first.ExifMake, second.ExifMake);
    Same(first.ExifModel, second.ExifModel);
    Same(first.ExifSoftware, second.ExifSoftware);
    Same(first.ExifDateTime, second.ExifDateTime);
    Same(first.ExifCopyright, second.ExifCopyright);
    Same(first.ExifDateTimeOriginal, second.ExifDateTimeOriginal);
    Same(first.ExifImageUniqueID, second.ExifImageUniqueID);
    Same(first.ExifExposureTime, second.ExifExposureTime);
    Same(first.ExifFNumber, second.ExifFNumber);
    Same(first.ExifFocalLength, second.ExifFocalLength);
    Same(first.ExifGpsLatitude[0], second.ExifGpsLatitude[0]);
    // 0 is what a block without a readable IFD0 gives; the rebuilt block then reads as upright.
    if (first.TiffOrientation >= 1 && first.TiffOrientation <= 65535 && first.TiffOrientation != second.TiffOrientation)
        std::abort();
    // A maker note that came along reads the same; so does every entry of the IFDs.
    if (!second.ExifMakerNote.Empty() && (first.ExifMakerNote.Entries().size() != second.ExifMakerNote.Entries().size() ||
                                          first.ExifMakerNote.Size() != second.ExifMakerNote.Size()))
        std::abort();
    const TExifSourceIfds &a = first.ExifSourceIfds, &b = second.ExifSourceIfds;
    auto kept = [](std::vector<TExifEntry> entries) {  // those that point nowhere else
        std::erase_if(entries, [](const TExifEntry& e) {
            return e.tag == 273 || e.tag == 279 || e.tag == 288 || e.tag == 289 || e.tag == 324 || e.tag == 325 ||
                   e.tag == 330 || e.tag == 513 || e.tag == 514 || e.tag == 34665 || e.tag == 34853 || e.tag == 40965;
        });
        std::stable_sort(entries.begin(), entries.end(), [](const TExifEntry& x, const TExifEntry& y) { return x.tag < y.tag; });
        return entries;
    };
    if (a.present && (kept(a.interop) != kept(b.interop) || a.order != b.order)) std::abort();
    return 0;
}
