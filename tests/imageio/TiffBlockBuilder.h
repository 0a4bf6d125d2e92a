#pragma once
// Builds EXIF APP1 payloads by hand, in either byte order, for tests.
#include <cstdint>
#include <string>
#include <vector>

namespace velorin::test {

class TiffBlockBuilder {
public:
    struct Tag {
        uint16_t tag, type;
        uint32_t count;
        std::vector<uint8_t> value;  // already in the block's byte order
    };
    using Ifd = std::vector<Tag>;

    explicit TiffBlockBuilder(bool little) : little_(little) {}

    std::vector<uint8_t> U16(uint16_t v) const { return little_ ? std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)} : std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)}; }
    std::vector<uint8_t> U32(uint32_t v) const
    {
        std::vector<uint8_t> b(4);
        for (int i = 0; i < 4; ++i) b[little_ ? i : 3 - i] = uint8_t(v >> (8 * i));
        return b;
    }
    Tag Short(uint16_t tag, uint16_t v) const { return {tag, 3, 1, U16(v)}; }
    Tag Long(uint16_t tag, uint32_t v) const { return {tag, 4, 1, U32(v)}; }
    Tag Rational(uint16_t tag, uint32_t num, uint32_t den) const
    {
        auto b = U32(num);
        auto d = U32(den);
        b.insert(b.end(), d.begin(), d.end());
        return {tag, 5, 1, b};
    }
    Tag Rationals(uint16_t tag, std::vector<std::pair<uint32_t, uint32_t>> values) const
    {
        std::vector<uint8_t> b;
        for (auto [n, d] : values) {
            auto x = U32(n), y = U32(d);
            b.insert(b.end(), x.begin(), x.end());
            b.insert(b.end(), y.begin(), y.end());
        }
        return {tag, 5, static_cast<uint32_t>(values.size()), b};
    }
    Tag Ascii(uint16_t tag, const std::string& s) const
    {
        std::vector<uint8_t> b(s.begin(), s.end());
        return {tag, 2, static_cast<uint32_t>(b.size()), b};
    }
    Tag Bytes(uint16_t tag, uint16_t type, std::vector<uint8_t> b) const { return {tag, type, static_cast<uint32_t>(b.size()), b}; }

    // IFD0, then the Exif and GPS IFDs when given (their pointers are added to IFD0), the
    // interoperability IFD (its pointer added to the Exif IFD), then IFD1.
    std::vector<uint8_t> Build(Ifd ifd0, Ifd exif = {}, const Ifd& gps = {}, const Ifd& ifd1 = {},
                               const std::vector<uint8_t>& ifd1Data = {}, const Ifd& interop = {}) const
    {
        std::vector<uint8_t> t = {uint8_t(little_ ? 'I' : 'M'), uint8_t(little_ ? 'I' : 'M')};
        auto a = U16(42);
        t.insert(t.end(), a.begin(), a.end());
        auto o = U32(8);
        t.insert(t.end(), o.begin(), o.end());
        // Sizes first, so every IFD's offset is known before it is written.
        auto size = [](const Ifd& ifd) {
            size_t n = 2 + 12 * ifd.size() + 4;
            for (const Tag& x : ifd)
                if (x.value.size() > 4) n += x.value.size() + (x.value.size() & 1);
            return n;
        };
        if (!interop.empty()) exif.push_back(Long(40965, 0));
        if (!exif.empty()) ifd0.push_back(Long(34665, 0));
        if (!gps.empty()) ifd0.push_back(Long(34853, 0));
        const uint32_t at0 = 8;
        const uint32_t atExif = at0 + static_cast<uint32_t>(size(ifd0));
        const uint32_t atGps = atExif + static_cast<uint32_t>(exif.empty() ? 0 : size(exif));
        const uint32_t atInterop = atGps + static_cast<uint32_t>(gps.empty() ? 0 : size(gps));
        const uint32_t atIfd1 = atInterop + static_cast<uint32_t>(interop.empty() ? 0 : size(interop));
        const uint32_t atData = atIfd1 + static_cast<uint32_t>(ifd1.empty() ? 0 : size(ifd1));
        for (Tag& x : ifd0) {
            if (x.tag == 34665) x.value = U32(atExif);
            if (x.tag == 34853) x.value = U32(atGps);
        }
        for (Tag& x : exif)
            if (x.tag == 40965) x.value = U32(atInterop);
        Write(t, ifd0, ifd1.empty() ? 0 : atIfd1);
        if (!exif.empty()) Write(t, exif, 0);
        if (!gps.empty()) Write(t, gps, 0);
        if (!interop.empty()) Write(t, interop, 0);
        if (!ifd1.empty()) {
            Ifd copy = ifd1;
            for (Tag& x : copy)
                if (x.tag == 513) x.value = U32(atData);
            Write(t, copy, 0);
        }
        t.insert(t.end(), ifd1Data.begin(), ifd1Data.end());
        std::vector<uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
        block.insert(block.end(), t.begin(), t.end());
        return block;
    }

    // A maker note: `header`, then an IFD whose values longer than four bytes follow it, each
    // position counted `base` bytes before the note's start (0: from the note itself; the note's
    // place in the TIFF structure for notes that count from there; minus the header's length for
    // notes that count from inside it).
    std::vector<uint8_t> MakerNote(const std::string& header, const Ifd& ifd, int64_t base) const
    {
        std::vector<uint8_t> note(header.begin(), header.end());
        Write(note, ifd, 0, base);
        return note;
    }

private:
    void Write(std::vector<uint8_t>& t, const Ifd& ifd, uint32_t next, int64_t base = 0) const
    {
        const size_t start = t.size();
        size_t data = start + 2 + 12 * ifd.size() + 4;
        auto n = U16(static_cast<uint16_t>(ifd.size()));
        t.insert(t.end(), n.begin(), n.end());
        std::vector<uint8_t> tail;
        for (const Tag& x : ifd) {
            auto tg = U16(x.tag), ty = U16(x.type), c = U32(x.count);
            t.insert(t.end(), tg.begin(), tg.end());
            t.insert(t.end(), ty.begin(), ty.end());
            t.insert(t.end(), c.begin(), c.end());
            if (x.value.size() <= 4) {
                std::vector<uint8_t> f = x.value;
                f.resize(4, 0);
                t.insert(t.end(), f.begin(), f.end());
            } else {
                auto off = U32(static_cast<uint32_t>(static_cast<int64_t>(data + tail.size()) + base));
                t.insert(t.end(), off.begin(), off.end());
                tail.insert(tail.end(), x.value.begin(), x.value.end());
                if (tail.size() & 1) tail.push_back(0);
            }
        }
        auto nx = U32(next);
        t.insert(t.end(), nx.begin(), nx.end());
        t.insert(t.end(), tail.begin(), tail.end());
    }
    bool little_;
};

}  // namespace velorin::test
