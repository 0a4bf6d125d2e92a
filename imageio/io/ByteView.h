#pragma once
// Bounds-checked reading of untrusted bytes: every access says whether it fit. Also the one set of
// byte-order loads and stores the codecs share.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velorin {

enum class ByteOrder : uint8_t { Little, Big };

// Unchecked: the caller has made sure the bytes are there (a ByteView's Has, or a buffer of its own).
inline uint16_t Load16(const uint8_t* p, ByteOrder order)
{
    return order == ByteOrder::Little ? static_cast<uint16_t>(p[0] | p[1] << 8) : static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t Load32(const uint8_t* p, ByteOrder order)
{
    const uint32_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    return order == ByteOrder::Little ? b0 | b1 << 8 | b2 << 16 | b3 << 24 : b0 << 24 | b1 << 16 | b2 << 8 | b3;
}
inline void Store16(uint8_t* p, uint16_t v, ByteOrder order)
{
    const int first = order == ByteOrder::Little ? 0 : 1;
    p[first] = static_cast<uint8_t>(v);
    p[1 - first] = static_cast<uint8_t>(v >> 8);
}
inline void Store32(uint8_t* p, uint32_t v, ByteOrder order)
{
    for (int i = 0; i < 4; ++i) p[order == ByteOrder::Little ? i : 3 - i] = static_cast<uint8_t>(v >> (8 * i));
}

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
    bool U16(size_t offset, ByteOrder order, uint16_t& v) const
    {
        if (!Has(offset, 2)) return false;
        v = Load16(data_ + offset, order);
        return true;
    }
    bool U32(size_t offset, ByteOrder order, uint32_t& v) const
    {
        if (!Has(offset, 4)) return false;
        v = Load32(data_ + offset, order);
        return true;
    }
    bool U16BE(size_t offset, uint16_t& v) const { return U16(offset, ByteOrder::Big, v); }
    bool U32BE(size_t offset, uint32_t& v) const { return U32(offset, ByteOrder::Big, v); }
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
