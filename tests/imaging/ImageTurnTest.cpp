// Turning a picture stored under each EXIF orientation into the upright picture, against the
// standard's own table of where the stored first row and first column are seen.
#include <gtest/gtest.h>

#include <cstring>

#include "imaging/ImageBuffer.h"
#include "imaging/ImageTurn.h"
#include "TestImages.h"

using namespace velorin;

namespace {

// Where the stored picture's first row and first column are seen, for values 1 to 8: top, left;
// top, right; bottom, right; bottom, left; left, top; right, top; right, bottom; left, bottom.
struct Seen {
    bool rowIsColumn;      // the first row is seen as a side (left or right) of the picture
    bool rowAtEnd;         // ... at its bottom, or its right side
    bool columnAtEnd;      // the first column is seen at the right side, or at the bottom
};
constexpr Seen kSeen[9] = {{}, {false, false, false}, {false, false, true}, {false, true, true}, {false, true, false},
                           {true, false, false},  {true, true, false},   {true, true, true},  {true, false, true}};

uint64_t PixelAt(TImageBuffer& b, int32_t x, int32_t y)
{
    const uint8_t* row = b.Row(y);
    if (b.PixelFormat() == pf1g) return (row[x >> 3] >> (7 - (x & 7))) & 1;
    uint64_t v = 0;
    std::memcpy(&v, row + static_cast<size_t>(x) * BytesPerPixelOf(b.PixelFormat()), BytesPerPixelOf(b.PixelFormat()));
    return v;
}

void SetPixel(TImageBuffer& b, int32_t x, int32_t y, uint64_t v)
{
    uint8_t* row = b.Row(y);
    if (b.PixelFormat() == pf1g) {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<uint8_t>(v & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
        return;
    }
    std::memcpy(row + static_cast<size_t>(x) * BytesPerPixelOf(b.PixelFormat()), &v, BytesPerPixelOf(b.PixelFormat()));
}

// A different value in every pixel (every bit pattern for one bit a pixel).
uint64_t Value(int32_t x, int32_t y, uint64_t seed) { return (seed * 1000003u) ^ (static_cast<uint64_t>(y) * 7919u + x * 104729u + x * y); }

// The picture stored under `orientation` whose upright picture is `upright`, made from the table.
void StoreAs(TImageBuffer& upright, int orientation, TImageBuffer& stored)
{
    const Seen s = kSeen[orientation];
    const int32_t Wu = upright.Width(), Hu = upright.Height();
    const int32_t W = s.rowIsColumn ? Hu : Wu, H = s.rowIsColumn ? Wu : Hu;
    ASSERT_TRUE(stored.Allocate(W, H, upright.PixelFormat()));
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            int32_t ux, uy;
            if (s.rowIsColumn) {
                ux = s.rowAtEnd ? Wu - 1 - y : y;
                uy = s.columnAtEnd ? Hu - 1 - x : x;
            } else {
                ux = s.columnAtEnd ? Wu - 1 - x : x;
                uy = s.rowAtEnd ? Hu - 1 - y : y;
            }
            SetPixel(stored, x, y, PixelAt(upright, ux, uy));
        }
}

void ExpectSamePixels(TImageBuffer& a, TImageBuffer& b, const std::string& what)
{
    ASSERT_EQ(a.Width(), b.Width()) << what;
    ASSERT_EQ(a.Height(), b.Height()) << what;
    ASSERT_EQ(a.PixelFormat(), b.PixelFormat()) << what;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x) ASSERT_EQ(PixelAt(a, x, y), PixelAt(b, x, y)) << what << " at " << x << "," << y;
}

}  // namespace

TEST(ImageTurn, EveryOrientationOfEveryFormatAndStoreStandsUpright)
{
    struct Size { int32_t w, h; } sizes[] = {{7, 5}, {1, 4}, {37, 19}, {16, 16}};
    for (TPixelFormat format : {pf24RGB, pf8g, pf1g, pfGray16, pfRGB32, pfRGB48})
        for (bool fileStore : {false, true})
            for (const Size& size : sizes)
                for (int o = 1; o <= 8; ++o) {
                    const std::string what = std::string(PixelFormatName(format)) + (fileStore ? " file " : " memory ") +
                                             std::to_string(size.w) + "x" + std::to_string(size.h) + " orientation " +
                                             std::to_string(o);
                    TImageBuffer upright(size.w, size.h, format);
                    for (int32_t y = 0; y < size.h; ++y)
                        for (int32_t x = 0; x < size.w; ++x) SetPixel(upright, x, y, Value(x, y, 1));
                    TImageBuffer stored;
                    if (fileStore) stored.SetFileStoreThreshold(1);
                    StoreAs(upright, o, stored);
                    ASSERT_EQ(stored.Location(), fileStore ? slTempFile : slInMemory);
                    const int32_t W = stored.Width(), H = stored.Height();
                    // Each upright pixel names the stored pixel it comes from.
                    for (int32_t uy = 0; uy < size.h; ++uy)
                        for (int32_t ux = 0; ux < size.w; ++ux) {
                            int32_t x, y;
                            UprightToStored(o, W, H, ux, uy, x, y);
                            ASSERT_EQ(PixelAt(stored, x, y), PixelAt(upright, ux, uy)) << what;
                        }
                    EXPECT_EQ(TurnSwapsSides(o), o >= 5);
                    ASSERT_TRUE(TurnUpright(stored, o)) << what;
                    EXPECT_EQ(stored.Location(), fileStore ? slTempFile : slInMemory) << what;
                    ExpectSamePixels(stored, upright, what);
                    // And the inverse turn stores it again.
                    TImageBuffer again;
                    StoreAs(upright, o, again);
                    ASSERT_TRUE(TurnUpright(stored, InverseTurn(o))) << what;
                    ExpectSamePixels(stored, again, what + " stored again");
                }
}

TEST(ImageTurn, AlphaChannelTurnsWithThePicture)
{
    for (int o = 1; o <= 8; ++o) {
        TImageBuffer upright(9, 4, pf24RGB);
        velorin::test::FillPattern(upright, 3);
        TImageBuffer* alpha = upright.AlphaChannel();
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 9; ++x) alpha->Row(y)[x] = static_cast<uint8_t>(x * 16 + y);
        TImageBuffer stored;
        StoreAs(upright, o, stored);
        StoreAs(*alpha, o, *stored.AlphaChannel());
        ASSERT_TRUE(TurnUpright(stored, o));
        ASSERT_TRUE(stored.HasAlphaChannel());
        ExpectSamePixels(stored, upright, "picture, orientation " + std::to_string(o));
        ExpectSamePixels(*stored.AlphaChannel(), *alpha, "alpha, orientation " + std::to_string(o));
    }
}

TEST(ImageTurn, ValuesOutsideTheTableLeaveThePicture)
{
    for (int o : {0, 1, 9, -6, 65535}) {
        TImageBuffer b(5, 3, pf24RGB);
        velorin::test::FillPattern(b, 4);
        TImageBuffer before;
        before.Assign(b);
        EXPECT_EQ(UprightTurn(o), 1);
        ASSERT_TRUE(TurnUpright(b, o));
        ExpectSamePixels(b, before, "value " + std::to_string(o));
    }
}

// A picture in a temporary-file store is turned through bands of its target rows; a wide one takes
// more than one band, and must come out as the same picture turned in memory does.
TEST(ImageTurn, TemporaryFileStoreTurnsInBandsAsMemoryDoes)
{
    TImageBuffer memory(3000, 2000, pf24RGB);
    velorin::test::FillPattern(memory, 9);
    for (int o : {6, 7}) {
        TImageBuffer file, inMemory;
        file.SetFileStoreThreshold(1);
        file.Assign(memory);
        inMemory.Assign(memory);
        ASSERT_EQ(file.Location(), slTempFile);
        ASSERT_TRUE(TurnUpright(file, o));
        ASSERT_TRUE(TurnUpright(inMemory, o));
        ASSERT_EQ(file.Location(), slTempFile);
        ASSERT_EQ(file.Width(), 2000);
        for (int32_t y = 0; y < file.Height(); ++y) {
            const std::vector<uint8_t> row(file.Row(y), file.Row(y) + 3 * 2000);
            ASSERT_EQ(std::memcmp(row.data(), inMemory.Row(y), row.size()), 0) << "orientation " << o << " row " << y;
        }
    }
}
