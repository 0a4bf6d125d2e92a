#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace velorin {

// Horizontally resampled source rows, made on demand for the target rows that read them and slid
// down the image, so only a window of rows is ever held.
class TRowWindow {
public:
    TRowWindow(int32_t rowBytes, std::function<void(int32_t, uint8_t*)> make) : rowBytes_(rowBytes), make_(std::move(make)) {}

    // Room for spans of up to `rows` rows, so no later cover has to start the ring afresh.
    void Reserve(int32_t rows)
    {
        if (rows <= capacity_) return;
        capacity_ = rows;
        rows_.assign(static_cast<size_t>(capacity_) * rowBytes_, 0);
        count_ = 0;
    }
    // Rows lo..hi (inclusive) become available. Rows sit in a ring by their number, so the rows
    // kept from the last cover stay where they are and only new ones are made.
    void Cover(int32_t lo, int32_t hi)
    {
        const int32_t n = hi - lo + 1;
        if (n > capacity_) {
            capacity_ = n + n / 2 + 1;
            rows_.assign(static_cast<size_t>(capacity_) * rowBytes_, 0);
            count_ = 0;
        }
        for (int32_t y = lo; y <= hi; ++y)
            if (y < first_ || y >= first_ + count_) make_(y, Slot(y));
        first_ = lo;
        count_ = n;
    }
    const uint8_t* Row(int32_t y) const { return rows_.data() + static_cast<size_t>(y % capacity_) * rowBytes_; }

private:
    uint8_t* Slot(int32_t y) { return rows_.data() + static_cast<size_t>(y % capacity_) * rowBytes_; }

    int32_t rowBytes_;
    std::function<void(int32_t, uint8_t*)> make_;
    std::vector<uint8_t> rows_;
    int32_t capacity_ = 0, first_ = 0, count_ = 0;
};

// What a window needs to know of the spans of target rows [from, to): the widest, and whether they
// only ever move down the image (each source row then made once, in order). `span(k, lo, hi)` gives
// the rows target row k reads; lo > hi means none.
struct TSpanWalk {
    int32_t widest = 0;
    bool forward = true;
};

template <typename Span>
TSpanWalk WalkSpans(int32_t from, int32_t to, Span span)
{
    TSpanWalk walk;
    int32_t lastLo = INT32_MIN, lastHi = INT32_MIN;
    for (int32_t k = from; k < to; ++k) {
        int32_t lo, hi;
        span(k, lo, hi);
        if (lo > hi) continue;
        walk.widest = std::max(walk.widest, hi - lo + 1);
        if (lo < lastLo || hi < lastHi) walk.forward = false;
        lastLo = lo;
        lastHi = hi;
    }
    return walk;
}

}  // namespace velorin
