#include <gtest/gtest.h>

#include <string>

#include "imageio/metadata/IptcInfoList.h"

using namespace velorin;

namespace {
uint32_t SizeField(const std::vector<uint8_t>& b) { return b[22] << 24 | b[23] << 16 | b[24] << 8 | b[25]; }
}  // namespace

TEST(IptcInfoList, PhotoshopBlockSizesAndPadding)
{
    struct Case { int dataSize; size_t total; uint32_t field; } cases[] = {{11, 42, 16}, {12, 44, 17}};
    for (auto c : cases) {
        TIptcInfoList l;
        std::vector<uint8_t> data(c.dataSize, 'a');
        l.Add(2, 120, c.dataSize, data.data());
        const auto b = l.SaveToBuffer(true);
        ASSERT_EQ(b.size(), c.total);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 18), std::string("Photoshop 3.0\0008BIM", 18));
        EXPECT_EQ(SizeField(b), c.field);
        EXPECT_EQ(b[26], 0x1C);
        EXPECT_EQ(b[28], 0x78);
        EXPECT_EQ(b[30], c.dataSize);
    }
    TIptcInfoList skipped;
    skipped.Add(2, 0, 2, reinterpret_cast<const uint8_t*>("\0\2"));
    skipped.Add(2, 25, 0, nullptr);
    const auto b = skipped.SaveToBuffer(true);
    EXPECT_EQ(b.size(), 26u);
    EXPECT_EQ(SizeField(b), 0u);
    EXPECT_TRUE(TIptcInfoList().SaveToBuffer(true).empty());
}

TEST(IptcInfoList, ExtendedDatasetRoundTrips)
{
    TIptcInfoList l;
    std::vector<uint8_t> big(40000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 31);
    l.Add(2, 202, 40000, big.data());
    const auto b = l.SaveToBuffer(true);
    const uint8_t head[9] = {0x1C, 2, 202, 0x80, 0x04, 0x00, 0x00, 0x9C, 0x40};
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 26, b.begin() + 35), std::vector<uint8_t>(head, head + 9));
    TIptcInfoList back;
    ASSERT_TRUE(back.LoadFromBuffer(b.data(), b.size()));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back[0].data, big);
    EXPECT_FALSE(back.Modified());

    const auto bare = l.SaveToBuffer(false);
    EXPECT_EQ(bare[0], 0x1C);
    EXPECT_EQ(bare[6], 0x02);  // the record-version dataset opens the bare form
    ASSERT_TRUE(back.LoadFromBuffer(bare.data(), bare.size()));
    EXPECT_EQ(back.Count(), 2);
}

TEST(IptcInfoList, LoadStopsAtMalformedDataAndTracksModified)
{
    TIptcInfoList l;
    const std::string noIptc("Photoshop 3.0\0008BIM\x03\xED", 20);
    EXPECT_FALSE(l.LoadFromBuffer(reinterpret_cast<const uint8_t*>(noIptc.data()), noIptc.size()));
    EXPECT_EQ(l.Count(), 0);
    EXPECT_FALSE(l.Modified());
    EXPECT_FALSE(l.LoadFromBuffer(nullptr, 0));
    EXPECT_TRUE(l.Modified());

    // second dataset claims more bytes than remain: the first one is kept
    const uint8_t data[] = {0x1C, 2, 5, 0, 2, 'h', 'i', 0x1C, 2, 25, 0x7F, 0xFF, 'x'};
    ASSERT_TRUE(l.LoadFromBuffer(data, sizeof(data)));
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(l[0].dataset, 5);
    // an extended length past the end stops the parse too
    const uint8_t ext[] = {0x1C, 2, 5, 0x80, 0x04, 0xFF, 0xFF, 0xFF, 0xF0, 'a'};
    EXPECT_FALSE(l.LoadFromBuffer(ext, sizeof(ext)));
}

TEST(IptcInfoList, ASizeFieldHoldingTheTagMarkerByteReadsBack)
{
    // 28 bytes of datasets: the size field of the Photoshop header holds 00 00 00 1C.
    TIptcInfoList l;
    const std::string city = "Budapest, Hungary, 2026";  // 5 + 23 = 28 bytes
    l.Add(2, 90, static_cast<int32_t>(city.size()), reinterpret_cast<const uint8_t*>(city.data()));
    const auto b = l.SaveToBuffer(true);
    ASSERT_EQ(b[25], 0x1C);
    TIptcInfoList back;
    ASSERT_TRUE(back.LoadFromBuffer(b.data(), b.size()));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back[0].dataset, 90);
    EXPECT_EQ(std::string(back[0].data.begin(), back[0].data.end()), city);
}
