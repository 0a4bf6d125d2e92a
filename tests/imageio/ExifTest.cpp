#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <unistd.h>

#include "JpegTestUtil.h"
#include "TiffBlockBuilder.h"
#include "imageio/metadata/ExifBlock.h"
#include "imaging/ImageProc.h"
#include "imageio/ImageIO.h"
#include "imageio/jpeg/JpegMarkerUpdate.h"
#include "imageio/jpeg/JpegThumbnailCodec.h"
#include "imageio/metadata/ExifSignature.h"
#include "../imaging/TestImages.h"

using namespace velorin;
using namespace velorin::test;
namespace fs = std::filesystem;

namespace {

const TJpegThumbnailCodec kThumbnails;

// Reads back a built block with an independent walk: tag -> (type, count, value bytes).
struct ReadBack {
    bool little = true;
    std::map<uint16_t, std::tuple<uint16_t, uint32_t, std::vector<uint8_t>>> ifd0, exif, gps, interop, ifd1;
    uint32_t ifd1At = 0;
};

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p, bool little) { return little ? Le32(p) : uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint16_t Get16(const uint8_t* p, bool little) { return little ? Le16(p) : uint16_t(p[0] << 8 | p[1]); }

ReadBack Walk(const std::vector<uint8_t>& block)
{
    ReadBack r;
    const uint8_t* t = block.data() + 6;
    EXPECT_TRUE(t[0] == t[1] && (t[0] == 'I' || t[0] == 'M'));
    r.little = t[0] == 'I';
    auto read = [&](uint32_t at, auto& out) {
        const uint16_t n = Get16(t + at, r.little);
        for (uint16_t i = 0; i < n; ++i) {
            const uint8_t* e = t + at + 2 + 12 * i;
            const uint16_t type = Get16(e + 2, r.little);
            const uint32_t count = Get32(e + 4, r.little);
            const uint32_t size = count * (type == 3 ? 2 : type == 4 ? 4 : (type == 5 || type == 10) ? 8 : 1);
            const uint8_t* v = size <= 4 ? e + 8 : t + Get32(e + 8, r.little);
            if (size > 4) {
                EXPECT_EQ(Get32(e + 8, r.little) % 2, 0u);
            }
            out[Get16(e, r.little)] = {type, count, std::vector<uint8_t>(v, v + size)};
        }
        return Get32(t + at + 2 + 12 * n, r.little);
    };
    r.ifd1At = read(Get32(t + 4, r.little), r.ifd0);
    auto pointer = [&](auto& ifd, uint16_t tag) { return Get32(std::get<2>(ifd.at(tag)).data(), r.little); };
    if (r.ifd0.count(34665)) read(pointer(r.ifd0, 34665), r.exif);
    if (r.ifd0.count(34853)) read(pointer(r.ifd0, 34853), r.gps);
    if (r.exif.count(40965)) read(pointer(r.exif, 40965), r.interop);
    if (r.ifd1At) read(r.ifd1At, r.ifd1);
    return r;
}

std::vector<uint8_t> Rat(uint32_t n, uint32_t d, bool little = true)
{
    std::vector<uint8_t> b(8);
    for (int i = 0; i < 4; ++i) b[little ? i : 3 - i] = uint8_t(n >> (8 * i)), b[little ? 4 + i : 7 - i] = uint8_t(d >> (8 * i));
    return b;
}

std::vector<uint8_t> ThumbnailJpeg(int w, int h)
{
    TImageBuffer img(w, h, pf24RGB);
    FillPattern(img, 8);
    TIOParams p;
    return Encode(img, p);
}

}  // namespace

TEST(Exif, RationalFromDoubleWorkedNumbers)
{
    struct Case { double v; int32_t n, d; } cases[] = {
        {0.5, 1, 2}, {1.0 / 3, 1, 3}, {-2.25, -9, 4}, {72.0, 72, 1}, {0, 0, 1}, {72.009, 72009, 1000}, {1e-20, 1, 999999999}};
    for (auto c : cases) EXPECT_EQ(RationalFromDouble(c.v), (TRational{c.n, c.d})) << c.v;
}

TEST(Exif, ResolutionRules)
{
    TiffBlockBuilder mm(false);
    TIOParams p;
    auto inch = mm.Build({mm.Rational(282, 72, 1), mm.Rational(283, 72, 1), mm.Short(296, 2)});
    ASSERT_TRUE(ParseExifBlock(inch.data(), inch.size(), p, kThumbnails));
    EXPECT_EQ(p.ExifXResolution, 72.0);
    EXPECT_EQ(p.HorizontalDpi, 72);
    EXPECT_TRUE(p.HasExifData);

    auto cm = mm.Build({mm.Rational(282, 2835, 100), mm.Rational(283, 2835, 100), mm.Short(296, 3)});
    ASSERT_TRUE(ParseExifBlock(cm.data(), cm.size(), p, kThumbnails));
    EXPECT_NEAR(p.ExifXResolution, 72.009, 1e-9);
    EXPECT_EQ(p.HorizontalDpi, 72);
    EXPECT_EQ(p.ExifResolutionUnit, 3);
    EXPECT_EQ(std::get<2>(Walk(BuildExifBlock(p, kThumbnails)).ifd0[282]), Rat(72009, 1000, false));

    auto none = mm.Build({mm.Short(274, 1)});
    ASSERT_TRUE(ParseExifBlock(none.data(), none.size(), p, kThumbnails));
    EXPECT_EQ(p.ExifXResolution, 300.0);
    EXPECT_EQ(std::get<2>(Walk(BuildExifBlock(p, kThumbnails)).ifd0[282]), Rat(300, 1, false));
    const std::string notExif("Exifx\0", 6);
    EXPECT_FALSE(ParseExifBlock(reinterpret_cast<const uint8_t*>(notExif.data()), 6, p, kThumbnails));
}

TEST(Exif, WholeLoadSettlesTheResolutionAsWholeDotsPerInch)
{
    TiffBlockBuilder mm(false);
    auto block = mm.Build({mm.Rational(282, 2835, 100), mm.Rational(283, 2835, 100), mm.Short(296, 3)});
    TImageIO io;
    io.Buffer()->Allocate(32, 16, pf24RGB);
    io.IOParams().JpegMarkers.Add(0xE1, block.data(), static_cast<uint16_t>(block.size()));
    const fs::path dir = fs::temp_directory_path() / ("velorin-exif-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string a = (dir / "a.jpg").string(), b = (dir / "b.jpg").string();
    io.SaveFile(a);
    TImageIO back;
    back.LoadFile(a);
    EXPECT_EQ(back.IOParams().ExifXResolution, 72.0);
    back.SaveFile(b);
    for (const Segment& s : Segments(ReadFile(b)))
        if (s.code == 0xE1 && IsExifBlock(s.payload.data(), s.payload.size())) {
            ReadBack r = Walk(s.payload);
            EXPECT_EQ(std::get<2>(r.ifd0[282]), Rat(72, 1, r.little));
            EXPECT_EQ(Get16(std::get<2>(r.ifd0[296]).data(), r.little), 2);
        }
    back.IOParams().SetResolution(72);
    back.IOParams().ClearExif();
    back.SaveFile(b);
    const auto saved = ReadFile(b);
    EXPECT_EQ(saved[14], 0);
    EXPECT_EQ(saved[15], 72);
    for (const Segment& s : Segments(saved)) EXPECT_FALSE(s.code == 0xE1 && IsExifBlock(s.payload.data(), s.payload.size()));
    fs::remove_all(dir);
}

TEST(Exif, BigEndianBlockKeepsItsOrderAndOnlyTheGpsTagsItHad)
{
    TiffBlockBuilder mm(false);
    auto block = mm.Build({mm.Ascii(271, std::string("Camera Maker\0", 13)), mm.Short(274, 6), mm.Short(531, 1)},
                          {mm.Rational(33434, 1, 250), mm.Short(34855, 400), mm.Bytes(36864, 7, {'0', '2', '2', '0'}),
                           mm.Bytes(37510, 7, {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'a', 'b', 'c'}),
                           mm.Bytes(41730, 7, {0, 2, 0, 2, 0, 1, 1, 2})},  // CFAPattern: numbers in the block's order
                          {mm.Bytes(0, 1, {2, 2, 0, 0}), mm.Rationals(2, {{50, 1}, {5, 1}, {0, 1}}),
                           mm.Rationals(4, {{14, 1}, {25, 1}, {30, 1}})});
    TIOParams p;
    ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, kThumbnails));
    EXPECT_EQ(p.ExifMake, "Camera Maker");
    EXPECT_EQ(p.ExifOrientation, 6);
    EXPECT_EQ(p.TiffOrientation, 6);
    EXPECT_EQ(p.ExifExposureTime, 1.0 / 250);
    EXPECT_EQ(p.ExifIsoSpeedRatings[0], 400);
    EXPECT_EQ(p.ExifGpsVersionID, "2.2.0.0");
    EXPECT_EQ(p.ExifUserComment, u"abc");
    EXPECT_EQ(p.ExifYCbCrPositioning, 1);

    // Unchanged, every entry comes back as it was, in the block's own order.
    ReadBack r = Walk(BuildExifBlock(p, kThumbnails));
    EXPECT_FALSE(r.little);
    EXPECT_EQ(std::get<2>(r.ifd0.at(274)), (std::vector<uint8_t>{0, 6}));
    EXPECT_EQ(std::get<1>(r.ifd0.at(271)), 13u);
    EXPECT_EQ(std::get<2>(r.exif.at(33434)), Rat(1, 250, false));
    EXPECT_EQ(r.exif.at(36864), std::make_tuple(uint16_t{7}, 4u, std::vector<uint8_t>{'0', '2', '2', '0'}));
    EXPECT_EQ(std::get<2>(r.exif.at(37510)), (std::vector<uint8_t>{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(std::get<2>(r.exif.at(41730)), (std::vector<uint8_t>{0, 2, 0, 2, 0, 1, 1, 2}));
    std::vector<uint16_t> gpsTags;
    for (const auto& [tag, value] : r.gps) gpsTags.push_back(tag);
    EXPECT_EQ(gpsTags, (std::vector<uint16_t>{0, 2, 4}));  // no reference, altitude or time was invented
    EXPECT_EQ(std::get<2>(r.gps.at(2)), (std::vector<uint8_t>{0, 0, 0, 50, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}));

    // What the program changes is written from its member, with the tag's standard type and count.
    p.ExifUserComment = u"abcd";
    p.ExifSubsecTime = "123";
    p.ExifVersion = "0231";
    p.ExifGpsLatitudeRef = "N";
    r = Walk(BuildExifBlock(p, kThumbnails));
    EXPECT_EQ(std::get<2>(r.exif.at(37510)), (std::vector<uint8_t>{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'a', 'b', 'c', 'd', 0}));
    EXPECT_EQ(r.exif.at(37520), std::make_tuple(uint16_t{2}, 4u, std::vector<uint8_t>{'1', '2', '3', 0}));
    EXPECT_EQ(r.exif.at(36864), std::make_tuple(uint16_t{7}, 4u, std::vector<uint8_t>{'0', '2', '3', '1'}));
    EXPECT_EQ(r.gps.at(1), std::make_tuple(uint16_t{2}, 2u, std::vector<uint8_t>{'N', 0}));

    TIOParams q;
    auto plain = mm.Build({mm.Short(274, 1)});
    ParseExifBlock(plain.data(), plain.size(), q, kThumbnails);
    const ReadBack r2 = Walk(BuildExifBlock(q, kThumbnails));
    EXPECT_FALSE(r2.ifd0.count(531));
    EXPECT_FALSE(r2.ifd0.count(34853));
    EXPECT_FALSE(r2.exif.count(36864));  // a version the source did not give is not made up
}

TEST(Exif, PartialGpsAndTagsOutsideTheTablesAreKeptAsTheyWere)
{
    TiffBlockBuilder ii(true);
    // GPS with only an altitude; the Exif IFD with lens and time-zone tags no table lists; an
    // interoperability IFD saying the colours are sRGB.
    auto block = ii.Build({ii.Short(274, 1), ii.Ascii(0xC4A5, "PrintIM\0" "0300")},
                          {ii.Ascii(0xA434, std::string("EF-S 18-55mm\0", 13)), ii.Ascii(0x9010, std::string("+01:00\0", 7)),
                           ii.Ascii(0xA431, std::string("1234567\0", 8))},
                          {ii.Rational(6, 2345, 10)}, {}, {},
                          {ii.Ascii(1, std::string("R98\0", 4)), ii.Bytes(2, 7, {'0', '1', '0', '0'})});
    TIOParams p;
    ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, kThumbnails));
    const ReadBack r = Walk(BuildExifBlock(p, kThumbnails));
    ASSERT_EQ(r.gps.size(), 1u);
    EXPECT_EQ(std::get<2>(r.gps.at(6)), Rat(2345, 10));
    EXPECT_EQ(std::get<2>(r.exif.at(0xA434)), (std::vector<uint8_t>{'E', 'F', '-', 'S', ' ', '1', '8', '-', '5', '5', 'm', 'm', 0}));
    EXPECT_TRUE(r.exif.count(0x9010));
    EXPECT_TRUE(r.exif.count(0xA431));
    EXPECT_TRUE(r.ifd0.count(0xC4A5));
    EXPECT_EQ(std::get<2>(r.interop.at(1)), (std::vector<uint8_t>{'R', '9', '8', 0}));
    EXPECT_EQ(std::get<2>(r.interop.at(2)), (std::vector<uint8_t>{'0', '1', '0', '0'}));
}

TEST(Exif, ThumbnailIsDecodedUprightAndWrittenBack)
{
    TiffBlockBuilder ii(true);
    const auto thumb = ThumbnailJpeg(160, 120);
    auto block = ii.Build({ii.Short(274, 6)}, {}, {},
                          {ii.Short(259, 6), ii.Long(513, 0), ii.Long(514, static_cast<uint32_t>(thumb.size()))}, thumb);
    TIOParams p;
    ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, kThumbnails));
    ASSERT_TRUE(p.ExifThumbnail);
    EXPECT_EQ(p.ExifThumbnail->Width(), 120);
    EXPECT_EQ(p.ExifThumbnail->Height(), 160);
    EXPECT_EQ(p.ExifOrientation, 6);
    const auto rebuilt = BuildExifBlock(p, kThumbnails);
    const ReadBack r = Walk(rebuilt);
    EXPECT_EQ(std::get<2>(r.ifd0.at(274))[0], 6);
    ASSERT_NE(r.ifd1At, 0u);
    TIOParams again;
    ASSERT_TRUE(ParseExifBlock(rebuilt.data(), rebuilt.size(), again, kThumbnails));
    EXPECT_EQ(again.ExifThumbnail->Width(), 120);  // stored as the main image, turned on reading
    EXPECT_EQ(std::get<2>(r.ifd1.at(514)), ii.U32(static_cast<uint32_t>(thumb.size())));  // the camera's bytes

    // Once the picture is turned upright the thumbnail is stored upright too.
    p.SetOrientation(1);
    const auto upright = BuildExifBlock(p, kThumbnails);
    TIOParams third;
    ASSERT_TRUE(ParseExifBlock(upright.data(), upright.size(), third, kThumbnails));
    EXPECT_EQ(third.TiffOrientation, 1);
    EXPECT_EQ(third.ExifThumbnail->Width(), 120);
    EXPECT_EQ(third.ExifThumbnail->Height(), 160);
}

// Stands in for the JPEG codec: records what the block hands over and gives back fixed bytes.
class RecordingCodec final : public IExifThumbnailCodec {
public:
    bool Decode(const uint8_t* jpeg, size_t size, TImageBuffer& thumbnail) const override
    {
        decoded.assign(jpeg, jpeg + size);
        return thumbnail.Allocate(4, 2, pf24RGB);
    }
    bool Encode(TImageBuffer&, std::vector<uint8_t>& jpeg) const override
    {
        jpeg = encoded;
        return !encoded.empty();
    }
    mutable std::vector<uint8_t> decoded;
    std::vector<uint8_t> encoded;
};

TEST(Exif, ThumbnailCodecSeesTheStreamUpToItsEndAndPlacesWhatItEncodes)
{
    TiffBlockBuilder mm(false);
    const std::vector<uint8_t> stream = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 1, 2, 3, 0xFF, 0xD9};
    std::vector<uint8_t> data = stream;
    data.insert(data.end(), {0xFF, 0xD9, 7, 7});  // what follows the EOI is not the thumbnail's
    auto block = mm.Build({mm.Short(274, 1)}, {}, {}, {mm.Long(513, 0), mm.Long(514, 15)}, data);
    TIOParams p;
    RecordingCodec codec;
    ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, codec));
    EXPECT_EQ(codec.decoded, stream);
    EXPECT_EQ(p.ExifThumbnail->Width(), 4);

    // The source's thumbnail goes back as it was while the picture is the one read.
    ReadBack r = Walk(BuildExifBlock(p, codec));
    EXPECT_EQ(std::get<2>(r.ifd1.at(514)), mm.U32(15));

    // A changed thumbnail is encoded anew: a JPEG IFD1 with no strip tags.
    codec.encoded = {0xFF, 0xD8, 0xFF, 0xC0, 0, 2, 0xFF, 0xDA, 0, 2, 9, 0xFF, 0xD9};
    p.ExifThumbnail->Allocate(2, 2, pf24RGB);
    const std::vector<uint8_t> built = BuildExifBlock(p, codec);
    r = Walk(built);
    ASSERT_NE(r.ifd1At, 0u);
    const uint8_t* t = built.data() + 6;
    const uint32_t at = Get32(std::get<2>(r.ifd1.at(513)).data(), r.little);
    EXPECT_EQ(Get32(std::get<2>(r.ifd1.at(514)).data(), r.little), codec.encoded.size());
    EXPECT_EQ(std::vector<uint8_t>(t + at, t + at + codec.encoded.size()), codec.encoded);
    EXPECT_EQ(Get16(std::get<2>(r.ifd1.at(259)).data(), r.little), 6);
    for (uint16_t tag : {256, 257, 258, 273, 279}) EXPECT_FALSE(r.ifd1.count(tag)) << tag;
    EXPECT_EQ(std::get<2>(r.ifd1.at(282)), Rat(72, 1, false));

    codec.encoded.clear();  // an encoder that fails leaves the block without IFD1
    EXPECT_EQ(Walk(BuildExifBlock(p, codec)).ifd1At, 0u);
}

TEST(Exif, HostileBlocksAreReadAsMissingValues)
{
    TiffBlockBuilder ii(true);
    std::vector<uint8_t> loop = ii.Build({ii.Short(274, 3)});
    loop[6 + 8 + 2 + 12] = 8;  // IFD0's next link points at itself
    TIOParams p;
    EXPECT_TRUE(ParseExifBlock(loop.data(), loop.size(), p, kThumbnails));
    EXPECT_EQ(p.ExifOrientation, 3);
    auto far = ii.Build({{270, 2, 0xFFFFFFFF, ii.U32(0x7FFFFFF0)}, {271, 2, 40, ii.U32(0xFFFFFF00)}, ii.Long(34665, 0xFFFF0000)});
    EXPECT_TRUE(ParseExifBlock(far.data(), far.size(), p, kThumbnails));
    EXPECT_TRUE(p.ExifImageDescription.empty());
    EXPECT_TRUE(p.ExifMake.empty());
    const uint8_t shortOne[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8};
    EXPECT_TRUE(ParseExifBlock(shortOne, sizeof(shortOne), p, kThumbnails));
    EXPECT_EQ(p.HorizontalDpi, 0);
}

TEST(Exif, TextsEndAtTheirFirstZeroAndAreReadWhereTheirTypePutsThem)
{
    // Short texts stand in the entry, with their terminator or padding; a text given another type
    // than ASCII has its value where that type puts it (a RATIONAL's 8 bytes lie elsewhere, the
    // entry holds their position). Rebuilt and read again, each text stays the same.
    struct Case {
        const char* what;
        TiffBlockBuilder::Tag tag;
        std::string TExifTags::*member;
        std::string expected;
    };
    // Built apart from the table, which keeps GCC 12 from a false uninitialised-use warning.
    auto typed = [](uint16_t tag, uint16_t type, uint32_t count, std::vector<uint8_t> value) {
        return TiffBlockBuilder::Tag{tag, type, count, std::move(value)};
    };
    for (bool little : {true, false}) {
        const TiffBlockBuilder b(little);
        const Case cases[] = {
            {"three letters and their zero", b.Ascii(271, std::string("HTC\0", 4)), &TExifTags::ExifMake, "HTC"},
            {"two letters and padding", b.Ascii(272, std::string("LG\0\0", 4)), &TExifTags::ExifModel, "LG"},
            {"no terminator", b.Ascii(33432, "(c)"), &TExifTags::ExifCopyright, "(c)"},
            {"one RATIONAL", typed(306, 5, 1, {'2', '0', '0', '8', ':', '1', '1', ':'}), &TExifTags::ExifDateTime, "2008:11:"},
            {"three SHORTs", typed(305, 3, 3, {'a', 'b', 'c', 'd', 0, 0}), &TExifTags::ExifSoftware, "abcd"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (little ? ", little-endian" : ", big-endian"));
            const std::vector<uint8_t> block = b.Build({c.tag});
            TIOParams p;
            ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, kThumbnails));
            EXPECT_EQ(p.*c.member, c.expected);
            const std::vector<uint8_t> rebuilt = BuildExifBlock(p, kThumbnails);
            TIOParams again;
            ASSERT_TRUE(ParseExifBlock(rebuilt.data(), rebuilt.size(), again, kThumbnails));
            EXPECT_EQ(again.*c.member, c.expected);
        }
    }
}

TEST(Exif, APointerToAnIfdAlreadyReadIsDropped)
{
    // The Exif IFD given again as the GPS IFD: its entries are read and written once, under the
    // Exif IFD, and no GPS IFD full of EXIF tags is made.
    TiffBlockBuilder ii(true);
    const uint32_t exifAt = 8 + 2 + 12 * 2 + 4;  // right after IFD0 and its two pointers
    const std::vector<uint8_t> block = ii.Build({ii.Long(34853, exifAt)}, {ii.Rational(33434, 1, 125)});
    TIOParams p;
    ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, kThumbnails));
    EXPECT_FALSE(p.ExifSourceIfds.hasGps);
    EXPECT_TRUE(p.ExifGpsVersionID.empty());
    EXPECT_DOUBLE_EQ(p.ExifExposureTime, 1.0 / 125);
    const ReadBack r = Walk(BuildExifBlock(p, kThumbnails));
    EXPECT_FALSE(r.ifd0.count(34853));
    EXPECT_EQ(std::get<2>(r.exif.at(33434)), Rat(1, 125));
}

namespace {

// A TIFF structure of `size` bytes (filled with 0xEE) with the note at `at`.
std::vector<uint8_t> TiffWith(const std::vector<uint8_t>& note, size_t at, size_t size = 512)
{
    std::vector<uint8_t> tiff(size, 0xEE);
    std::copy(note.begin(), note.end(), tiff.begin() + static_cast<std::ptrdiff_t>(at));
    return tiff;
}

// An IFD entry, little-endian.
std::vector<uint8_t> EntryLe(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    return {uint8_t(tag), uint8_t(tag >> 8), uint8_t(type), uint8_t(type >> 8), uint8_t(count), uint8_t(count >> 8),
            uint8_t(count >> 16), uint8_t(count >> 24), uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
            uint8_t(value >> 24)};
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(MakerNote, NotesCountingFromThemselvesTravelAsTheyAre)
{
    // Offsets from the note's start (Fujifilm), from the note's own TIFF header (Nikon, any version
    // bytes), and from the note's start behind an order mark (Apple): the bytes are the note.
    const std::vector<uint8_t> fuji = Join({{'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M', 12, 0, 0, 0, 2, 0},
                                            EntryLe(0x1000, 3, 1, 7), EntryLe(0x1001, 2, 6, 42),
                                            {0, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0}});
    const std::vector<uint8_t> nikon = Join({{'N', 'i', 'k', 'o', 'n', 0, 2, 0, 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0},
                                             EntryLe(0x0002, 2, 6, 38), EntryLe(0x0011, 4, 1, 44),
                                             {0, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 1, 0},
                                             EntryLe(0x0201, 4, 1, 0), {0, 0, 0, 0}});
    const std::vector<uint8_t> apple = Join({{'A', 'p', 'p', 'l', 'e', ' ', 'i', 'O', 'S', 0, 0, 1, 'M', 'M', 0, 1},
                                             {0, 2, 0, 2, 0, 0, 0, 6, 0, 0, 0, 32}, {0, 0, 0, 0, 'i', 'P', 'h', 'o', 'n', 0}});
    for (const auto& [name, note] : {std::pair{"Fujifilm", fuji}, {"Nikon type 3", nikon}, {"Apple", apple}}) {
        SCOPED_TRACE(name);
        const auto tiff = TiffWith(note, 100);
        TTagsHandler h;
        h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), 100, static_cast<uint32_t>(note.size()), ByteOrder::Big);
        EXPECT_EQ(h.Layout().name, name);
        EXPECT_FALSE(h.Entries().empty());
        EXPECT_FALSE(h.Relocates());
        EXPECT_EQ(h.Size(), note.size());
        EXPECT_EQ(h.BytesAt(300), note);
    }
}

TEST(MakerNote, NotesCountingFromTheTiffStartMoveTheirOffsets)
{
    // Panasonic: header, IFD at 12 with a text whose offset counts from the TIFF start.
    const uint32_t at = 40;
    const std::vector<uint8_t> panasonic = Join({{'P', 'a', 'n', 'a', 's', 'o', 'n', 'i', 'c', 0, 0, 0, 1, 0},
                                                 EntryLe(0x0051, 2, 6, at + 30), {0, 0, 0, 0}, {'L', 'e', 'n', 's', '!', 0}});
    // Canon: no header, and a footer that gives the note's own position.
    const std::vector<uint8_t> canon = Join({{1, 0}, EntryLe(0x0006, 2, 6, at + 18), {0, 0, 0, 0}, {'C', 'a', 'n', 'o', 'n', 0},
                                             {'I', 'I', 42, 0, uint8_t(at), 0, 0, 0}});
    for (const auto& [name, note, valueAt] : {std::tuple{"Panasonic", panasonic, 12u + 2 + 8}, {"", canon, 2u + 8}}) {
        SCOPED_TRACE(name);
        const auto tiff = TiffWith(note, at);
        TTagsHandler h;
        h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(note.size()), ByteOrder::Little);
        ASSERT_EQ(h.Entries().size(), 1u);
        EXPECT_TRUE(h.Relocates());
        const auto moved = h.BytesAt(at + 1000);
        ASSERT_EQ(moved.size(), note.size());
        EXPECT_EQ(Le32(moved.data() + valueAt), Le32(note.data() + valueAt) + 1000);
        if (std::string(name).empty()) {
            EXPECT_EQ(Le32(moved.data() + moved.size() - 4), at + 1000);  // the footer follows the note
        }
    }
}

namespace {

struct TShiftedNote {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> values;  // where each entry's value stands in the note
};

// A note of `header`, an IFD of text entries with their values after it (after a next-IFD link
// when `link`), its positions counted as if the note stood at `countedAt`; with `footer`, a Canon
// footer naming `countedAt`.
TShiftedNote NoteCountedFrom(const std::string& header, const std::vector<std::string>& texts, uint32_t countedAt,
                             bool link, bool footer)
{
    TShiftedNote note;
    note.bytes.assign(header.begin(), header.end());
    const auto n = static_cast<uint16_t>(texts.size());
    note.bytes.insert(note.bytes.end(), {uint8_t(n), uint8_t(n >> 8)});
    uint32_t value = static_cast<uint32_t>(header.size()) + 2 + 12 * n + (link ? 4 : 0);
    std::vector<uint8_t> values;
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto count = static_cast<uint32_t>(texts[i].size() + 1);
        note.values.push_back(value);
        const auto entry = EntryLe(static_cast<uint16_t>(0x10 + i), 2, count, countedAt + value);
        note.bytes.insert(note.bytes.end(), entry.begin(), entry.end());
        values.insert(values.end(), texts[i].begin(), texts[i].end());
        values.push_back(0);
        if (values.size() % 2) values.push_back(0);
        value = static_cast<uint32_t>(header.size()) + 2 + 12 * n + (link ? 4 : 0) + static_cast<uint32_t>(values.size());
    }
    if (link) note.bytes.insert(note.bytes.end(), 4, 0);
    note.bytes.insert(note.bytes.end(), values.begin(), values.end());
    if (footer) note.bytes.insert(note.bytes.end(), {'I', 'I', 42, 0, uint8_t(countedAt), uint8_t(countedAt >> 8), 0, 0});
    return note;
}

}  // namespace

TEST(MakerNote, PositionsSoftwareLeftUnfixedAreFoundAndWrittenRight)
{
    // Notes moved by software that left their positions counting from where the note stood
    // before: the Canon footer names that place; without it the values are found right after the
    // IFD, with or without its next-IFD link, where the positions as they stand cannot be right. Moved again, every position is right for the new
    // place, the footer's too.
    const uint32_t at = 200;
    struct Case {
        const char* what;
        std::string header;
        int32_t off;  // where the positions count from, against where the note stands
        bool link, footer;
    } cases[] = {
        {"Canon footer, 128 bytes later", "", 128, true, true},
        {"Canon footer, 96 bytes earlier", "", -96, true, true},
        {"no layout, no footer, 20 bytes earlier: values on its own entries", "", -20, true, false},
        {"Panasonic without link, 64 bytes earlier", std::string("Panasonic\0\0\0", 12), -64, false, false},
        {"Panasonic in place", std::string("Panasonic\0\0\0", 12), 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TShiftedNote note = NoteCountedFrom(c.header, {"First value", "Second", "The third one"},
                                                  static_cast<uint32_t>(static_cast<int32_t>(at) + c.off), c.link, c.footer);
        const auto tiff = TiffWith(note.bytes, at);
        TTagsHandler h;
        h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(note.bytes.size()), ByteOrder::Little);
        ASSERT_EQ(h.Entries().size(), 3u);
        EXPECT_TRUE(h.Relocates());
        const uint32_t moved = at + 1000;
        const auto bytes = h.BytesAt(moved);
        ASSERT_EQ(bytes.size(), note.bytes.size());  // nothing taken along: every value is the note's
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Le32(bytes.data() + c.header.size() + 2 + 12 * i + 8), moved + note.values[i]) << i;
        if (c.footer) {
            EXPECT_EQ(Le32(bytes.data() + bytes.size() - 4), moved);
        }
    }
}

TEST(MakerNote, WhatTheEntriesPointToOutsideTheNoteComesAlong)
{
    // A Sanyo note (offsets from the TIFF start) whose text lies 20 bytes before the note; and one
    // running past the note's end. Only the values come along, right after the note: not what lay
    // between them and the note.
    const uint32_t at = 60;
    const std::vector<uint8_t> before = Join({{'S', 'A', 'N', 'Y', 'O', 0, 1, 0, 1, 0}, EntryLe(0x0200, 2, 8, at - 20), {0, 0, 0, 0}});
    auto tiff = TiffWith(before, at);
    std::copy_n("outside", 8, tiff.begin() + (at - 20));
    TTagsHandler h;
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(before.size()), ByteOrder::Little);
    const auto moved = h.BytesAt(500);
    ASSERT_EQ(moved.size(), before.size() + 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.data() + before.size()), 7), "outside");
    EXPECT_EQ(Le32(moved.data() + 8 + 2 + 8), 500u + before.size());

    const std::vector<uint8_t> past = Join({{'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M', 12, 0, 0, 0, 1, 0}, EntryLe(0x1000, 2, 10, 30), {0, 0, 0, 0}});
    tiff = TiffWith(past, at);
    std::copy_n("0123456789", 10, tiff.begin() + at + 30);
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(past.size()), ByteOrder::Little);
    EXPECT_EQ(h.Size(), past.size());
    EXPECT_EQ(h.BytesAt(0).size(), 40u);  // the value's bytes follow the note
}

TEST(MakerNote, ANestedIfdOutsideTheNoteComesAlongOnlyWhole)
{
    // A Sanyo note (offsets from the TIFF start) whose one entry points at an IFD 40 bytes before
    // the note. A whole IFD comes along, its count, entry and link; one claiming more entries than
    // the block holds stays where it was, whatever the block holds after it, so that a saved photo
    // saves the same again.
    const uint32_t at = 60, ifdAt = at - 40;
    const std::vector<uint8_t> note = Join({{'S', 'A', 'N', 'Y', 'O', 0, 1, 0, 1, 0}, EntryLe(0x0100, 13, 1, ifdAt), {0, 0, 0, 0}});
    for (const auto& [what, count, carried] :
         {std::tuple{"whole", uint16_t{1}, size_t{18}}, {"cut by the block's end", uint16_t{100}, size_t{0}}}) {
        SCOPED_TRACE(what);
        const std::vector<uint8_t> ifd = Join({{uint8_t(count), uint8_t(count >> 8)}, EntryLe(0x0001, 3, 1, 7), {0, 0, 0, 0}});
        for (size_t blockSize : {512, 1024}) {
            SCOPED_TRACE(blockSize);
            auto tiff = TiffWith(note, at, blockSize);
            std::copy(ifd.begin(), ifd.end(), tiff.begin() + ifdAt);
            TTagsHandler h;
            h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(note.size()), ByteOrder::Little);
            ASSERT_EQ(h.Entries().size(), 1u);
            const auto moved = h.BytesAt(500);
            ASSERT_EQ(moved.size(), note.size() + carried);
            if (carried) {
                EXPECT_TRUE(std::equal(ifd.begin(), ifd.end(), moved.begin() + static_cast<std::ptrdiff_t>(note.size())));
                EXPECT_EQ(Le32(moved.data() + 10 + 8), 500u + note.size());
            } else {
                EXPECT_EQ(Le32(moved.data() + 10 + 8), ifdAt);
            }
        }
    }
}

TEST(MakerNote, ByteOrderUnknownLayoutsAndHostileCounts)
{
    // A Canon note kept little-endian inside a block rewritten big-endian.
    const std::vector<uint8_t> canon = Join({{1, 0}, EntryLe(0x0010, 4, 1, 7), {0, 0, 0, 0}});
    auto tiff = TiffWith(canon, 20);
    TTagsHandler h;
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), 20, static_cast<uint32_t>(canon.size()), ByteOrder::Big);
    ASSERT_EQ(h.Entries().size(), 1u);
    EXPECT_EQ(h.Order(), ByteOrder::Little);
    EXPECT_EQ(h.Entries()[0].value, 7u);

    // A note that is no IFD (Kodak's binary records) is kept as its bytes.
    const std::vector<uint8_t> binary = {0x01, 0x04, 0x03, 0x00, 0x02, 0x01, 0xFF, 0xFF, 0x12, 0x34, 0x56};
    tiff = TiffWith(binary, 20);
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), 20, static_cast<uint32_t>(binary.size()), ByteOrder::Big);
    EXPECT_TRUE(h.Entries().empty());
    EXPECT_EQ(h.BytesAt(200), binary);

    // More entries than the limit allows, and a table layout whose IFD cannot be read, are dropped.
    std::vector<uint8_t> many(300 * 12 + 2, 0);
    many[0] = 0x2C;
    many[1] = 0x01;
    tiff = TiffWith(many, 8, many.size() + 8);
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), 8, static_cast<uint32_t>(many.size()), ByteOrder::Little);
    EXPECT_TRUE(h.Empty());
    const std::vector<uint8_t> broken = {'P', 'a', 'n', 'a', 's', 'o', 'n', 'i', 'c', 0, 0, 0, 0xFF, 0xFF, 1, 2};
    tiff = TiffWith(broken, 8);
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), 8, static_cast<uint32_t>(broken.size()), ByteOrder::Little);
    EXPECT_TRUE(h.Empty());
    // A note reaching past the block is not read at all.
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), 500, 100, ByteOrder::Little);
    EXPECT_TRUE(h.Empty());
}

namespace {

// A little-endian block: IFD0 with Make and `shares` private entries that all point at one value
// of `size` bytes; IFD1 with `thumbnail` as its JPEG stream when one is given.
std::vector<uint8_t> SharedValueBlock(uint32_t shares, uint32_t size, const std::vector<uint8_t>& thumbnail)
{
    const uint32_t entries = shares + 1, ifd0 = 8, make = ifd0 + 2 + 12 * entries + 4, value = make + 6;
    const uint32_t ifd1 = value + size + (size & 1), jpeg = ifd1 + 2 + 3 * 12 + 4;
    std::vector<uint8_t> t = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    auto add = [&t](const std::vector<uint8_t>& b) { t.insert(t.end(), b.begin(), b.end()); };
    auto u32 = [](uint32_t v) { return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; };
    add({uint8_t(entries), uint8_t(entries >> 8)});
    add(EntryLe(271, 2, 6, make));
    for (uint32_t i = 0; i < shares; ++i) add(EntryLe(static_cast<uint16_t>(0xC000 + i), 7, size, value));
    add(u32(thumbnail.empty() ? 0 : ifd1));
    add({'M', 'a', 'k', 'e', 'r', 0});
    t.resize(6 + ifd1, 0x5A);
    if (!thumbnail.empty()) {
        add({3, 0});
        add(EntryLe(259, 3, 1, 6));
        add(EntryLe(513, 4, 1, jpeg));
        add(EntryLe(514, 4, 1, static_cast<uint32_t>(thumbnail.size())));
        add(u32(0));
        add(thumbnail);
    }
    return t;
}

std::vector<uint8_t> WithComment(std::vector<uint8_t> jpeg, size_t size)
{
    std::vector<uint8_t> com = {0xFF, 0xFE, uint8_t((size + 2) >> 8), uint8_t(size + 2)};
    com.resize(4 + size, 'c');
    jpeg.insert(jpeg.begin() + 2, com.begin(), com.end());
    return jpeg;
}

}  // namespace

TEST(Exif, ABlockThatOutgrowsASegmentLosesItsThumbnailOrStaysAsItWas)
{
    // Rebuilt, each entry gets its own copy of the value it shares: two entries sharing 20 KB
    // beside a 30 KB thumbnail lose the thumbnail; 1,500 entries sharing 48 bytes cannot fit even
    // without it, and the source's block is written unchanged rather than a smaller one.
    const std::vector<uint8_t> thumbnail = WithComment(ThumbnailJpeg(16, 16), 30000);
    struct Case {
        uint32_t shares, size;
        bool thumbnail;
        TExifSaveOutcome outcome;
    } cases[] = {
        {2, 20000, true, TExifSaveOutcome::WithoutThumbnail},
        {1500, 48, true, TExifSaveOutcome::SourceKept},
        {1500, 48, false, TExifSaveOutcome::SourceKept},
        {2, 20000, false, TExifSaveOutcome::AsBuilt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shares) + " x " + std::to_string(c.size));
        const auto block = SharedValueBlock(c.shares, c.size, c.thumbnail ? thumbnail : std::vector<uint8_t>{});
        ASSERT_LE(block.size(), 65533u);
        TIOParams p;
        const std::vector<uint8_t> xmp = {'h', 't', 't', 'p'};
        p.JpegMarkers.Add(0xE1, block.data(), static_cast<uint16_t>(block.size()));
        p.JpegMarkers.Add(0xE1, xmp.data(), static_cast<uint16_t>(xmp.size()));
        ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, kThumbnails));
        ASSERT_EQ(p.ExifMake, "Maker");
        UpdateJpegMarkers(p);
        EXPECT_EQ(p.ExifSaveOutcome, c.outcome);
        ASSERT_EQ(p.JpegMarkers.Count(), 2);
        ASSERT_TRUE(IsExifBlock(p.JpegMarkers.Data(0), p.JpegMarkers.Size(0)));
        const std::vector<uint8_t>& written = p.JpegMarkers.Payload(0);
        if (c.outcome == TExifSaveOutcome::SourceKept) {
            EXPECT_EQ(written, block);
        }
        TIOParams back;
        ASSERT_TRUE(ParseExifBlock(written.data(), written.size(), back, kThumbnails));
        EXPECT_EQ(back.ExifMake, "Maker");
        EXPECT_EQ(std::count_if(back.ExifSourceIfds.ifd0.begin(), back.ExifSourceIfds.ifd0.end(),
                                [](const TExifEntry& e) { return e.tag >= 0xC000; }),
                  c.shares);
        ASSERT_TRUE(back.ExifThumbnail);
        EXPECT_EQ(back.ExifThumbnail->IsEmpty(), !c.thumbnail || c.outcome == TExifSaveOutcome::WithoutThumbnail);
    }
}

// When a change must reach the EXIF block (the location taken out, the picture made upright), the
// source's block never stands in for one too large to rebuild: the block goes instead.
TEST(Exif, ABlockAChangeMustReachIsNeverReplacedByTheSourcesOwn)
{
    const auto block = SharedValueBlock(1500, 48, {});
    TIOParams p;
    p.JpegMarkers.Add(0xE1, block.data(), static_cast<uint16_t>(block.size()));
    ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, kThumbnails));
    p.ExifSourceMustNotStay = true;
    UpdateJpegMarkers(p);
    EXPECT_EQ(p.ExifSaveOutcome, TExifSaveOutcome::Dropped);
    EXPECT_EQ(p.JpegMarkers.Count(), 0);
}

TEST(Exif, AMultiPictureIndexIsNotWrittenWithoutItsPictures)
{
    TIOParams p;
    const std::string mpf("MPF\0II*\0\x08\0\0\0", 12), icc("ICC_PROFILE\0\x01\x01", 14), fpxr("FPXR\0", 5);
    for (const std::string* s : {&fpxr, &mpf, &icc})
        p.JpegMarkers.Add(0xE2, reinterpret_cast<const uint8_t*>(s->data()), static_cast<uint16_t>(s->size()));
    UpdateJpegMarkers(p);
    ASSERT_EQ(p.JpegMarkers.Count(), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.JpegMarkers.Data(0)), p.JpegMarkers.Size(0)), fpxr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.JpegMarkers.Data(1)), p.JpegMarkers.Size(1)), icc);
}

TEST(Exif, ABlockFillingItsSegmentIsRebuiltWhole)
{
    // The Nikon D90's block fills its segment to 65,532 bytes, 32 KB of them its maker note with a
    // preview: rebuilt, it fits again, thumbnail and all.
    const std::string file = Fixture("photo-4288x2848-nikon-d90.jpg");
    if (!fs::exists(file)) GTEST_SKIP() << "fixture collection not present";
    TImageIO io;
    io.LoadFile(file);
    ASSERT_FALSE(io.Aborted());
    ASSERT_TRUE(io.IOParams().HasExifData);
    TImageProc(io.Buffer()).Resample(640, 425, rfFastLinear);
    const std::string out = (fs::temp_directory_path() / ("velorin-d90-" + std::to_string(getpid()) + ".jpg")).string();
    io.SaveFile(out);
    EXPECT_FALSE(io.Aborted());
    EXPECT_EQ(io.IOParams().ExifSaveOutcome, TExifSaveOutcome::AsBuilt);
    TImageIO back;
    back.LoadFile(out);
    EXPECT_FALSE(back.Aborted());
    EXPECT_EQ(back.IOParams().ExifMake, io.IOParams().ExifMake);
    ASSERT_TRUE(back.IOParams().ExifThumbnail);
    EXPECT_FALSE(back.IOParams().ExifThumbnail->IsEmpty());
    fs::remove(out);
}

// Damaged and unusual entries of crafted blocks, each rebuilt and read back: what no reader could
// read is left out (and reported), every other entry stays with its value.
TEST(Exif, CraftedEntriesAreKeptOrLeftOutAsReadersCanReadThem)
{
    const TiffBlockBuilder ii(true);
    const std::vector<uint8_t> iptc = {0x1C, 0x02, 0x00, 0x00, 0x02, 0x00, 0x04, 0x1C, 0x02, 0x05, 0x00, 0x04, 'T', 'i', 't', 'l'};
    struct Case {
        const char* what;
        TiffBlockBuilder::Ifd ifd0, exif;
        std::vector<uint16_t> gone0, goneExif;   // tags that must not be written
        std::vector<uint16_t> kept0, keptExif;   // tags written with the source's type, count and value
        bool unreadable;
    };
    const Case cases[] = {
        {"an entry of type 0 sorted first, one of type 14",
         {ii.Bytes(0x0001, 0, {1, 2, 3, 4}), ii.Ascii(271, "Maker")},
         {ii.Bytes(0x8001, 14, {9, 9}), ii.Rational(33434, 1, 250)},
         {0x0001}, {0x8001}, {271}, {33434}, true},
        {"a value past the block's end",
         {ii.Ascii(271, "Maker"), {0xC001, 7, 4000, ii.U32(60000)}},
         {},
         {0xC001}, {}, {271}, {}, true},
        {"IPTC-NAA of IFD0 as LONG and as UNDEFINED",
         {ii.Bytes(0x83BB, 4, iptc), ii.Ascii(271, "Maker")},
         {ii.Bytes(0x83BB, 7, iptc)},
         {}, {}, {0x83BB, 271}, {0x83BB}, false},
        {"an ExifVersion of the wrong type, its value out of the entry",
         {ii.Ascii(271, "Maker")},
         {{36864, 4, 4, {'0', '2', '3', '0', '0', '2', '2', '0', 0, 0, 0, 0, 0, 0, 0, 0}}, {40960, 3, 2, {'0', '1', '0', '0'}}},
         {}, {}, {271}, {36864, 40960}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiffBlockBuilder::Ifd ifd0 = c.ifd0, exif = c.exif;
        for (TiffBlockBuilder::Tag& t : ifd0)
            if (t.tag == 0x83BB) t.count = static_cast<uint32_t>(t.value.size() / 4);
        const auto block = ii.Build(ifd0, exif);
        TIOParams p;
        ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, kThumbnails));
        TExifBuildLosses losses;
        const ReadBack r = Walk(BuildExifBlock(p, kThumbnails, {}, &losses));
        EXPECT_EQ(losses.unreadableEntries, c.unreadable);
        // A save says so, for its one warning line.
        p.JpegMarkers.Add(0xE1, block.data(), static_cast<uint16_t>(block.size()));
        UpdateExifSegment(p, true);
        EXPECT_EQ(p.ExifSaveLosses.unreadableEntries, c.unreadable);
        EXPECT_FALSE(p.ExifSaveLosses.makerNote);
        for (uint16_t tag : c.gone0) EXPECT_EQ(r.ifd0.count(tag), 0u) << tag;
        for (uint16_t tag : c.goneExif) EXPECT_EQ(r.exif.count(tag), 0u) << tag;
        // The source's entry, as the block holds it (its value is not read from the block: some
        // stand past its end).
        auto source = [](const TiffBlockBuilder::Ifd& ifd, uint16_t tag) {
            const auto t = std::find_if(ifd.begin(), ifd.end(), [&](const TiffBlockBuilder::Tag& x) { return x.tag == tag; });
            return std::make_tuple(t->type, t->count, t->value);
        };
        for (uint16_t tag : c.kept0) EXPECT_EQ(r.ifd0.at(tag), source(ifd0, tag)) << tag;
        for (uint16_t tag : c.keptExif) EXPECT_EQ(r.exif.at(tag), source(exif, tag)) << tag;
        for (const auto* ifd : {&r.ifd0, &r.exif})
            for (const auto& [tag, entry] : *ifd) EXPECT_TRUE(std::get<0>(entry) >= 1 && std::get<0>(entry) <= 12) << tag;
    }
}

// One resolution axis of a damaged block stands for both; the default only for a block with neither.
TEST(Exif, OneResolutionAxisStandsForBoth)
{
    const TiffBlockBuilder mm(false);
    struct Case {
        const char* what;
        TiffBlockBuilder::Ifd ifd0;
        double x, y;
    } cases[] = {
        {"Y only", {mm.Rational(283, 72, 1)}, 72, 72},
        {"X only", {mm.Rational(282, 180, 1)}, 180, 180},
        {"X only, in centimetres", {mm.Rational(282, 2835, 100), mm.Short(296, 3)}, 72.009, 72.009},
        {"X of 0", {mm.Rational(282, 0, 1), mm.Rational(283, 96, 1)}, 96, 96},
        {"neither", {mm.Short(274, 1)}, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto block = mm.Build(c.ifd0);
        TIOParams p;
        ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, kThumbnails));
        EXPECT_NEAR(p.ExifXResolution, c.x, 1e-9);
        EXPECT_NEAR(p.ExifYResolution, c.y, 1e-9);
        EXPECT_EQ(p.HorizontalDpi, p.VerticalDpi);
    }
}

// Maker notes moved into a rebuilt block read back the values of their source, or are left out.
TEST(MakerNote, AMovedNoteReadsBackItsSourcesValuesAndNoPreviewPointsPastTheEnd)
{
    // A Casio note (big-endian, positions from the TIFF start) whose preview lies past the EXIF
    // block, in the source file's later bytes: its start and length go, the other values stay.
    const uint32_t at = 40;
    auto be32 = [](uint32_t v) { return std::vector<uint8_t>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; };
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        std::vector<uint8_t> e = {uint8_t(tag >> 8), uint8_t(tag), uint8_t(type >> 8), uint8_t(type)};
        for (auto b : {be32(count), type == 3 && count == 1 ? std::vector<uint8_t>{uint8_t(value >> 8), uint8_t(value), 0, 0} : be32(value)})
            e.insert(e.end(), b.begin(), b.end());
        return e;
    };
    const std::vector<uint8_t> casio = Join({{'Q', 'V', 'C', 0, 0, 0, 0, 3}, entry(0x0001, 3, 1, 5), entry(0x0003, 4, 1, 5000),
                                             entry(0x0004, 4, 1, 90000), {0, 0, 0, 0}});
    const auto tiff = TiffWith(casio, at);
    TTagsHandler h;
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(casio.size()), ByteOrder::Big);
    ASSERT_EQ(h.Entries().size(), 3u);
    const uint32_t to = 300;
    std::vector<uint8_t> out(to, 0xEE);
    const auto bytes = h.BytesAt(to);
    out.insert(out.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(Get32(bytes.data() + 8 + 12 + 8, false), 0u);  // length
    EXPECT_EQ(Get32(bytes.data() + 8 + 24 + 8, false), 0u);  // start
    EXPECT_EQ(Get16(bytes.data() + 8 + 8, false), 5u);       // the setting stays
    EXPECT_TRUE(h.ReadsBackAt(ByteView(out.data(), out.size()), to));

    // A Panasonic note reads back only where its value reads as in the source.
    const std::vector<uint8_t> panasonic = Join({{'P', 'a', 'n', 'a', 's', 'o', 'n', 'i', 'c', 0, 0, 0, 1, 0},
                                                 EntryLe(0x0051, 2, 6, at + 30), {0, 0, 0, 0}, {'L', 'e', 'n', 's', '!', 0}});
    const auto source = TiffWith(panasonic, at);
    h.ParseMakerNote(ByteView(source.data(), source.size()), at, static_cast<uint32_t>(panasonic.size()), ByteOrder::Little);
    std::vector<uint8_t> moved(to, 0xEE);
    const auto right = h.BytesAt(to);
    moved.insert(moved.end(), right.begin(), right.end());
    EXPECT_TRUE(h.ReadsBackAt(ByteView(moved.data(), moved.size()), to));
    moved[to + 30] = 'S';
    EXPECT_FALSE(h.ReadsBackAt(ByteView(moved.data(), moved.size()), to));
}

TEST(MakerNote, APreviewIfdOutsideTheNoteComesAlongWithItsValues)
{
    // A Nikon note (positions from its own TIFF header) whose preview IFD stands after it in the
    // block, with its resolution and its picture after the IFD: all of it travels, its positions
    // made right for the copy, so the moved note reads back the same preview.
    const uint32_t at = 40, inner = at + 10, previewAt = 100, xresAt = previewAt + 2 + 4 * 12 + 4, pictureAt = xresAt + 8;
    const std::vector<uint8_t> note = Join({{'N', 'i', 'k', 'o', 'n', 0, 2, 0x11, 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0},
                                            EntryLe(0x0001, 7, 4, 0x31313230), EntryLe(0x0011, 4, 1, previewAt - inner), {0, 0, 0, 0}});
    auto tiff = TiffWith(note, at);
    const std::vector<uint8_t> preview = Join({{4, 0}, EntryLe(0x0103, 3, 1, 6), EntryLe(0x011A, 5, 1, xresAt - inner),
                                               EntryLe(0x0201, 4, 1, pictureAt - inner), EntryLe(0x0202, 4, 1, 8), {0, 0, 0, 0},
                                               {44, 1, 0, 0, 1, 0, 0, 0}, {'P', 'R', 'E', 'V', 'I', 'E', 'W', '!'}});
    std::copy(preview.begin(), preview.end(), tiff.begin() + previewAt);
    TTagsHandler h;
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(note.size()), ByteOrder::Little);
    ASSERT_EQ(h.Entries().size(), 2u);
    for (const uint32_t to : {300u, 20u}) {
        SCOPED_TRACE(to);
        std::vector<uint8_t> out(to, 0xEE);
        const auto bytes = h.BytesAt(to);
        ASSERT_EQ(bytes.size(), note.size() + preview.size());
        out.insert(out.end(), bytes.begin(), bytes.end());
        const uint32_t copy = Le32(bytes.data() + 20 + 12 + 8) + to + 10;
        ASSERT_EQ(copy, to + note.size());
        EXPECT_EQ(Le32(out.data() + copy + 2 + 24 + 8) + to + 10, copy + (pictureAt - previewAt));
        EXPECT_TRUE(h.ReadsBackAt(ByteView(out.data(), out.size()), to));
    }
}

TEST(MakerNote, ANoteOfNoKnownLayoutThatBothBasesFitCountsFromTheOneItsValuesFollowTheIfdBy)
{
    // Plain IFDs (one maker's phones count from the TIFF start, its compact cameras from the note),
    // long enough behind their values that either base lands every value inside: the base that puts
    // the first value right after the IFD is the one they count from.
    const uint32_t at = 40;
    for (const bool fromTiff : {true, false}) {
        SCOPED_TRACE(fromTiff ? "from the TIFF start" : "from the note");
        TShiftedNote note = NoteCountedFrom("", {"Some text", "Another"}, fromTiff ? at : 0, true, false);
        note.bytes.resize(note.bytes.size() + 200, 0);
        const auto tiff = TiffWith(note.bytes, at);
        TTagsHandler h;
        h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(note.bytes.size()), ByteOrder::Little);
        ASSERT_EQ(h.Entries().size(), 2u);
        EXPECT_EQ(h.Relocates(), fromTiff);
        const uint32_t to = at + 600;
        std::vector<uint8_t> out(to, 0xEE);
        const auto bytes = h.BytesAt(to);
        out.insert(out.end(), bytes.begin(), bytes.end());
        EXPECT_EQ(Le32(bytes.data() + 2 + 8), (fromTiff ? to : 0) + note.values[0]);
        EXPECT_TRUE(h.ReadsBackAt(ByteView(out.data(), out.size()), to));
    }
}

TEST(MakerNote, ANoteOfNoKnownLayoutWhoseValuesStandOutsideItKeepsItsPositions)
{
    // A plain IFD whose values its maker put in the block before the note, and a note with room
    // after its IFD where a shifted base would land them too: the values stay what they are and
    // travel with the note, its positions made right for them.
    const uint32_t at = 200, valuesAt = 120;
    const std::vector<uint8_t> note = Join({{2, 0}, EntryLe(0x0002, 2, 12, valuesAt), EntryLe(0x0003, 5, 1, valuesAt + 12),
                                            {0, 0, 0, 0}, std::vector<uint8_t>(40, 0)});
    auto tiff = TiffWith(note, at);
    const std::vector<uint8_t> values = Join({{'S', 'o', 'm', 'e', 'T', 'e', 'x', 't', '1', '2', '3', 0}, {58, 1, 0, 0, 100, 0, 0, 0}});
    std::copy(values.begin(), values.end(), tiff.begin() + valuesAt);
    TTagsHandler h;
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(note.size()), ByteOrder::Little);
    ASSERT_EQ(h.Entries().size(), 2u);
    EXPECT_TRUE(h.Relocates());
    const uint32_t to = 700;
    std::vector<uint8_t> out(to, 0xEE);
    const auto bytes = h.BytesAt(to);
    out.insert(out.end(), bytes.begin(), bytes.end());
    const uint32_t text = Le32(bytes.data() + 2 + 8);
    ASSERT_LE(text + 12, out.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + text)), "SomeText123");
    EXPECT_TRUE(h.ReadsBackAt(ByteView(out.data(), out.size()), to));
}

// Numbers whose type puts them out of the entry are read there, as their copy written elsewhere
// holds them: not the position in the field.
TEST(Exif, NumbersOutOfTheEntryAreReadWhereTheirTypePutsThem)
{
    const TiffBlockBuilder ii(true);
    const auto block = ii.Build({{274, 3, 3, {6, 0, 1, 0, 1, 0}}, {296, 4, 2, {2, 0, 0, 0, 9, 0, 0, 0}}});
    TIOParams p;
    ASSERT_TRUE(ParseExifBlock(block.data(), block.size(), p, kThumbnails));
    EXPECT_EQ(p.TiffOrientation, 6);
    EXPECT_EQ(p.ExifResolutionUnit, 2);
    const auto rebuilt = BuildExifBlock(p, kThumbnails);
    TIOParams back;
    ASSERT_TRUE(ParseExifBlock(rebuilt.data(), rebuilt.size(), back, kThumbnails));
    EXPECT_EQ(back.TiffOrientation, 6);
}

TEST(MakerNote, AValueWithinAnotherCarriedOneSharesItsCopy)
{
    // A Sanyo note (offsets from the TIFF start) whose two entries point outside it, one at a text
    // and one at the text's last word: the text comes along once, and the copy moved again carries
    // no more than it did.
    const uint32_t at = 60, textAt = at - 20;
    const std::vector<uint8_t> note = Join({{'S', 'A', 'N', 'Y', 'O', 0, 1, 0, 2, 0}, EntryLe(0x0200, 2, 6, textAt + 8),
                                            EntryLe(0x0201, 2, 14, textAt), {0, 0, 0, 0}});
    auto tiff = TiffWith(note, at);
    std::copy_n("Outside words", 14, tiff.begin() + textAt);
    TTagsHandler h;
    h.ParseMakerNote(ByteView(tiff.data(), tiff.size()), at, static_cast<uint32_t>(note.size()), ByteOrder::Little);
    ASSERT_EQ(h.Entries().size(), 2u);
    const uint32_t to = 500;
    const auto bytes = h.BytesAt(to);
    ASSERT_EQ(bytes.size(), note.size() + 14);
    EXPECT_EQ(Le32(bytes.data() + 10 + 8), to + note.size() + 8);
    EXPECT_EQ(Le32(bytes.data() + 10 + 12 + 8), to + note.size());
    std::vector<uint8_t> out(to, 0xEE);
    out.insert(out.end(), bytes.begin(), bytes.end());
    EXPECT_TRUE(h.ReadsBackAt(ByteView(out.data(), out.size()), to));
    TTagsHandler again;
    again.ParseMakerNote(ByteView(out.data(), out.size()), to, h.Size(), ByteOrder::Little);
    EXPECT_EQ(again.BytesAt(to + 100).size(), bytes.size());
}
