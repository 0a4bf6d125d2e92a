// A file holding more than its main picture (an animated WebP): the line that the further pictures
// are left out comes where a file is written from it, once per file, and never for a copy, which
// keeps them.
#include <gtest/gtest.h>

#include <QFile>

#include <string>

#include "FolderRunTest.h"
#include "batch/files/FileNameBytes.h"
#include "batch/options/ExtraOptions.h"
#include "batch/run/BatchRun.h"
#include "imageio/ImageIO.h"
#include "support/FileBytes.h"
#include "support/Shell.h"

using namespace velorin;
using velorin::test::Bytes;
using velorin::test::Quoted;
using velorin::test::Shell;

namespace {

// The 1 is the animation's two frames less the main picture. Told() compares this text whole, so a
// change of wording in the program has to be made here too.
const QString kLeftOut = QStringLiteral(
    "Soubor \"a.webp\" obsahuje další obrázky (hloubková mapa, pomocné obrázky nebo další snímky: 1), zapíše se jen "
    "hlavní obrázek");

class PicturesLeftOut : public velorin::test::FolderRunTest {
protected:
    void SetUp() override
    {
        FolderRunTest::SetUp();
        // Two 64 x 48 frames, red then blue, as a two-frame animation.
        for (const auto& [name, colour] : {std::pair{"r.png", 0x000000F0u}, std::pair{"b.png", 0x00F00000u}}) {
            TImageIO io;
            io.Buffer()->Allocate(64, 48, pf24RGB);
            // The lowest byte is red: 0x000000F0 gives red 240, 0x00F00000 blue 240.
            io.Buffer()->Fill(colour);
            io.SaveFile(PathBytes(scratch.filePath(QString::fromLatin1(name))));
            ASSERT_FALSE(io.Aborted());
        }
        int status = -1;
        // The two frames stay in scratch and just the animation goes to the source folder. Where
        // img2webp cannot run, the check of the status below ends SetUp, and the test body is then
        // not run.
        Shell("img2webp -lossy " + Quoted(PathBytes(scratch.filePath(QStringLiteral("r.png")))) + " -d 200 " +
                  Quoted(PathBytes(scratch.filePath(QStringLiteral("b.png")))) + " -o " +
                  Quoted(PathBytes(S(QStringLiteral("a.webp")))) + " >/dev/null 2>&1",
              &status);
        ASSERT_EQ(status, 0);
        host.files = {QStringLiteral("a.webp")};
    }
    // Counts log lines equal to the whole text, so a line worded differently counts as 0.
    int Told() const { return static_cast<int>(host.Texts().count(kLeftOut)); }
    std::string Log() const { return host.Texts().join(QLatin1Char('\n')).toStdString(); }
    QTemporaryDir scratch;
};

}  // namespace

TEST_F(PicturesLeftOut, ToldForAWrittenFileOnlyOnceAndNeverForACopy)
{
    // The frames are 64 wide, so long-edge=32 and long-edge=20 call for smaller files, while
    // long-edge=100 with format=webp changes neither size nor format and gives a copy. Two files
    // written from one photo still make one line.
    const struct {
        const char* what;
        int format;
        QStringList outputs;
        bool test;
        int told;
    } cases[] = {
        {"written as JPEG", ocAsSource, {}, false, 1},
        {"copied as WebP", ocWebp, {}, false, 0},
        {"kept as WebP", ocKeep, {}, false, 0},
        {"two outputs written", ocAsSource, {QStringLiteral("long-edge=32"), QStringLiteral("long-edge=20,dir=m")}, false, 1},
        {"one output copied", ocAsSource, {QStringLiteral("long-edge=100,format=webp")}, false, 0},
        {"test: written as JPEG", ocAsSource, {}, true, 1},
        {"test: copied as WebP", ocWebp, {}, true, 0},
        {"test: two outputs written", ocAsSource, {QStringLiteral("long-edge=32"), QStringLiteral("long-edge=20,dir=m")}, true, 1},
        {"test: one output copied", ocAsSource, {QStringLiteral("long-edge=100,format=webp")}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Told() has to count this run alone; format and outputs are both set anew in each round,
        // so neither carries over.
        host.ClearLog();
        host.options.extra.format = c.format;
        host.options.extra.outputs = c.outputs;
        if (c.test) TestClick(host);
        else StartClick(host);
        EXPECT_EQ(Told(), c.told) << Log();
    }
    // The copy is the animation itself, every frame of it.
    host.ClearLog();
    // The last case left its long-edge=100 output here; the run below is to copy by the format
    // option alone.
    host.options.extra.outputs.clear();
    host.options.extra.format = ocWebp;
    StartClick(host);
    EXPECT_EQ(Bytes(D(QStringLiteral("a.webp"))), Bytes(S(QStringLiteral("a.webp"))));
}
