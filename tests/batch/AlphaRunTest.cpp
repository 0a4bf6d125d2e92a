// A photo with transparency through a run: kept by the formats that hold alpha, each output
// deciding for itself, and laid over white for those that do not.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>

#include "FolderRunTest.h"
#include "batch/files/FileNameBytes.h"
#include "batch/run/BatchRun.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/ImageIO.h"
#include "support/FileBytes.h"
#include "support/Shell.h"

using namespace velorin;
using velorin::test::Bytes;
using velorin::test::Quoted;
using velorin::test::Shell;

namespace {

constexpr uint8_t kBlue = 30, kGreen = 120, kRed = 240;  // the opaque part's orange

// 64 x 48: the left 28 columns clear (their colour black, as many programs leave it), the rest
// opaque orange; or all of it opaque, with or without an alpha channel saying so.
enum TCoverage { cvClearLeft, cvOpaqueChannel, cvNoChannel };
void SavePng(const QString& path, TCoverage coverage)
{
    TImageIO io;
    TImageBuffer& b = *io.Buffer();
    b.Allocate(64, 48, pf24RGB);
    TImageBuffer* alpha = coverage == cvNoChannel ? nullptr : b.AlphaChannel();
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const bool clear = coverage == cvClearLeft && x < 28;
            uint8_t* p = b.Row(y) + 3 * x;
            p[0] = clear ? 0 : kBlue, p[1] = clear ? 0 : kGreen, p[2] = clear ? 0 : kRed;
            if (alpha) alpha->Row(y)[x] = clear ? 0 : 255;
        }
    if (alpha) alpha->SetAlphaFull(false);
    io.SaveFile(PathBytes(path));
    ASSERT_FALSE(io.Aborted());
}

// The written file as its own decoder gives it (dwebp, avifdec), read back by our PNG reader.
bool Decoded(const QString& file, TImageIO& io, const QString& scratch)
{
    const std::string path = PathBytes(file);
    std::string png = path;
    if (file.endsWith(QLatin1String(".webp")) || file.endsWith(QLatin1String(".avif"))) {
        png = PathBytes(scratch) + "/decoded.png";
        int status = -1;
        const std::string tool = file.endsWith(QLatin1String(".webp")) ? "dwebp -quiet " + Quoted(path) + " -o "
                                                                        : "avifdec " + Quoted(path) + " ";
        Shell(tool + Quoted(png) + " >/dev/null 2>&1", &status);
        if (status != 0) return false;
    }
    io.LoadFile(png);
    return !io.Aborted();
}

class AlphaRun : public velorin::test::FolderRunTest {
protected:
    void SetUp() override
    {
        FolderRunTest::SetUp();
        SavePng(S(QStringLiteral("a.png")), cvClearLeft);
        host.files = {QStringLiteral("a.png")};
        host.options.targetWidth = host.options.targetHeight = 32;  // halved: 32 x 24
    }
    // A written picture of 32 x 24 read back: clear on the left, orange on the right, and between
    // them no pixel that shows more than a trace darker than the orange.
    void ExpectKept(const QString& file)
    {
        SCOPED_TRACE(file.toStdString());
        TImageIO io;
        ASSERT_TRUE(Decoded(D(file), io, scratch.path()));
        TImageBuffer& b = *io.Buffer();
        ASSERT_EQ(b.Width(), 32);
        ASSERT_TRUE(b.HasAlphaChannel());
        TImageBuffer& alpha = *b.AlphaChannel();
        EXPECT_LE(alpha.Row(12)[2], 2);  // a lossy source's alpha may be off by a level or two
        EXPECT_GE(alpha.Row(12)[28], 253);
        for (int32_t x = 10; x < 20; ++x) {
            if (alpha.Row(12)[x] < 64) continue;
            // Within what the lossy encoders' halved colour planes leave of an edge.
            EXPECT_NEAR(b.Row(12)[3 * x + 2], kRed, 16) << x;
            EXPECT_NEAR(b.Row(12)[3 * x + 1], kGreen, 16) << x;
        }
    }
    void ExpectOverWhite(const QString& file)
    {
        SCOPED_TRACE(file.toStdString());
        TImageIO io;
        io.LoadFile(PathBytes(D(file)));
        ASSERT_FALSE(io.Aborted());
        TImageBuffer& b = *io.Buffer();
        EXPECT_FALSE(b.HasAlphaChannel());
        for (int c = 0; c < 3; ++c) EXPECT_GE(b.Row(12)[3 * 2 + c], 250) << c;
        EXPECT_NEAR(b.Row(12)[3 * 28 + 2], kRed, 8);
        EXPECT_NEAR(b.Row(12)[3 * 28], kBlue, 8);
    }
    QTemporaryDir scratch;
};

}  // namespace

TEST_F(AlphaRun, KeptWhereTheFormatHoldsItOverWhiteElsewhere)
{
    const struct {
        int format;
        const char* file;
        bool kept;
    } cases[] = {
        {ocAsSource, "a.png", true}, {ocWebp, "a.webp", true}, {ocAvif, "a.avif", true}, {ocJpeg, "a.jpg", false},
    };
    for (const auto& c : cases) {
        host.options.extra.format = c.format;
        StartClick(host);
        const QString file = QString::fromLatin1(c.file);
        ASSERT_TRUE(host.Texts().contains(QStringLiteral("Soubor \"a.png\" byl úpěšně zpracován (32x24)")))
            << c.file << "\n" << host.Texts().join(QLatin1Char('\n')).toStdString();
        if (c.kept) ExpectKept(file);
        else ExpectOverWhite(file);
    }
    for (const char* file : {"a.webp", "a.avif"})
        EXPECT_EQ(Shell("exiftool -s3 -validate " + Quoted(PathBytes(D(QString::fromLatin1(file))))), "OK\n") << file;
}

TEST_F(AlphaRun, EachOutputDecidesForItself)
{
    host.options.extra.outputs = {QStringLiteral("long-edge=32,format=png"), QStringLiteral("long-edge=32,format=jpg"),
                                  QStringLiteral("long-edge=32,dir=w,format=webp")};
    StartClick(host);
    ExpectKept(QStringLiteral("a.png"));
    ExpectOverWhite(QStringLiteral("a.jpg"));
    ExpectKept(QStringLiteral("w/a.webp"));
}

// Cropped, filled and padded, and sharpened: the alpha stays with the picture.
TEST_F(AlphaRun, CropFillPadAndSharpenKeepIt)
{
    const struct {
        const char* what;
        void (*given)(TRunOptions&);
    } cases[] = {
        {"sharpen", [](TRunOptions& o) { o.extra.sharpen = true; }},
        {"fill", [](TRunOptions& o) { o.extra.fill = true, o.targetWidth = 32, o.targetHeight = 24; }},
        {"pad", [](TRunOptions& o) { o.extra.pad = QStringLiteral("white"), o.targetWidth = 32, o.targetHeight = 24; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRunOptions base = host.options;
        c.given(host.options);
        StartClick(host);
        ExpectKept(QStringLiteral("a.png"));
        host.options = base;
    }
    host.options.crop = true;
    host.options.targetWidth = 40, host.options.targetHeight = 20;
    StartClick(host);
    TImageIO io;
    io.LoadFile(PathBytes(D(QStringLiteral("a.png"))));
    ASSERT_TRUE(io.Buffer()->HasAlphaChannel());
    EXPECT_EQ(io.Buffer()->Width(), 40);
    EXPECT_EQ(io.Buffer()->AlphaChannel()->Row(5)[0], 0);    // source column 12
    EXPECT_EQ(io.Buffer()->AlphaChannel()->Row(5)[20], 255);  // source column 32
}

// A picture that hides nothing writes the bytes it writes without an alpha channel.
TEST_F(AlphaRun, AnOpaqueChannelChangesNoByte)
{
    SavePng(S(QStringLiteral("a.png")), cvOpaqueChannel);
    SavePng(S(QStringLiteral("b.png")), cvNoChannel);
    host.files = {QStringLiteral("a.png"), QStringLiteral("b.png")};
    for (int format : {ocJpeg, ocWebp, ocAvif}) {
        host.options.extra.format = format;
        StartClick(host);
        const char* extension = format == ocJpeg ? ".jpg" : format == ocWebp ? ".webp" : ".avif";
        const QByteArray a = Bytes(D(QStringLiteral("a") + QLatin1String(extension)));
        EXPECT_FALSE(a.isEmpty()) << extension;
        EXPECT_EQ(a, Bytes(D(QStringLiteral("b") + QLatin1String(extension)))) << extension;
    }
}

// A phone-style HEIC with alpha: written as JPEG by default, over white; as PNG with its alpha.
TEST_F(AlphaRun, AHeicWithAlphaKeepsItInPngOnly)
{
    int status = -1;
    Shell("heif-enc -q 90 " + Quoted(PathBytes(S(QStringLiteral("a.png")))) + " -o " +
              Quoted(PathBytes(S(QStringLiteral("b.heic")))) + " >/dev/null 2>&1",
          &status);
    ASSERT_EQ(status, 0);
    host.files = {QStringLiteral("b.heic")};
    StartClick(host);
    ExpectOverWhite(QStringLiteral("b.jpg"));
    host.options.extra.format = ocPng;
    StartClick(host);
    ExpectKept(QStringLiteral("b.png"));
}
