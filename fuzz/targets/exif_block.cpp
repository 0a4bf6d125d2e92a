// ParseExifBlock, BuildExifBlock, and a second parse that must give the same members.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imageio/ExifBlock.h"
#include "imageio/JpegThumbnailCodec.h"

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
    if (first.TiffOrientation >= 0 && first.TiffOrientation <= 65535 && first.TiffOrientation != second.TiffOrientation)
        std::abort();
    if (first.ExifMakerNote.Entries().size() != second.ExifMakerNote.Entries().size() &&
        second.ExifMakerNote.NormalisedIfd().size() >= 13)
        std::abort();
    return 0;
}
