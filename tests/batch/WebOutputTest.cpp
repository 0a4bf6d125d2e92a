// The options for the web: a size limit, sRGB colours, progressive and full-colour JPEG.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <filesystem>
#include <tuple>

#include "FakeHost.h"
#include "FolderRunTest.h"
#include "batch/run/BatchRun.h"
#include "batch/photo/PhotoRun.h"
#include "imageio/ImageIO.h"
#include "imageio/jpeg/SrgbColour.h"
#include "support/FileBytes.h"
#include "support/IccProfiles.h"
#include "support/Shell.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Bytes;
using velorin::test::FakeHost;
using velorin::test::MakeJpeg;

namespace {

// VELORIN_FIXTURES has to be defined by the build as a string literal, the path of the fixture
// folder without a closing slash.
const QString kFixtures = QString::fromUtf8(VELORIN_FIXTURES);

// One known file stands for the whole folder. Tests on real photos ask this first and skip
// themselves, so a checkout without the photos does not fail.
bool HaveFixtures() { return QFileInfo::exists(kFixtures + QStringLiteral("/SOURCES.md")); }

class WebOutput : public velorin::test::FolderRunTest {
protected:
    // The name must not be taken yet, because QFile::copy refuses to overwrite. A failed ASSERT
    // leaves only this helper: the failure is recorded, but the calling test runs on.
    void CopyFixture(const char* fixture, const QString& as) const
    {
        ASSERT_TRUE(QFile::copy(kFixtures + QLatin1Char('/') + QString::fromUtf8(fixture), S(as)));
    }
    // The log line that starts with the file's part of it, or an empty text.
    QString LineOf(const QString& name) const
    {
        // The first match in log order wins, so after several runs on one log this gives the
        // oldest line. The closing quote is part of the prefix, which keeps a name from matching a
        // longer one that begins the same way.
        for (const QString& t : host.Texts())
            if (t.startsWith(QStringLiteral("Soubor \"%1\"").arg(name))) return t;
        return {};
    }
};

// The frame's type (0xC0 baseline, 0xC2 progressive) and the first component's sampling factors.
struct TFrame {
    // All zeros mean that no frame header was found; no expected value in the tests is zero, so
    // such a file fails the comparison.
    int sof = 0, h = 0, v = 0;
    bool operator==(const TFrame&) const = default;
};
// Walks the JPEG from marker to marker without decoding it, beginning at offset 2, just behind the
// start-of-image marker. It stops at the first frame header, or where no marker stands at the
// expected place.
TFrame FrameOf(const QByteArray& f)
{
    for (qsizetype p = 2; p + 4 <= f.size() && static_cast<uint8_t>(f[p]) == 0xFF;) {
        const auto code = static_cast<uint8_t>(f[p + 1]);
        // The big-endian length counts its own two bytes but not the two of the marker, hence the
        // step of 2 + length below: a segment at 2 with length 16 is followed by one at 20.
        const int length = static_cast<uint8_t>(f[p + 2]) << 8 | static_cast<uint8_t>(f[p + 3]);
        // From the marker on come 2 bytes of marker, 2 of length, 1 of precision, 4 of height and
        // width, 1 of component count and 1 of component id, so the sampling byte is at 11. Its
        // high half is horizontal, its low half vertical: 0x22 gives 2 and 2. The bound keeps the
        // read inside a truncated file.
        if ((code == 0xC0 || code == 0xC1 || code == 0xC2) && p + 12 < f.size())
            return {code, static_cast<uint8_t>(f[p + 11]) >> 4, static_cast<uint8_t>(f[p + 11]) & 15};
        p += 2 + length;
    }
    return {};
}

}  // namespace

// Real photos with and without a thumbnail, resized to 1600 x 1200 at quality 90 within 300 kB:
// each file meets the limit and its line says the quality; one that fits the size but not the
// limit is encoded again at its own size; one that fits both is copied byte for byte.
TEST_F(WebOutput, SizeLimitIsMetOnRealPhotosAndEachLineSaysTheQuality)
{
    if (!HaveFixtures()) GTEST_SKIP() << "no fixture photos";
    CopyFixture("photo-3264x2448-iphone6-gps.jpg", QStringLiteral("a_thumbnail.jpg"));
    CopyFixture("orientation-6.jpg", QStringLiteral("b_no_thumbnail.jpg"));
    CopyFixture("makernote-sony-cam.jpg", QStringLiteral("c_fits_size_only.jpg"));
    CopyFixture("com-camera.jpg", QStringLiteral("d_fits_both.jpg"));
    // The list is read after the copies are in place; the loop at the end of the test goes over
    // the same host.files.
    host.ListFiles();
    host.options.targetWidth = 1600;
    host.options.targetHeight = 1200;
    host.options.quality = 90;
    host.options.extra.maxSizeKB = 300;
    // The two checks that follow stand before StartClick, so the message about the limit can only
    // come from the test, which has to foresee it without a run.
    TestClick(host);
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"c_fits_size_only.jpg\" je větší než 300 kB, bude uložen znovu")));
    EXPECT_FALSE(host.Texts().join(QLatin1Char('\n')).contains(QStringLiteral("d_fits_both.jpg\" je větší")));
    StartClick(host);

    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Největší velikost souboru (kB) - 300")));
    // Captures 2 and 3 are the written size, 4 the quality and 5 the optional remark on the
    // dropped thumbnail. The pattern is anchored at both ends, so any other addition to the line
    // fails the match.
    const QRegularExpression resized(
        QStringLiteral("^Soubor \"(.*)\" byl úpěšně zpracován \\((\\d+)x(\\d+)\\), kvalita (\\d+)(, náhled EXIF vynechán kvůli velikosti)?$"));
    const QRegularExpressionMatch a = resized.match(LineOf(QStringLiteral("a_thumbnail.jpg")));
    ASSERT_TRUE(a.hasMatch()) << LineOf(QStringLiteral("a_thumbnail.jpg")).toStdString();
    // Strictly below 90: dropping the thumbnail was not enough for this photo and the quality had
    // to come down too. The photo without a thumbnail may keep 90, so its check allows equality.
    EXPECT_LT(a.captured(4).toInt(), 90);
    EXPECT_FALSE(a.captured(5).isEmpty());  // the thumbnail went first
    const QRegularExpressionMatch b = resized.match(LineOf(QStringLiteral("b_no_thumbnail.jpg")));
    ASSERT_TRUE(b.hasMatch()) << LineOf(QStringLiteral("b_no_thumbnail.jpg")).toStdString();
    EXPECT_LE(b.captured(4).toInt(), 90);
    EXPECT_TRUE(b.captured(5).isEmpty());
    // 1360x1020 lies within 1600x1200, so the size in the line must be the photo's own. The
    // pattern has no end anchor, so a remark may follow the quality.
    const QRegularExpressionMatch c =
        QRegularExpression(QStringLiteral("^Soubor \"c_fits_size_only.jpg\" se vejde do zadaných rozměrů, ale je větší než 300 kB: "
                                          "uložen znovu \\(1360x1020\\), kvalita (\\d+)"))
            .match(LineOf(QStringLiteral("c_fits_size_only.jpg")));
    EXPECT_TRUE(c.hasMatch()) << LineOf(QStringLiteral("c_fits_size_only.jpg")).toStdString();
    EXPECT_EQ(LineOf(QStringLiteral("d_fits_both.jpg")), QStringLiteral("Soubor \"d_fits_both.jpg\" byl zkopírován bez změny rozměrů"));
    EXPECT_EQ(Bytes(D(QStringLiteral("d_fits_both.jpg"))), Bytes(S(QStringLiteral("d_fits_both.jpg"))));
    for (const QString& name : host.files) {
        SCOPED_TRACE(name.toStdString());
        // A kilobyte is 1000 bytes here, not 1024: a limit of 300 kB allows 300000 bytes.
        EXPECT_LE(QFileInfo(D(name)).size(), 300000);
        TImageIO check;
        check.LoadFile(D(name).toStdString());
        EXPECT_FALSE(check.Aborted());
    }
    // A lowered quality or a dropped thumbnail is reported in the ordinary line; a warning is kept
    // for a file that misses its limit.
    for (const auto& line : host.lines) EXPECT_NE(line.severity, Warning) << line.text.toStdString();
}

// Metadata count: half a megabyte of ICC profile does not fit into 100 kB at any quality. The file
// is written at the lowest quality with a warning; a format without quality gets a warning only,
// whether it is written or copied.
TEST_F(WebOutput, AFileStillOverTheLimitIsWrittenWithAWarning)
{
    if (!HaveFixtures()) GTEST_SKIP() << "no fixture photos";
    CopyFixture("icc-multichunk-progressive.jpg", QStringLiteral("profile.jpg"));
    // 800x600 has to be resized to 320x240, while 300x200 fits and is copied. Its raw pixels take
    // 300 * 200 * 3 = 180000 bytes, so even the copy stays above 100 kB when the noise does not
    // compress.
    for (const auto& [name, w, h] : {std::tuple{"noise.png", 800, 600}, std::tuple{"small-noise.png", 300, 200}}) {
        TImageIO png;
        png.Buffer()->Allocate(w, h, pf24RGB);
        // The unsigned product wraps at 32 bits, as the generator needs. The top byte is taken
        // because the low bits of such a generator repeat after very short periods; the lowest one
        // merely alternates.
        uint32_t noise = 1;  // a linear congruential generator: bytes no compressor can shrink
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 3; ++x) png.Buffer()->Row(y)[x] = static_cast<uint8_t>((noise = noise * 1664525u + 1013904223u) >> 24);
        png.SaveFile(S(QString::fromLatin1(name)).toStdString());
    }
    host.files = {QStringLiteral("profile.jpg"), QStringLiteral("noise.png"), QStringLiteral("small-noise.png")};
    host.options.targetWidth = 320;
    host.options.targetHeight = 240;
    host.options.extra.maxSizeKB = 100;
    StartClick(host);
    const qint64 profileSize = QFileInfo(D(QStringLiteral("profile.jpg"))).size();
    const qint64 pngSize = QFileInfo(D(QStringLiteral("noise.png"))).size();
    // The messages below are expected only if the outputs really exceed the limit, so this is made
    // sure of first.
    ASSERT_GT(profileSize, 100000);
    ASSERT_GT(pngSize, 100000);
    const QStringList texts = host.Texts();
    // The size is rounded up to whole kilobytes: 100001 bytes become (100001 + 999) / 1000 = 101,
    // so a file just over the limit is not reported as having exactly 100 kB.
    const auto at = texts.indexOf(QStringLiteral("Soubor \"profile.jpg\" má i při kvalitě 10 velikost %1 kB, víc než povolených 100 kB")
                                      .arg((profileSize + 999) / 1000));
    // Greater than 0, not just found: indexOf gives -1 for a missing line, and the line before the
    // warning is read below. Texts and host.lines share their indexes.
    ASSERT_GT(at, 0) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(host.lines[at].severity, Warning);
    // The warning comes right after the file's ordinary line, which already names quality 10, the
    // lowest one tried.
    EXPECT_EQ(texts[at - 1], QStringLiteral("Soubor \"profile.jpg\" byl úpěšně zpracován (320x188), kvalita 10"));
    const auto pngAt = texts.indexOf(
        QStringLiteral("Soubor \"noise.png\" má velikost %1 kB, víc než povolených 100 kB (kvalitu lze snížit jen u JPEG, WebP a AVIF)")
            .arg((pngSize + 999) / 1000));
    ASSERT_GT(pngAt, 0) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(host.lines[pngAt].severity, Warning);
    EXPECT_EQ(texts[pngAt - 1], QStringLiteral("Soubor \"noise.png\" byl úpěšně zpracován (320x240)"));
    const qint64 copySize = QFileInfo(D(QStringLiteral("small-noise.png"))).size();
    ASSERT_GT(copySize, 100000);
    const auto copyAt = texts.indexOf(
        QStringLiteral("Soubor \"small-noise.png\" má velikost %1 kB, víc než povolených 100 kB (kvalitu lze snížit jen u JPEG, WebP a AVIF)")
            .arg((copySize + 999) / 1000));
    ASSERT_GT(copyAt, 0) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(host.lines[copyAt].severity, Warning);
    EXPECT_EQ(texts[copyAt - 1], QStringLiteral("Soubor \"small-noise.png\" byl zkopírován bez změny rozměrů"));
}

// A saturated chart made in a wide-gamut space and tagged with its profile, resized with --srgb,
// against the same chart converted to sRGB by lcms2's own command-line tool: the converted output
// matches it far better than the unconverted one does, and says sRGB in its profile and EXIF.
TEST_F(WebOutput, SrgbChartMatchesTheSameChartConvertedByTransicc)
{
    const QString transicc = QStandardPaths::findExecutable(QStringLiteral("transicc"));
    // The expected colours come from an outside tool, so the project's conversion is not measured
    // against itself; without the tool there is nothing to compare with.
    if (transicc.isEmpty()) GTEST_SKIP() << "transicc (liblcms2-utils) missing";
    static const std::array<std::array<int, 3>, 16> kChart = {{
        {255, 0, 0},    {0, 255, 0},    {0, 0, 255},    {255, 255, 0},  {0, 255, 255},  {255, 0, 255},
        {200, 30, 30},  {30, 180, 60},  {40, 60, 200},  {240, 160, 20}, {120, 200, 40}, {150, 40, 160},
        {20, 140, 140}, {230, 120, 160}, {90, 90, 90},  {250, 250, 250},
    }};
    struct Case {
        const char* space;
        std::vector<uint8_t> profile;
    };
    const Case cases[] = {
        {"Adobe RGB", test::MakeRgbProfile(test::kAdobeRgbPrimaries, test::TCurve::AdobeRgb)},
        {"Display P3", test::MakeRgbProfile(test::kDisplayP3Primaries, test::TCurve::Srgb)},
        {"ProPhoto", test::MakeRgbProfile(test::kProPhotoPrimaries, test::TCurve::Gamma18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        // 4 x 4 patches of 64 x 64 (RGB in the chart's own space), EXIF included.
        TImageIO chart;
        chart.Buffer()->Allocate(256, 256, pf24RGB);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Row and column of the patch give its index: y = 70, x = 130 is row 1, column 2,
                // so patch 6, {200, 30, 30}.
                const auto& rgb = kChart[static_cast<size_t>(y / 64 * 4 + x / 64)];
                uint8_t* px = chart.Buffer()->Row(y) + 3 * x;
                // Pixels lie in the buffer as blue, green, red, the reverse of the chart's order.
                px[0] = static_cast<uint8_t>(rgb[2]), px[1] = static_cast<uint8_t>(rgb[1]), px[2] = static_cast<uint8_t>(rgb[0]);
            }
        // An APP2 profile segment starts with the name, its closing zero, then the chunk's number
        // and the count of chunks, here 1 of 1. The profile has to fit into one segment: at most
        // 65533 bytes with these 14.
        std::vector<uint8_t> segment = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1};
        segment.insert(segment.end(), c.profile.begin(), c.profile.end());
        chart.IOParams().JpegMarkers.Add(0xE2, segment.data(), static_cast<uint16_t>(segment.size()));
        chart.IOParams().HasExifData = true;
        // A high quality keeps the source's own JPEG loss small beside the colour differences to
        // be measured.
        chart.IOParams().JpegQuality = 98;
        chart.SaveFile(S(QStringLiteral("chart.jpg")).toStdString());

        // The chart's colours in sRGB by transicc: relative colorimetric with black-point compensation.
        QFile icc(S(QStringLiteral("chart.icc")));
        ASSERT_TRUE(icc.open(QIODevice::WriteOnly));
        icc.write(reinterpret_cast<const char*>(c.profile.data()), static_cast<qint64>(c.profile.size()));
        // Closed before the tool starts, so that the whole profile is on the disk when transicc
        // opens it.
        icc.close();
        QProcess tool;
        tool.start(transicc, {QStringLiteral("-i") + icc.fileName(), QStringLiteral("-o*sRGB"), QStringLiteral("-t1"),
                              QStringLiteral("-b"), QStringLiteral("-s"), QStringLiteral("-n")});
        for (const auto& rgb : kChart) tool.write(QStringLiteral("%1 %2 %3\n").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]).toLatin1());
        // End of input tells transicc that no more colours follow; without it the tool would keep
        // waiting and the wait below would run out.
        tool.closeWriteChannel();
        ASSERT_TRUE(tool.waitForFinished(10000));
        const QStringList numbers = QString::fromLatin1(tool.readAllStandardOutput()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // 16 colours of 3 channels; the sums below index this list up to 47, so any other output
        // must end the test here.
        ASSERT_EQ(numbers.size(), 48);

        // The mean difference of the patches' centres from transicc's colours, over all channels.
        auto difference = [&](bool srgb) {
            host.files = {QStringLiteral("chart.jpg")};
            host.options.targetWidth = host.options.targetHeight = 128;
            host.options.quality = 95;
            host.options.extra.srgb = srgb;
            StartClick(host);
            TImageIO out;
            out.LoadFile(D(QStringLiteral("chart.jpg")).toStdString());
            double sum = 0;
            for (int patch = 0; patch < 16; ++patch) {
                // Halving 256 to 128 makes the patches 32 pixels wide. Patch 6 is read at x = 2 *
                // 32 + 16 = 80, y = 32 + 16 = 48, far from the edges, where resizing and JPEG mix
                // neighbouring colours.
                const int cx = patch % 4 * 32 + 16, cy = patch / 4 * 32 + 16;
                const uint8_t* px = out.Buffer()->Row(cy) + 3 * cx;
                for (int ch = 0; ch < 3; ++ch) sum += std::abs(px[2 - ch] - numbers[patch * 3 + ch].toDouble());
            }
            return std::make_pair(sum / 48, out.IOParams().EmbeddedIccProfile ? out.IOParams().EmbeddedIccProfile->bytes
                                                                                : std::vector<uint8_t>{});
        };
        // The unconverted run has to come first: the checks of EXIF after both runs load the
        // chart.jpg that the converting run leaves.
        const auto [unconverted, oldProfile] = difference(false);
        EXPECT_EQ(oldProfile, c.profile);
        const auto [converted, newProfile] = difference(true);
        // The limits are mean differences in levels of 0 to 255. The ratio is asked for as well: a
        // converted mean of 1.8 would need an unconverted one above 9.
        EXPECT_LT(converted, 2.0);
        EXPECT_GT(unconverted, 6.0);
        EXPECT_LT(converted * 5, unconverted) << converted << " against " << unconverted;
        EXPECT_EQ(newProfile, CompactSrgbProfile());
        TImageIO out;
        out.LoadFile(D(QStringLiteral("chart.jpg")).toStdString());
        // In EXIF the colour space 1 is sRGB, and the interoperability index "R98" with its
        // closing zero says the same. The entry list is checked for being empty before its first
        // item is read.
        EXPECT_EQ(out.IOParams().ExifColorSpace, 1);
        ASSERT_FALSE(out.IOParams().ExifSourceIfds.interop.empty());
        EXPECT_EQ(out.IOParams().ExifSourceIfds.interop[0].value, (std::vector<uint8_t>{'R', '9', '8', 0}));
    }
}

// A photo in sRGB or without a profile, and every photo that fits, come out of --srgb as they
// would without it; a CMYK photo with its own profile comes out as YCbCr in sRGB.
TEST_F(WebOutput, SrgbLeavesSrgbUntaggedAndFittingPhotosAlone)
{
    if (!HaveFixtures()) GTEST_SKIP() << "no fixture photos";
    CopyFixture("xmp-iptc-icc-exif-mm.jpg", QStringLiteral("srgb.jpg"));
    CopyFixture("makernote-nikon1.jpg", QStringLiteral("untagged.jpg"));
    CopyFixture("all-segments-kitchen-sink.jpg", QStringLiteral("small-adobe.jpg"));
    CopyFixture("ycck-adobe-icc18.jpg", QStringLiteral("press.jpg"));
    host.ListFiles();
    host.options.targetWidth = host.options.targetHeight = 200;
    // The run without the option gets a folder of its own, so that its files survive the second
    // run and can be compared byte for byte.
    QDir(dst.path()).mkdir(QStringLiteral("plain"));
    host.destination = dst.filePath(QStringLiteral("plain"));
    StartClick(host);
    host.destination = dst.path();
    host.options.extra.srgb = true;
    StartClick(host);
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Vybraná volba Převést do sRGB")));
    for (const char* name : {"srgb.jpg", "untagged.jpg", "small-adobe.jpg"}) {
        SCOPED_TRACE(name);
        const QString n = QString::fromUtf8(name);
        EXPECT_EQ(Bytes(D(n)), Bytes(dst.filePath(QStringLiteral("plain/") + n)));
    }
    // This one fits into 200x200, so it must equal the source itself and not just the output of
    // the other run.
    EXPECT_EQ(Bytes(D(QStringLiteral("small-adobe.jpg"))), Bytes(S(QStringLiteral("small-adobe.jpg"))));
    TImageIO press;
    press.LoadFile(D(QStringLiteral("press.jpg")).toStdString());
    // Checked on the written file: the four-channel source must have become an ordinary
    // three-channel JPEG, with its press profile replaced by the sRGB one.
    EXPECT_EQ(press.IOParams().JpegColorSpace, jcYCbCr);
    ASSERT_TRUE(press.IOParams().EmbeddedIccProfile);
    EXPECT_EQ(press.IOParams().EmbeddedIccProfile->bytes, CompactSrgbProfile());
}

// A first run with the default options gives the reference bytes, then each case runs over the
// same three photos and replaces their outputs. Two photos are larger than the target and are
// encoded, so the options show in their frames; the small one is copied and must stay as it was
// under every option.
TEST_F(WebOutput, ProgressiveAndChromaChooseTheFramesOfWrittenFilesOnly)
{
    MakeJpeg(S(QStringLiteral("baseline.jpg")), 1000, 750);
    {
        // Made from the baseline file by loading and saving it again, so the two sources show the
        // same picture and differ in the kind of frame.
        TImageIO progressive;
        progressive.LoadFile(S(QStringLiteral("baseline.jpg")).toStdString());
        progressive.IOParams().JpegProgressive = true;
        progressive.SaveFile(S(QStringLiteral("progressive.jpg")).toStdString());
    }
    MakeJpeg(S(QStringLiteral("small.jpg")), 320, 240);
    host.ListFiles();
    StartClick(host);
    // Read into memory now, because the cases below write over this file.
    const QByteArray plainBaseline = Bytes(D(QStringLiteral("baseline.jpg")));
    struct Case {
        bool progressive;
        int chroma;
        TFrame fromBaseline, fromProgressive;
    };
    // The frames are type, then horizontal and vertical sampling: 2, 2 is 4:2:0 and 1, 1 is 4:4:4.
    // Leaving progressive off does not force baseline: a progressive source stays 0xC2 in every
    // case.
    const Case cases[] = {
        {false, ccAsWriter, {0xC0, 2, 2}, {0xC2, 2, 2}},  // as before: the source's mode, 4:2:0
        {true, ccAsWriter, {0xC2, 2, 2}, {0xC2, 2, 2}},
        {false, cc444, {0xC0, 1, 1}, {0xC2, 1, 1}},
        {false, cc420, {0xC0, 2, 2}, {0xC2, 2, 2}},
        {true, cc444, {0xC2, 1, 1}, {0xC2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progressive) + " " + std::to_string(c.chroma));
        host.options.extra.progressive = c.progressive;
        host.options.extra.chroma = c.chroma;
        StartClick(host);
        EXPECT_EQ(FrameOf(Bytes(D(QStringLiteral("baseline.jpg")))), c.fromBaseline);
        EXPECT_EQ(FrameOf(Bytes(D(QStringLiteral("progressive.jpg")))), c.fromProgressive);
        // Asking for 4:2:0 outright must give the very bytes of the default, as that is what the
        // writer chooses by itself for this photo.
        if (!c.progressive && c.chroma != cc444) {
            EXPECT_EQ(Bytes(D(QStringLiteral("baseline.jpg"))), plainBaseline);
        }
        EXPECT_EQ(Bytes(D(QStringLiteral("small.jpg"))), Bytes(S(QStringLiteral("small.jpg"))));
        TImageIO check;
        check.LoadFile(D(QStringLiteral("baseline.jpg")).toStdString());
        EXPECT_FALSE(check.Aborted());
        // 1000x750 becomes 640 wide, which shows that the photo was resized and encoded, not
        // copied.
        EXPECT_EQ(check.IOParams().ImageWidth, 640);
    }
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Vybraná volba Progresivní JPEG")));
    EXPECT_TRUE(host.Texts().contains(QStringLiteral("Rozlišení barev - plné (4:4:4)")));
}

// A JPEG's comment goes into a PNG as its Comment text; WebP and AVIF have no place for it, and a
// line says so for each file written so, the test foreseeing it.
TEST_F(WebOutput, TheJpegCommentGoesWhereTheFormatHoldsOne)
{
    if (!HaveFixtures()) GTEST_SKIP() << "no fixture photos";
    CopyFixture("com-camera.jpg", QStringLiteral("commented.jpg"));
    host.ListFiles();
    host.options.targetWidth = host.options.targetHeight = 200;
    const struct {
        int format;
        const char* written;
        const char* line;  // the warning, or none
    } cases[] = {
        {ocPng, "commented.png", nullptr},
        {ocWebp, "commented.webp", "Soubor \"commented.jpg\": komentář JPEG nelze do formátu WebP uložit, nebyl zachován"},
        {ocAvif, "commented.avif", "Soubor \"commented.jpg\": komentář JPEG nelze do formátu AVIF uložit, nebyl zachován"},
        {ocJpeg, "commented.jpg", nullptr},
    };
    // Each format goes through the test first and then the run, with the same expectations for
    // both, so a warning given by only one of them fails.
    for (const auto& c : cases)
        for (const bool test : {true, false}) {
            SCOPED_TRACE(std::string(c.written) + (test ? ", the test" : ", the run"));
            // Without this the lines of earlier formats would still be counted below.
            host.ClearLog();
            host.options.extra.format = c.format;
            if (test) TestClick(host);
            else StartClick(host);
            const QStringList texts = host.Texts();
            // Counted, not just looked for: one warning for the file, not several, and none where
            // the comment can be kept.
            EXPECT_EQ(texts.filter(QStringLiteral("komentář JPEG")).size(), c.line ? 1 : 0) << texts.join(QLatin1Char('\n')).toStdString();
            if (c.line) {
                EXPECT_TRUE(texts.contains(QString::fromUtf8(c.line)));
            }
            if (!test) {
                ASSERT_TRUE(QFileInfo::exists(D(QString::fromUtf8(c.written))));
            }
        }
    // Read back by exiftool, which has to be installed, so the check does not rest on the
    // project's own PNG reader. The text is searched for, as the output also holds a line end.
    const std::string comment = velorin::test::Shell("exiftool -s3 -Comment " + D(QStringLiteral("commented.png")).toStdString());
    EXPECT_NE(comment.find("Et voila."), std::string::npos) << comment;
}
