// A file that does not load gets one error line saying why where its bytes tell: empty, or of
// another format than its extension says, or cut short; the run and the test alike, nothing
// written for it.
#include <gtest/gtest.h>

#include <QFile>

#include "FolderRunTest.h"
#include "batch/files/FileNameBytes.h"
#include "batch/run/BatchRun.h"
#include "imageio/ImageIO.h"

using namespace velorin;

namespace {

class NotLoaded : public velorin::test::FolderRunTest {
protected:
    void Save(const QString& name) const
    {
        TImageIO io;
        io.Buffer()->Allocate(64, 48, pf24RGB);
        io.Buffer()->Fill(0x00406080);
        io.SaveFile(PathBytes(S(name)));
        ASSERT_FALSE(io.Aborted()) << name.toStdString();
    }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(S(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

}  // namespace

TEST_F(NotLoaded, EachFileSaysWhyItDoesNotRead)
{
    Save(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(QFile::copy(S(QStringLiteral("photo.jpg")), S(QStringLiteral("jpeg.heic"))));
    Save(QStringLiteral("picture.png"));
    ASSERT_TRUE(QFile::rename(S(QStringLiteral("picture.png")), S(QStringLiteral("png.jpg"))));
    Write(QStringLiteral("empty.webp"), {});
    Write(QStringLiteral("nothing.jpg"), {});
    Write(QStringLiteral("text.webp"), QByteArray(200, 'x'));
    // Cut short, as by a copy that stopped: their sizes and boxes say more than the files hold.
    for (const QString& name : {QStringLiteral("cut.webp"), QStringLiteral("cut-too.avif")}) {
        Save(name);
        QFile f(S(name));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    host.files = {QStringLiteral("jpeg.heic"), QStringLiteral("png.jpg"), QStringLiteral("empty.webp"), QStringLiteral("nothing.jpg"),
                  QStringLiteral("text.webp"), QStringLiteral("cut.webp"), QStringLiteral("cut-too.avif")};
    const QStringList expected = {
        QString::fromUtf8("Chyba při zpracování souboru \"jpeg.heic\": není HEIC/HEIF/AVIF, jak uvádí jeho přípona, ale JPEG"),
        QString::fromUtf8("Chyba při zpracování souboru \"png.jpg\": není JPEG, jak uvádí jeho přípona, ale PNG"),
        QString::fromUtf8("Chyba při zpracování souboru \"empty.webp\": soubor je prázdný"),
        QString::fromUtf8("Chyba při zpracování souboru \"nothing.jpg\": soubor je prázdný"),
        QString::fromUtf8("Chyba při zpracování souboru \"text.webp\""),
        QString::fromUtf8("Chyba při zpracování souboru \"cut.webp\": soubor je neúplný, končí dřív, než uvádí jeho obsah"),
        QString::fromUtf8("Chyba při zpracování souboru \"cut-too.avif\": soubor je neúplný, končí dřív, než uvádí jeho obsah"),
    };
    for (const bool test : {false, true}) {
        SCOPED_TRACE(test ? "test" : "run");
        host.ClearLog();
        if (test) TestClick(host);
        else StartClick(host);
        const QStringList logged = host.Texts();
        for (const QString& line : expected)
            EXPECT_EQ(logged.count(line), 1) << line.toStdString() << "\n" << logged.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(QDir(dst.path()).isEmpty());
}
