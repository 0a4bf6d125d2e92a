/*
 * Checks how a list of JPEG marker segments is ordered for writing and edited in place, and how
 * EXIF, XMP and Photoshop resolution blocks are recognised or patched. The helpers build payloads
 * and append them in file order; sorting or patching then changes the list, and the tests read it
 * back by index. Payloads with zero bytes inside are built with explicit lengths, since a plain
 * literal would end at the first zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "imageio/metadata/MarkerList.h"
#include "imageio/metadata/ExifSignature.h"
#include "imageio/metadata/XmpBlock.h"
#include "imageio/metadata/ResolutionResource.h"

using namespace velorin;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> IccChunk(uint8_t sequence)
{
    // The 12 counts the literal's terminating zero, so the sequence number lands at index 12,
    // where the sort test reads it back, and the chunk count at 13.
    std::vector<uint8_t> p = Bytes(std::string("ICC_PROFILE", 12));
    p.push_back(sequence);
    p.push_back(2);
    p.push_back(0xAB);
    return p;
}

void Add(TMarkerList& l, uint8_t code, const std::vector<uint8_t>& p) { l.Add(code, p.data(), static_cast<uint16_t>(p.size())); }

// The size fills only the last byte of a four-byte length, so it must stay below 256. With 14
// signature bytes and a 12-byte resource header, size 16 gives a payload of 42 bytes.
std::vector<uint8_t> PhotoshopWithResolution(uint32_t size)
{
    std::vector<uint8_t> p = Bytes(std::string("Photoshop 3.0", 14));
    const uint8_t head[] = {'8', 'B', 'I', 'M', 0x03, 0xED, 0x00, 0x00, 0x00, 0x00, 0x00, uint8_t(size)};
    p.insert(p.end(), head, head + sizeof(head));
    p.resize(p.size() + size, 0xEE);
    return p;
}

}  // namespace

TEST(MarkerList, SortForWritingPutsExifFirstAndIccChunksInSequence)
{
    TMarkerList l;
    const auto exif = Bytes(std::string("Exif\0\0II", 8));
    const auto xmp = Bytes(std::string(kXmpSignature, 29) + "<x/>");
    Add(l, 0xFE, Bytes("comment"));
    Add(l, 0xE1, xmp);
    // Chunk 2 goes in before chunk 1, and XMP before EXIF, so a sort by code alone that kept the
    // insertion order would fail here.
    Add(l, 0xE2, IccChunk(2));
    Add(l, 0xE1, exif);
    Add(l, 0xE2, IccChunk(1));
    Add(l, 0xED, Bytes("Photoshop 3.0"));
    l.SortForWriting();
    ASSERT_EQ(l.Count(), 6);
    const uint8_t codes[] = {0xE1, 0xE1, 0xE2, 0xE2, 0xED, 0xFE};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(l.Code(i), codes[i]) << i;
    EXPECT_EQ(l.Payload(0), exif);
    EXPECT_EQ(l.Payload(1), xmp);
    EXPECT_EQ(l.Data(2)[12], 1);
    EXPECT_EQ(l.Data(3)[12], 2);
}

TEST(MarkerList, ASecondExifSegmentStaysBehindTheFirst)
{
    // The first is the one a load reads and a save rebuilds in its place; readers must go on
    // seeing it first, whatever stands between.
    TMarkerList l;
    const auto first = Bytes(std::string("Exif\0\0II first", 14)), second = Bytes(std::string("Exif\0\0MM second", 15));
    const auto xmp = Bytes(std::string(kXmpSignature, 29) + "<x/>");
    using Order = std::vector<const std::vector<uint8_t>*>;
    // Only the first EXIF segment moves. In the second case it passes the XMP segment, while the
    // second EXIF segment stays behind XMP as in the file.
    const std::pair<Order, Order> cases[] = {
        {{&first, &second, &xmp}, {&first, &second, &xmp}},
        {{&xmp, &first, &second}, {&first, &xmp, &second}},
        {{&first, &xmp, &second}, {&first, &xmp, &second}},
    };
    for (const auto& [file, written] : cases) {
        l.Clear();
        for (const auto* p : file) Add(l, 0xE1, *p);
        l.SortForWriting();
        ASSERT_EQ(l.Count(), 3);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(l.Payload(i), *written[static_cast<size_t>(i)]) << i;
    }
}

TEST(MarkerList, SegmentsOfOneCodeKeepTheirFileOrder)
{
    // A Photoshop block split over two APP13 segments, FlashPix streams over three APP2 segments,
    // XMP with extensions around it: readers join them in file order.
    TMarkerList l;
    // Codes come out ascending and each code keeps its file order, except that the EXIF segment,
    // last in the file, leads the 0xE1 group.
    const std::vector<std::pair<uint8_t, std::string>> file = {
        {0xED, "Photoshop 3.0 part 1"}, {0xE2, "FPXR 1"}, {0xED, "Photoshop 3.0 part 2"}, {0xE1, "XMP extension 1"},
        {0xE2, "FPXR 2"}, {0xE1, "XMP main"}, {0xE0, "JFXX"}, {0xE2, "FPXR 3"}, {0xE1, "XMP extension 2"},
        {0xE1, std::string("Exif\0\0II", 8)}};
    for (int round = 0; round < 2; ++round) {  // and sorting again changes nothing
        if (round == 0)
            for (const auto& [code, text] : file) Add(l, code, Bytes(text));
        l.SortForWriting();
        std::vector<std::string> order;
        for (int32_t i = 0; i < l.Count(); ++i) order.emplace_back(reinterpret_cast<const char*>(l.Data(i)), l.Size(i));
        EXPECT_EQ(order, (std::vector<std::string>{"JFXX", std::string("Exif\0\0II", 8), "XMP extension 1", "XMP main",
                                                   "XMP extension 2", "FPXR 1", "FPXR 2", "FPXR 3",
                                                   "Photoshop 3.0 part 1", "Photoshop 3.0 part 2"}));
    }
}

TEST(MarkerList, KeepsEmptySegmentsAndReplacesInPlace)
{
    TMarkerList l;
    l.Add(0xE5, nullptr, 0);
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Size(0), 0);
    const auto p = Bytes("abc");
    // The code is replaced along with the payload, so a search for the old code then gives -1.
    l.Replace(0, 0xE6, 3, p.data());
    EXPECT_EQ(l.IndexOf(0xE6), 0);
    EXPECT_EQ(l.IndexOf(0xE5), -1);
}

TEST(MetadataBlocks, ExifAndXmpRecognition)
{
    EXPECT_TRUE(IsExifBlock(reinterpret_cast<const uint8_t*>("Exif\0\0"), 6));
    EXPECT_FALSE(IsExifBlock(reinterpret_cast<const uint8_t*>("Exifx\0"), 6));
    const auto xmp = BuildXmpBlock("<packet/>");
    ASSERT_EQ(xmp.size(), 29u + 9u);
    EXPECT_EQ(FindXmpPacket(xmp.data(), xmp.size()), 29);
    // An 'a' stands where the signature's terminating zero belongs. The 36 bytes are longer than
    // the 29-byte signature, so it is the missing zero that is refused, not the length.
    const auto noZero = Bytes(std::string("http://ns.adobe.com/xap/1.0/abcdefgh"));
    EXPECT_EQ(FindXmpPacket(noZero.data(), noZero.size()), -1);
}

TEST(MetadataBlocks, ResolutionResourceIsPatchedOnlyWhenWhole)
{
    TMarkerList l;
    Add(l, 0xED, PhotoshopWithResolution(16));
    UpdateResolutionResource(l, 72, 72);
    const uint8_t* d = l.Data(0) + 14 + 12;
    // 72 in 16.16 fixed point is 0x00480000, hence 0, 0x48, 0, 0; two 16-bit fields of 1 follow
    // each resolution.
    const uint8_t expected[16] = {0, 0x48, 0, 0, 0, 1, 0, 1, 0, 0x48, 0, 0, 0, 1, 0, 1};
    EXPECT_EQ(std::vector<uint8_t>(d, d + 16), std::vector<uint8_t>(expected, expected + 16));

    TMarkerList shortOne, none;
    // One byte short of the 16 that a patch fills, so the payload must come back unchanged.
    Add(shortOne, 0xED, PhotoshopWithResolution(15));
    const auto before = shortOne.Payload(0);
    UpdateResolutionResource(shortOne, 72, 72);
    EXPECT_EQ(shortOne.Payload(0), before);
    Add(none, 0xED, Bytes("Photoshop 3.0"));
    UpdateResolutionResource(none, 72, 72);
    EXPECT_EQ(none.Payload(0), Bytes("Photoshop 3.0"));
}
