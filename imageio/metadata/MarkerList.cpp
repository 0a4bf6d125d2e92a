#include "imageio/metadata/MarkerList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "imageio/metadata/ExifSignature.h"

namespace velorin {

int32_t TMarkerList::IndexOf(uint8_t code) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (codes_[i] == code) return i;
    return -1;
}

void TMarkerList::Add(uint8_t code, const uint8_t* data, uint16_t size)
{
    codes_.push_back(code);
    payloads_.emplace_back(data, data + size);
}

void TMarkerList::Replace(int32_t index, uint8_t code, uint16_t size, const uint8_t* data)
{
    codes_[index] = code;
    payloads_[index].assign(data, data + size);
}

void TMarkerList::Delete(int32_t index)
{
    codes_.erase(codes_.begin() + index);
    payloads_.erase(payloads_.begin() + index);
}

void TMarkerList::Clear()
{
    codes_.clear();
    payloads_.clear();
}

void TMarkerList::CopyFrom(const TMarkerList* other)
{
    if (!other || other == this) return;
    codes_ = other->codes_;
    payloads_ = other->payloads_;
}

int TMarkerList::Compare(int32_t i, int32_t j) const
{
    static const char kIcc[] = "ICC_PROFILE";  // with its terminating zero: 12 bytes
    const auto& a = payloads_[i];
    const auto& b = payloads_[j];
    if (codes_[i] == 0xE2 && codes_[j] == 0xE2 && a.size() > 13 && b.size() > 13 &&
        std::memcmp(a.data(), kIcc, sizeof(kIcc)) == 0 && std::memcmp(b.data(), kIcc, sizeof(kIcc)) == 0)
        return static_cast<int>(a[12]) - static_cast<int>(b[12]);
    return static_cast<int>(codes_[i]) - static_cast<int>(codes_[j]);
}

// Segments of equal code keep their file order: a Photoshop block split over two APP13 segments,
// or the FlashPix stream of several APP2 segments, is only readable in that order. The first EXIF
// segment (the one a load reads and a save rebuilds) moves to the front of the APP1 segments; a
// second one stays behind it, so readers still see the first camera's values.
void TMarkerList::SortForWriting()
{
    std::vector<int32_t> order(static_cast<size_t>(Count()));
    for (int32_t i = 0; i < Count(); ++i) order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [this](int32_t i, int32_t j) { return Compare(i, j) < 0; });
    std::vector<uint8_t> codes;
    std::vector<std::vector<uint8_t>> payloads;
    for (int32_t i : order) {
        codes.push_back(codes_[static_cast<size_t>(i)]);
        payloads.push_back(std::move(payloads_[static_cast<size_t>(i)]));
    }
    codes_ = std::move(codes);
    payloads_ = std::move(payloads);
    const int32_t first = IndexOf(0xE1);
    if (first < 0) return;
    for (int32_t k = first; k < Count(); ++k)
        if (codes_[k] == 0xE1 && IsExifBlock(payloads_[k].data(), payloads_[k].size())) {
            std::rotate(payloads_.begin() + first, payloads_.begin() + k, payloads_.begin() + k + 1);
            return;
        }
}

}  // namespace velorin
