#include "imageio/MarkerList.h"

#include <cstring>
#include <utility>

#include "imageio/MetadataBlocks.h"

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

void TMarkerList::Exchange(int32_t i, int32_t j)
{
    std::swap(codes_[i], codes_[j]);
    std::swap(payloads_[i], payloads_[j]);
}

// The classic in-place quicksort with a tracked pivot position; its exact exchanges decide the
// order of equal codes, which files written before rely on.
void TMarkerList::QuickSort(int32_t left, int32_t right)
{
    int32_t I, J, P;
    do {
        I = left;
        J = right;
        P = left + (right - left) / 2;
        do {
            while (Compare(I, P) < 0) ++I;
            while (Compare(J, P) > 0) --J;
            if (I <= J) {
                if (I == P) P = J;
                else if (J == P) P = I;
                Exchange(I, J);
                ++I;
                --J;
            }
        } while (I <= J);
        if (left < J) QuickSort(left, J);
        left = I;
    } while (I < right);
}

void TMarkerList::SortForWriting()
{
    if (Count() > 0) QuickSort(0, Count() - 1);
    int32_t first = IndexOf(0xE1);
    if (first < 0) return;
    for (int32_t k = first + 1; k < Count(); ++k)
        if (codes_[k] == 0xE1 && IsExifBlock(payloads_[k].data(), payloads_[k].size())) Exchange(first, k);
}

}  // namespace velorin
