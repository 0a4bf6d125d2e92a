// The ways of giving the size, as a run writes them: the pixels, the line and the file's density.
#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "FolderRunTest.h"
#include "batch/files/FileNameBytes.h"
#include "batch/run/BatchRun.h"
#include "imageio/ImageIO.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Bytes;
using velorin::test::MakeJpeg;

namespace {

class SizeModesRun : public velorin::test::FolderRunTest {
protected:
    void SetUp() override
    {
        FolderRunTest::SetUp();
        MakeJpeg(S(QStringLiteral("a.jpg")), 400, 300);
        host.ListFiles();
    }
    // Runs with the options and loads what it wrote.
    void Run(const std::function<void(TRunOptions&)>& given)
    {
        QFile::remove(D(QStringLiteral("a.jpg")));
        host.options = TRunOptions{};
        given(host.options);
        StartClick(host);
        written = std::make_unique<TImageIO>();
        written->LoadFile(PathBytes(D(QStringLiteral("a.jpg"))));
    }
    QString Line() const
    {
        for (const QString& t : host.Texts())
            if (t.startsWith(QStringLiteral("Soubor \"a.jpg\""))) return t;
        return {};
    }
    std::unique_ptr<TImageIO> written;
};

}  // namespace

TEST_F(SizeModesRun, EachWayOfGivingTheSize)
{
    struct Case {
        const char* what;
        std::function<void(TRunOptions&)> given;
        int w, h;
    } cases[] = {
        {"long edge", [](TRunOptions& o) { o.extra.longEdge = 120; }, 120, 90},
        {"short edge", [](TRunOptions& o) { o.extra.shortEdge = 60; }, 80, 60},
        {"percent", [](TRunOptions& o) { o.extra.percent = 50; }, 200, 150},
        // isqrt(30000 * 400 / 300) = 200.
        {"megapixels", [](TRunOptions& o) { o.extra.megapixels = QStringLiteral("0,03"); }, 200, 150},
        {"fill", [](TRunOptions& o) { o.targetWidth = o.targetHeight = 100, o.extra.fill = true; }, 100, 100},
        {"pad", [](TRunOptions& o) { o.targetWidth = o.targetHeight = 200, o.extra.pad = QStringLiteral("#ff0000"); }, 200, 200},
        {"enlarged", [](TRunOptions& o) { o.extra.longEdge = 800, o.extra.enlarge = true; }, 800, 600},
    };
    for (const auto& c : cases) {
        Run(c.given);
        EXPECT_EQ(Line(), QStringLiteral("Soubor \"a.jpg\" byl úpěšně zpracován (%1x%2)").arg(c.w).arg(c.h)) << c.what;
        EXPECT_EQ(written->IOParams().ImageWidth, c.w) << c.what;
        EXPECT_EQ(written->IOParams().ImageHeight, c.h) << c.what;
    }
}

TEST_F(SizeModesRun, PadColourFillsTheMarginsOnly)
{
    Run([](TRunOptions& o) { o.targetWidth = o.targetHeight = 200, o.extra.pad = QStringLiteral("#ff0000"); });
    // 400 x 300 fitted to 200 x 150 and centred: 25 rows of red above and below it.
    TImageBuffer& b = *written->Buffer();
    ASSERT_EQ(b.Height(), 200);
    const uint8_t* top = b.Row(5) + 3 * 100;  // blue, green, red
    EXPECT_LT(top[0], 40);
    EXPECT_LT(top[1], 40);
    EXPECT_GT(top[2], 215);
    const uint8_t* middle = b.Row(100) + 3 * 100;
    EXPECT_FALSE(middle[0] < 40 && middle[1] < 40 && middle[2] > 215);
}

TEST_F(SizeModesRun, APhotoTheRuleWouldEnlargeIsCopied)
{
    Run([](TRunOptions& o) { o.extra.longEdge = 800; });
    EXPECT_EQ(Line(), QStringLiteral("Soubor \"a.jpg\" byl zkopírován bez změny rozměrů"));
    EXPECT_EQ(Bytes(D(QStringLiteral("a.jpg"))), Bytes(S(QStringLiteral("a.jpg"))));
}

TEST_F(SizeModesRun, SharpenAndResolutionChangeOnlyWhatTheySay)
{
    Run([](TRunOptions& o) { o.extra.longEdge = 120; });
    const QByteArray plain = Bytes(D(QStringLiteral("a.jpg")));
    Run([](TRunOptions& o) { o.extra.longEdge = 120, o.extra.sharpen = true; });
    const QByteArray sharpened = Bytes(D(QStringLiteral("a.jpg")));
    EXPECT_NE(plain, sharpened);
    EXPECT_EQ(written->IOParams().ImageWidth, 120);
    Run([](TRunOptions& o) { o.extra.longEdge = 120, o.extra.dpi = 300, o.dpi72 = true; });
    EXPECT_EQ(written->IOParams().HorizontalDpi, 300);
    EXPECT_EQ(written->IOParams().VerticalDpi, 300);
}
