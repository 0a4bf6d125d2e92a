/*
 * Checks the parameter set that travels with a picture between load and save. The cases cover
 * starting values, setters that move several fields at once, what the two clearing calls remove or
 * spare, and independence of a copy. The last case goes through the codec: it encodes one picture
 * with a kept copy and compares the bytes with those of a fresh load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageio/ImageIO.h"
#include "imageio/IOParams.h"
#include "imageio/metadata/XmpBlock.h"
#include "JpegTestUtil.h"

using namespace velorin;
using velorin::test::Encode;
using velorin::test::TestData;

TEST(IOParams, DefaultsDependOnTheOwner)
{
    TImageIO io;
    TIOParams& owned = io.IOParams();
    TIOParams loose;
    EXPECT_EQ(owned.JpegQuality, 80);
    EXPECT_EQ(owned.JpegColorSpace, jcYCbCr);
    EXPECT_EQ(owned.JpegScale, 1);
    EXPECT_EQ(owned.HorizontalDpi, 300);
    EXPECT_EQ(owned.VerticalDpi, 300);
    // A set that stands alone starts with no resolution; only the one held by a TImageIO starts at
    // 300.
    EXPECT_EQ(loose.HorizontalDpi, 0);
    EXPECT_EQ(loose.VerticalDpi, 0);
    EXPECT_EQ(owned.TiffOrientation, 1);
    EXPECT_EQ(owned.ExifOrientation, 0);
    EXPECT_FALSE(owned.HasExifData);
    EXPECT_TRUE(owned.IptcRecords.Modified());
}

TEST(IOParams, ResolutionSettersKeepThePairsTogether)
{
    TIOParams p;
    p.ExifResolutionUnit = 3;
    p.SetExifXResolution(180);
    p.SetResolution(72);
    EXPECT_EQ(p.HorizontalDpi, 72);
    EXPECT_EQ(p.VerticalDpi, 72);
    EXPECT_EQ(p.ExifXResolution, 72.0);
    EXPECT_EQ(p.ExifYResolution, 72.0);
    // SetResolution rewrites both EXIF values but leaves their unit, so the 3 set above survives.
    EXPECT_EQ(p.ExifResolutionUnit, 3);
    p.SetExifXResolution(71.9);
    // The whole-number field drops the fraction: 71.9 gives 71, not 72, while the EXIF field keeps
    // 71.9.
    EXPECT_EQ(p.HorizontalDpi, 71);
    EXPECT_EQ(p.ExifXResolution, 71.9);
}

// A second EXIF segment is never read, but would carry its tags along: every one goes.
TEST(IOParams, ClearExifRemovesEveryExifSegment)
{
    TIOParams p;
    // The lengths are given because the text holds NUL bytes, at which a plain C string would end:
    // 4 + 2 + 5 = 11 and 4 + 2 + 6 = 12.
    const std::string exif1("Exif\0\0first", 11), exif2("Exif\0\0second", 12);
    const auto xmp = BuildXmpBlock("<x/>");
    p.JpegMarkers.Add(0xE1, xmp.data(), static_cast<uint16_t>(xmp.size()));
    p.JpegMarkers.Add(0xE1, reinterpret_cast<const uint8_t*>(exif1.data()), 11);
    p.JpegMarkers.Add(0xE1, reinterpret_cast<const uint8_t*>(exif2.data()), 12);
    p.SetOrientation(6);
    p.XmpPacket = "<x/>";
    p.ClearExif();
    ASSERT_EQ(p.JpegMarkers.Count(), 1);
    // The XMP block shares code 0xE1 with the two EXIF ones, so its size tells that the right one
    // stayed.
    EXPECT_EQ(p.JpegMarkers.Size(0), static_cast<int32_t>(xmp.size()));
    EXPECT_EQ(p.ExifOrientation, 0);
    EXPECT_EQ(p.TiffOrientation, 6);
    EXPECT_EQ(p.XmpPacket, "<x/>");

    p.ImageWidth = 640;
    p.SetResolution(96);
    p.JpegQuality = 55;
    p.ClearMetadata();
    EXPECT_EQ(p.JpegMarkers.Count(), 0);
    EXPECT_TRUE(p.XmpPacket.empty());
    EXPECT_EQ(p.ImageWidth, 640);
    EXPECT_EQ(p.HorizontalDpi, 96);
    EXPECT_EQ(p.JpegQuality, 55);
}

// A copy taken after a load writes the file a fresh load of it writes, whatever the original's
// parameters go through after it.
TEST(IOParams, ACopyWritesWhatTheLoadWouldAfterTheOriginalChanged)
{
    for (const char* name : {"xmp-iptc-icc-exif-mm.jpg", "iptc-rich.jpg", "gray-jfif-com.jpg", "ycck-adobe-exif-xmp.jpg"}) {
        SCOPED_TRACE(name);
        TImageIO fresh;
        fresh.IOParams().SetLoadThumbnail(true);
        fresh.LoadFile(TestData(name));
        ASSERT_FALSE(fresh.Aborted());
        const std::vector<uint8_t> expected = Encode(*fresh.Buffer(), fresh.IOParams());

        TImageIO io;
        io.IOParams().SetLoadThumbnail(true);
        io.LoadFile(TestData(name));
        TIOParams kept;
        // The copy must come before the changes below; anything it still shared with the original
        // would show up in the encoded bytes.
        kept.CopyFrom(io.IOParams());
        TIOParams& used = io.IOParams();
        used.SetResolution(72);
        used.SetOrientation(6);
        used.ClearMetadata();
        used.ExifThumbnail.reset();
        used.JpegQuality = 10;
        EXPECT_EQ(Encode(*io.Buffer(), kept), expected);
    }
}
