// The TIFF IFD reader and writer that the EXIF block, the maker-note walker and the size probe share.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imageio/metadata/tiff/IfdReader.h"
#include "imageio/metadata/tiff/IfdWriter.h"

using namespace velorin;

namespace {

std::vector<uint8_t> Bytes(const ByteView& v) { return std::vector<uint8_t>(v.Data(), v.Data() + v.Size()); }

// An entry written by hand at `at`, in `order`.
void PutEntry(std::vector<uint8_t>& b, size_t at, ByteOrder order, uint16_t tag, uint16_t type, uint32_t count, uint32_t field)
{
    Store16(b.data() + at, tag, order);
    Store16(b.data() + at + 2, type, order);
    Store32(b.data() + at + 4, count, order);
    Store32(b.data() + at + 8, field, order);
}

}  // namespace

TEST(TiffIfd, WrittenStructureReadsBackInBothOrders)
{
    for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        SCOPED_TRACE(order == ByteOrder::Little ? "II" : "MM");
        TIfdWriter w(order);
        const uint8_t odd[3] = {1, 2, 3};
        w.Append(odd, 3);  // the next value must still land at an even position
        const char text[] = "Camera";
        std::vector<TIfdEntry> entries = {w.Put(271, ttAscii, 7, text, 7), w.Short(274, 6), w.Long(34665, 0x01020304),
                                          w.Put(270, ttAscii, 2, "x", 2), w.Short(274, 8)};
        const uint32_t ifd0 = w.WriteIfd(entries);
        const uint32_t ifd1 = w.WriteIfd({w.Long(513, 77)});
        w.Link(ifd0, ifd1);
        w.Header(ifd0);
        const std::vector<uint8_t>& out = w.Bytes();
        EXPECT_EQ(Load32(entries[0].field, order) % 2, 0u);
        EXPECT_EQ(ifd0 % 2, 0u);

        TTiffHeader header;
        ASSERT_TRUE(ReadTiffHeader(ByteView(out.data(), out.size()), 0, header));
        EXPECT_EQ(header.order, order);
        EXPECT_EQ(header.magic, 42);
        EXPECT_EQ(header.firstIfd, ifd0);
        const TIfdReader r(ByteView(out.data(), out.size()), order, kTiffHeaderSize);
        const std::vector<TIfdEntry> read = r.Entries(ifd0);
        ASSERT_EQ(read.size(), 5u);
        // Sorted by tag; the two orientations keep the order they were given in.
        const uint16_t tags[] = {270, 271, 274, 274, 34665};
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(read[i].tag, tags[i]);
        EXPECT_EQ(r.U16(read[2]), 6);
        EXPECT_EQ(r.U16(read[3]), 8);
        EXPECT_EQ(r.U32(read[4]), 0x01020304u);
        EXPECT_EQ(read[1].at, ifd0 + 2 + 12u);
        ByteView value;
        ASSERT_TRUE(r.Value(read[1], value));
        EXPECT_EQ(Bytes(value), std::vector<uint8_t>(text, text + 7));
        ASSERT_TRUE(r.Value(read[0], value));
        EXPECT_EQ(Bytes(value), (std::vector<uint8_t>{'x', 0}));
        EXPECT_EQ(r.Chain(ifd0, 8), (std::vector<uint32_t>{ifd0, ifd1}));
    }
}

TEST(TiffIfd, HostileCountsPositionsAndLoopsReadAsMissing)
{
    const ByteOrder o = ByteOrder::Big;
    std::vector<uint8_t> b(64, 0);
    // An IFD at 8 claiming 5 entries, of which 4 lie inside the 60 bytes read.
    Store16(b.data() + 8, 5, o);
    PutEntry(b, 10, o, 282, ttRational, 2, 48);  // the second element runs past the end
    PutEntry(b, 22, o, 270, ttAscii, 0x40000000, 0xFFFFFFF0);
    TIfdReader r(ByteView(b.data(), 60), o, kTiffHeaderSize);
    std::vector<TIfdEntry> entries = r.Entries(8);
    ASSERT_EQ(entries.size(), 4u);  // 10, 22, 34 and 46 fit in 60 bytes; 58 does not
    EXPECT_TRUE(r.Entries(8, 4).empty());  // more than allowed: none at all
    EXPECT_TRUE(r.Entries(4).empty());    // inside the header
    EXPECT_TRUE(r.Entries(59).empty());   // no room for the count

    uint32_t num = 0, den = 0;
    Store32(b.data() + 48, 3, o);
    Store32(b.data() + 52, 4, o);
    EXPECT_TRUE(r.Rational(entries[0], 0, num, den));
    EXPECT_EQ(num, 3u);
    EXPECT_EQ(den, 4u);
    EXPECT_FALSE(r.Rational(entries[0], 1, num, den));
    EXPECT_FALSE(r.Rational(entries[0], 2, num, den));  // past the count
    ByteView value;
    EXPECT_FALSE(r.Value(entries[0], value));  // 16 bytes from 48 do not fit in 60
    EXPECT_FALSE(r.Value(entries[1], value));  // a position near 4 GB
    TIfdEntry huge = entries[1];
    huge.type = ttDouble;
    huge.count = 0xFFFFFFFF;
    EXPECT_FALSE(r.Value(huge, value));

    // Links: A -> B -> A is a chain of two; a link to itself, into the header or past the end ends it.
    std::vector<uint8_t> c(40, 0);
    Store32(c.data() + 8 + 2, 20, o);   // A at 8, no entries, link to 20
    Store32(c.data() + 20 + 2, 8, o);   // B at 20, link back to A
    const TIfdReader loop(ByteView(c.data(), c.size()), o, kTiffHeaderSize);
    EXPECT_EQ(loop.Chain(8, 10), (std::vector<uint32_t>{8, 20}));
    EXPECT_EQ(loop.Chain(8, 1), (std::vector<uint32_t>{8}));
    for (uint32_t link : {20u, 4u, 40u}) {
        Store32(c.data() + 20 + 2, link, o);
        EXPECT_EQ(loop.Next(20), 0u) << link;
        EXPECT_EQ(loop.Chain(8, 10), (std::vector<uint32_t>{8, 20})) << link;
    }
}

TEST(TiffIfd, ValuesThatFitStandInTheEntryLeftAligned)
{
    TIfdWriter w(ByteOrder::Big);
    const uint8_t three[3] = {7, 8, 9};
    const TIfdEntry e = w.Put(0, ttByte, 3, three, 3);
    EXPECT_EQ(w.Bytes().size(), 8u);  // nothing written out of line
    EXPECT_EQ(std::vector<uint8_t>(e.field, e.field + 4), (std::vector<uint8_t>{7, 8, 9, 0}));
    const TIfdEntry s = w.Short(1, 0x0102);
    EXPECT_EQ(std::vector<uint8_t>(s.field, s.field + 4), (std::vector<uint8_t>{1, 2, 0, 0}));
    const uint32_t at = w.WriteIfd({s, e});
    const std::vector<uint8_t>& out = w.Bytes();
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + at, out.end()),
              (std::vector<uint8_t>{0, 2, 0, 0, 0, 1, 0, 0, 0, 3, 7, 8, 9, 0, 0, 1, 0, 3, 0, 0, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0}));
}
