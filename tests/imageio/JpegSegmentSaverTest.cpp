// The segment saver against libjpeg's own saving, and its limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <jpeglib.h>

#include "JpegTestUtil.h"
#include "imageio/jpeg/JpegErrorManager.h"
#include "imageio/jpeg/JpegException.h"
#include "imageio/jpeg/JpegReader.h"
#include "imageio/jpeg/JpegSegmentSaver.h"
#include "../imaging/TestImages.h"

using namespace velorin;
using namespace velorin::test;

namespace {

// What a whole read tells about a file's segments: the list, the JFIF and Adobe facts libjpeg
// takes from APP0 and APP14, and its messages.
struct Facts {
    // Marker code and payload of each kept segment, in file order; the two-byte length word is not
    // part of the payload.
    std::vector<std::pair<int, std::vector<uint8_t>>> segments;
    bool failed = false;
    bool jfif = false, adobe = false;
    int major = 0, unit = 0, xDensity = 0, yDensity = 0, transform = 0, colourSpace = 0;
    long warnings = 0;
    int lastCode = 0;
};

// The one argument that CallJpeg passes on to DoRead. The row buffer belongs to Read, so it
// outlives DoRead whichever way that function is left.
struct ReadCall {
    j_decompress_ptr cinfo;
    std::vector<uint8_t>* row;
};

// Runs the whole decompression in the order libjpeg demands: header, start, every scanline, then
// the input up to the end of image.
void DoRead(void* p)
{
    auto* c = static_cast<ReadCall*>(p);
    jpeg_read_header(c->cinfo, TRUE);
    jpeg_start_decompress(c->cinfo);
    // The output dimensions are settled only by jpeg_start_decompress. One row is enough, as each
    // scanline overwrites the last; its address is taken after the resize, which may move it.
    c->row->resize(static_cast<size_t>(c->cinfo->output_width) * c->cinfo->output_components);
    JSAMPROW row = c->row->data();
    while (c->cinfo->output_scanline < c->cinfo->output_height) jpeg_read_scanlines(c->cinfo, &row, 1);
    // Segments after the picture come with the rest of the file.
    while (jpeg_consume_input(c->cinfo) != JPEG_REACHED_EOI) {
    }
}

// Reads the bytes once, with our saver or with libjpeg's own. A failed read still returns what was
// gathered up to the failure, so broken files can be compared too.
Facts Read(const std::vector<uint8_t>& bytes, bool ownSaver)
{
    Facts f;
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors{};
    InitJpegErrorManager(errors, nullptr);
    // Must be set before the create call, which already reports its errors through it.
    cinfo.err = &errors.pub;
    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof(cinfo));
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    JpegSegmentSaver saver;
    // Limits far above any input here, so that they play no part in the comparison.
    saver.maxSegments = 1 << 20;
    saver.maxBytes = int64_t(1) << 40;
    if (ownSaver) {
        // Either way of saving has to be set up before jpeg_read_header, which consumes the
        // segments ahead of the picture.
        InstallJpegSegmentSaver(&cinfo, saver);
    } else {
        // A length word holds at most 65535 and counts its own two bytes, so 0xFFFF cuts no
        // payload short.
        jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
        for (int m = 0; m < 16; ++m) jpeg_save_markers(&cinfo, JPEG_APP0 + m, 0xFFFF);
    }
    std::vector<uint8_t> row;
    ReadCall call{&cinfo, &row};
    try {
        CallJpeg(errors, DoRead, &call);
    } catch (const EJpegException&) {
        f.failed = true;
    }
    if (ownSaver) {
        for (const TSavedSegment& s : saver.segments) f.segments.emplace_back(s.code, s.data);
    } else {
        // libjpeg's list lives in memory owned by cinfo, so it is copied before the destroy call
        // below.
        for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
            f.segments.emplace_back(m->marker, std::vector<uint8_t>(m->data, m->data + m->data_length));
    }
    f.jfif = cinfo.saw_JFIF_marker;
    f.adobe = cinfo.saw_Adobe_marker;
    f.major = cinfo.JFIF_major_version;
    f.unit = cinfo.density_unit;
    f.xDensity = cinfo.X_density;
    f.yDensity = cinfo.Y_density;
    f.transform = cinfo.Adobe_transform;
    f.colourSpace = cinfo.jpeg_color_space;
    f.warnings = errors.pub.num_warnings;
    f.lastCode = errors.pub.msg_code;
    jpeg_destroy_decompress(&cinfo);
    return f;
}

// A payload with zero bytes inside needs a string built with an explicit length, or it ends at the
// first zero.
std::vector<uint8_t> Seg(uint8_t code, const std::string& payload)
{
    return SegmentBytes(code, std::vector<uint8_t>(payload.begin(), payload.end()));
}

// Takes the file by value, so the caller's bytes stay as they were; the position must not lie past
// the end.
std::vector<uint8_t> Inserted(std::vector<uint8_t> file, size_t at, const std::vector<uint8_t>& bytes)
{
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
    return file;
}

std::vector<uint8_t> Photo(TJpegColorSpace space = jcYCbCr)
{
    TImageBuffer img(24, 16, pf24RGB);
    FillPattern(img, 7);
    TIOParams p;
    p.JpegColorSpace = space;
    return Encode(img, p);
}

}  // namespace

TEST(JpegSegmentSaver, KeepsWhatLibjpegsOwnSavingKeepsAndLearnsTheSameFromIt)
{
    const std::vector<uint8_t> photo = Photo();
    // Start of image is 2 bytes; the JFIF APP0 is 18: marker 2, length word 2, payload 14.
    const size_t afterJfif = 2 + 18;
    std::vector<uint8_t> jfif2 = photo;
    // Offset 11 follows the start of image (2), marker (2), length word (2) and "JFIF" with its
    // zero (5).
    jfif2[11] = 2;  // JFIF major version 2: a warning
    std::vector<uint8_t> noJfif = photo;
    // With a JFIF segment present libjpeg takes three components for YCbCr and ignores the Adobe
    // transform, so that case needs a file without one.
    noJfif.erase(noJfif.begin() + 2, noJfif.begin() + static_cast<std::ptrdiff_t>(afterJfif));
    // The length word counts itself, so 1 is less than the smallest possible value.
    const std::vector<uint8_t> bogusLength = {0xFF, 0xE5, 0x00, 0x01};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"plain", photo},
        {"JFIF version 2", jfif2},
        {"JFXX extension", Inserted(photo, afterJfif, Seg(0xE0, std::string("JFXX\0\x10 thumb", 11)))},
        {"Adobe transform 0", Inserted(noJfif, 2, Seg(0xEE, std::string("Adobe\0\x64\0\0\0\0\0", 12)))},
        {"Adobe too short", Inserted(photo, afterJfif, Seg(0xEE, "Adob"))},
        {"second APP0 not JFIF", Inserted(photo, afterJfif, Seg(0xE0, "Something"))},
        {"empty COM", Inserted(photo, afterJfif, Seg(0xFE, ""))},
        {"length word below 2", Inserted(photo, afterJfif, bogusLength)},
        {"segments after the picture", Inserted(photo, photo.size() - 2, Seg(0xE9, "after"))},
        {"file ends inside a segment", Inserted(photo, afterJfif, {0xFF, 0xFE, 0x10, 0x00, 'x'})},
        {"many segments", [&] {
             std::vector<uint8_t> f = photo;
             // Each segment goes in ahead of the earlier ones, so the file holds them in reverse.
             // For i = 16 the code is 0xE2 and the payload "qq"; every seventh payload is empty.
             for (int i = 0; i < 300; ++i) f = Inserted(f, afterJfif, Seg(static_cast<uint8_t>(0xE1 + i % 15), std::string(i % 7, 'a' + i % 26)));
             return f;
         }()},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    const std::filesystem::path fixtures(VELORIN_FIXTURES);
    if (std::filesystem::exists(fixtures))
        for (const auto& e : std::filesystem::directory_iterator(fixtures))
            if (e.path().extension() == ".jpg") all.push_back({"fixture", ReadFile(e.path().string())});
    for (const Case& c : all) {
        const Facts theirs = Read(c.bytes, false), ours = Read(c.bytes, true);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ours.segments, theirs.segments);
        EXPECT_EQ(ours.failed, theirs.failed);
        EXPECT_EQ(ours.jfif, theirs.jfif);
        EXPECT_EQ(ours.adobe, theirs.adobe);
        EXPECT_EQ(ours.major, theirs.major);
        EXPECT_EQ(ours.unit, theirs.unit);
        EXPECT_EQ(ours.xDensity, theirs.xDensity);
        EXPECT_EQ(ours.yDensity, theirs.yDensity);
        EXPECT_EQ(ours.transform, theirs.transform);
        EXPECT_EQ(ours.colourSpace, theirs.colourSpace);
        EXPECT_EQ(ours.warnings, theirs.warnings);
        EXPECT_EQ(ours.lastCode, theirs.lastCode);
    }
}

TEST(JpegSegmentSaver, KeepsTheFirstSegmentsUpToTheLimitsAndDecodesThePicture)
{
    const std::vector<uint8_t> photo = Photo();
    std::vector<uint8_t> file = photo;
    // Twenty 30-byte COM segments lettered in file order, then a short one that would still fit
    // after a longer one was refused.
    std::vector<uint8_t> extra;
    for (int i = 0; i < 20; ++i) {
        const auto s = Seg(0xFE, std::string(30, static_cast<char>('A' + i)));
        extra.insert(extra.end(), s.begin(), s.end());
    }
    const auto tail = Seg(0xFE, "z");
    extra.insert(extra.end(), tail.begin(), tail.end());
    // Offset 20 is just behind the JFIF APP0, as above.
    file = Inserted(file, 20, extra);
    struct Case {
        int segments;
        int64_t bytes;
        // Ten places are APP0 and nine comments. 14 + 3 * 30 = 104 bytes hold APP0's payload and
        // three comments; with 103 the third is refused, and although 29 bytes remain, the
        // one-byte "z" is not kept either.
        int kept;  // COM segments kept, the first ones
    } cases[] = {{1024, 24 << 20, 21}, {10, 24 << 20, 9}, {1024, 14 + 3 * 30, 3}, {1024, 14 + 3 * 30 - 1, 2}, {1, 1000, 0}};
    for (const Case& c : cases) {
        TMemoryStream in(file);
        TImageBuffer image;
        TIOParams params;
        bool aborted = false;
        TProgressContext context;
        context.AbortFlag = &aborted;
        TJpegReadOptions options;
        options.Limits.MaxSegments = c.segments;
        options.Limits.MaxSegmentBytes = c.bytes;
        ReadJpegStream(in, nullptr, image, params, context, options);
        // Reaching a limit only drops segments; the read goes on and the picture still arrives.
        EXPECT_FALSE(aborted);
        EXPECT_EQ(image.Width(), 24);
        // The file's own APP0 counts against the limits but is never in the list.
        ASSERT_EQ(params.JpegMarkers.Count(), c.kept) << c.segments << " " << c.bytes;
        // The 21st comment is the one-byte "z", so only the count covers it.
        for (int i = 0; i < c.kept && i < 20; ++i)
            EXPECT_EQ(params.JpegMarkers.Payload(i), std::vector<uint8_t>(30, static_cast<uint8_t>('A' + i)));
    }
}
