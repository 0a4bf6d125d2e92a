#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace velorin {

// Horizontally resampled source rows [first, first + count), kept while target rows need them.
// Rows are made on demand and slid down the image, so only a window of rows is ever held.
class TRowWindow {
public:
    TRowWindow(int32_t rowBytes, std::function<void(int32_t, uint8_t*)> make) : rowBytes_(rowBytes), make_(std::move(make)) {}
    void Cover(int32_t lo, int32_t hi)  // rows lo..hi inclusive become available
    {
        if (lo >= first_ && hi < first_ + count_) return;
        const int32_t newCount = hi - lo + 1;
        std::vector<uint8_t> next(static_cast<size_t>(newCount) * rowBytes_);
        for (int32_t y = lo; y <= hi; ++y) {
            uint8_t* dst = next.data() + static_cast<size_t>(y - lo) * rowBytes_;
            if (y >= first_ && y < first_ + count_) std::memcpy(dst, Row(y), static_cast<size_t>(rowBytes_));
            else make_(y, dst);
        }
        rows_.swap(next);
        first_ = lo;
        count_ = newCount;
    }
    const uint8_t* Row(int32_t y) const { return rows_.data() + static_cast<size_t>(y - first_) * rowBytes_; }

private:
    int32_t rowBytes_;
    std::function<void(int32_t, uint8_t*)> make_;
    std::vector<uint8_t> rows_;
    int32_t first_ = 0, count_ = 0;
};

}  // namespace velorin
