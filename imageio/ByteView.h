#pragma once
// Bounds-checked reading of untrusted bytes: every access says whether it fit.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velorin {

class ByteView {
public:
    ByteView() = default;
    ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Size() const { return size_; }
    const uint8_t* Data() const { return data_; }
    bool Has(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }

    bool U8(size_t offset, uint8_t& v) const
    {
        if (!Has(offset, 1)) return false;
        v = data_[offset];
        return true;
    }
    bool U16BE(size_t offset, uint16_t& v) const
    {
        if (!Has(offset, 2)) return false;
        v = static_cast<uint16_t>(data_[offset] << 8 | data_[offset + 1]);
        return true;
    }
    bool U32BE(size_t offset, uint32_t& v) const
    {
        if (!Has(offset, 4)) return false;
        v = static_cast<uint32_t>(data_[offset]) << 24 | static_cast<uint32_t>(data_[offset + 1]) << 16 |
            static_cast<uint32_t>(data_[offset + 2]) << 8 | data_[offset + 3];
        return true;
    }
    bool Equals(size_t offset, const void* bytes, size_t count) const
    {
        return Has(offset, count) && std::memcmp(data_ + offset, bytes, count) == 0;
    }
    // First position >= from where the bytes start, or npos.
    size_t Find(size_t from, const void* bytes, size_t count) const
    {
        for (size_t p = from; Has(p, count); ++p)
            if (std::memcmp(data_ + p, bytes, count) == 0) return p;
        return npos;
    }
    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Overflow-checked size arithmetic.
inline bool AddSize(size_t a, size_t b, size_t& out) { return !__builtin_add_overflow(a, b, &out); }
inline bool MulSize(size_t a, size_t b, size_t& out) { return !__builtin_mul_overflow(a, b, &out); }

}  // namespace velorin
