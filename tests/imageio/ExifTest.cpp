#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>
#include <unistd.h>

#include "JpegTestUtil.h"
#include "TiffBlockBuilder.h"
#include "imageio/ExifBlock.h"
#include "imaging/ImageProc.h"
#include "imageio/ImageIO.h"
#include "imageio/JpegThumbnailCodec.h"
#include "imageio/MetadataBlocks.h"
#include "../imaging/TestImages.h"

using namespace velorin;
using namespace velorin::test;
namespace fs = std::filesystem;

namespace {

const TJpegThumbnailCodec kThumbnails;

// Reads back a built block with an independent walk: tag -> (type, count, value bytes).
struct ReadBack {
    std::map<uint16_t, std::tuple<uint16_t, uint32_t, std::vector<uint8_t>>> ifd0, exif, gps;
    uint32_t ifd1 = 0;
};

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

ReadBack Walk(const std::vector<uint8_t>& block)
{
    ReadBack r;
    const uint8_t* t = block.data() + 6;
    EXPECT_EQ(t[0], 'I');
    auto read = [&](uint32_t at, auto& out) {
        const uint16_t n = Le16(t + at);
        for (uint16_t i = 0; i < n; ++i) {
            const uint8_t* e = t + at + 2 + 12 * i;
            const uint16_t type = Le16(e + 2);
            const uint32_t count = Le32(e + 4);
            const uint32_t size = count * (type == 3 ? 2 : type == 4 ? 4 : (type == 5 || type == 10) ? 8 : 1);
            const uint8_t* v = size <= 4 ? e + 8 : t + Le32(e + 8);
            if (size > 4) {
                EXPECT_EQ(Le32(e + 8) % 2, 0u);
            }
            out[Le16(e)] = {type, count, std::vector<uint8_t>(v, v + size)};
        }
        return Le32(t + at + 2 + 12 * n);
    };
    r.ifd1 = read(Le32(t + 4), r.ifd0);
    if (r.ifd0.count(34665)) read(Le32(std::get<2>(r.ifd0[34665]).data()), r.exif);
    if (r.ifd0.count(34853)) read(Le32(std::get<2>(r.ifd0[34853]).data()), r.gps);
    return r;
}

std::vector<uint8_t> Rat(uint32_t n, uint32_t d)
{
    std::vector<uint8_t> b(8);
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(n >> (8 * i)), b[4 + i] = uint8_t(d >> (8 * i));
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
    EXPECT_EQ(std::get<2>(Walk(BuildExifBlock(p, kThumbnails)).ifd0[282]), Rat(72009, 1000));

    auto none = mm.Build({mm.Short(274, 1)});
    ASSERT_TRUE(ParseExifBlock(none.data(), none.size(), p, kThumbnails));
    EXPECT_EQ(p.ExifXResolution, 300.0);
    EXPECT_EQ(std::get<2>(Walk(BuildExifBlock(p, kThumbnails)).ifd0[282]), Rat(300, 1));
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
            EXPECT_EQ(std::get<2>(r.ifd0[282]), Rat(72, 1));
            EXPECT_EQ(std::get<2>(r.ifd0[296])[0], 2);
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

TEST(Exif, BigEndianBlockIsRebuiltLittleEndianWithGpsAsAWhole)
{
    TiffBlockBuilder mm(false);
    auto block = mm.Build({mm.Ascii(271, std::string("Camera Maker\0", 13)), mm.Short(274, 6), mm.Short(531, 1)},
                          {mm.Rational(33434, 1, 250), mm.Short(34855, 400), mm.Bytes(36864, 7, {'0', '2', '2', '0'}),
                           mm.Bytes(37510, 7, {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'a', 'b', 'c'})},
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

    const ReadBack r = Walk(BuildExifBlock(p, kThumbnails));
    EXPECT_EQ(std::get<2>(r.ifd0.at(274))[0], 6);
    EXPECT_EQ(std::get<1>(r.ifd0.at(271)), 13u);
    EXPECT_EQ(std::get<2>(r.exif.at(33434)), Rat(1, 250));
    EXPECT_EQ(std::get<1>(r.exif.at(37510)), 12u);
    EXPECT_EQ(std::get<2>(r.exif.at(37510)), (std::vector<uint8_t>{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'a', 'b', 'c', 0}));
    for (uint16_t tag = 0; tag <= 26; ++tag)
        if (tag != 8 && tag != 18) {
            EXPECT_TRUE(r.gps.count(tag)) << tag;  // texts only when not empty
        }
    EXPECT_EQ(std::get<1>(r.gps.at(1)), 0u);  // missing reference: count 0
    EXPECT_EQ(std::get<2>(r.gps.at(6)), Rat(0, 1));
    EXPECT_EQ(std::get<2>(r.gps.at(0)), (std::vector<uint8_t>{2, 2, 0, 0}));
    EXPECT_FALSE(r.gps.count(8));

    TIOParams q;
    auto plain = mm.Build({mm.Short(274, 1)});
    ParseExifBlock(plain.data(), plain.size(), q, kThumbnails);
    const ReadBack r2 = Walk(BuildExifBlock(q, kThumbnails));
    EXPECT_FALSE(r2.ifd0.count(531));
    EXPECT_FALSE(r2.ifd0.count(34853));
    EXPECT_EQ(std::get<1>(r2.exif.at(36864)), 0u);  // ExifVersion always written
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
    ASSERT_NE(r.ifd1, 0u);
    TIOParams again;
    ASSERT_TRUE(ParseExifBlock(rebuilt.data(), rebuilt.size(), again, kThumbnails));
    EXPECT_EQ(again.ExifThumbnail->Width(), 160);  // turned once more by the orientation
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

    codec.encoded = {0xFF, 0xD8, 0xFF, 0xC0, 0, 2, 0xFF, 0xDA, 0, 2, 9, 0xFF, 0xD9};
    const std::vector<uint8_t> built = BuildExifBlock(p, codec);
    const ReadBack r = Walk(built);
    ASSERT_NE(r.ifd1, 0u);
    std::map<uint16_t, std::tuple<uint16_t, uint32_t, std::vector<uint8_t>>> ifd1;
    const uint8_t* t = built.data() + 6;
    for (uint16_t i = 0; i < Le16(t + r.ifd1); ++i) {
        const uint8_t* e = t + r.ifd1 + 2 + 12 * i;
        ifd1[Le16(e)] = {Le16(e + 2), Le32(e + 4), std::vector<uint8_t>(e + 8, e + 12)};
    }
    const uint32_t at = Le32(std::get<2>(ifd1.at(513)).data());
    EXPECT_EQ(Le32(std::get<2>(ifd1.at(514)).data()), codec.encoded.size());
    EXPECT_EQ(std::vector<uint8_t>(t + at, t + at + codec.encoded.size()), codec.encoded);
    EXPECT_EQ(Le32(std::get<2>(ifd1.at(273)).data()), at + 6);  // the strip starts at the scan

    codec.encoded.clear();  // an encoder that fails leaves the block without IFD1
    EXPECT_EQ(Walk(BuildExifBlock(p, codec)).ifd1, 0u);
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

TEST(MakerNote, FujifilmOffsetLayoutRoundTrips)
{
    // "FUJIFILM", offset 12, IFD of two entries: a SHORT in line and an ASCII value after the IFD.
    std::vector<uint8_t> note = {'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M', 12, 0, 0, 0, 2, 0,
                                 0x00, 0x10, 3, 0, 1, 0, 0, 0, 7, 0, 0, 0,
                                 0x01, 0x10, 2, 0, 6, 0, 0, 0, 42, 0, 0, 0,
                                 0, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0};
    TMemoryStream s(note);
    TTagsHandler h;
    h.ParseMakerNote(s, static_cast<uint32_t>(note.size()), false);
    ASSERT_EQ(h.Entries().size(), 2u);
    EXPECT_EQ(h.Entries()[0].value, 7u);
    TMemoryStream out;
    const int32_t n = h.WriteMakerNote(out);
    ASSERT_GT(n, 0);
    const auto& b = out.Bytes();
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "FUJIFILM");
    EXPECT_EQ(Le32(b.data() + 8), 12u);
    const uint32_t at = Le32(b.data() + 12 + 2 + 12 + 8);
    EXPECT_EQ(std::string(b.begin() + at, b.begin() + at + 5), "hello");  // counted from the note's start
}

TEST(MakerNote, UnknownLayoutsAndImpossibleCounts)
{
    std::vector<uint8_t> plain = {1, 0, 0x01, 0x00, 3, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    TMemoryStream a(plain);
    TTagsHandler h;
    h.ParseMakerNote(a, static_cast<uint32_t>(plain.size()), true);
    EXPECT_EQ(h.Entries().size(), 1u);
    std::vector<uint8_t> many(300 * 12 + 2, 0);
    many[0] = 0x2C;
    many[1] = 0x01;  // 300 entries
    TMemoryStream b(many);
    h.ParseMakerNote(b, static_cast<uint32_t>(many.size()), true);
    EXPECT_TRUE(h.Entries().empty());
    EXPECT_TRUE(h.RawBytes().empty());
}

TEST(Exif, OversizedBlockLosesThumbnailThenMakerNoteBeforeTheSaveFails)
{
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
    TImageIO back;
    back.LoadFile(out);
    EXPECT_FALSE(back.Aborted());
    EXPECT_EQ(back.IOParams().ExifMake, io.IOParams().ExifMake);
    fs::remove(out);
}
