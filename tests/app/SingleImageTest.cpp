#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>

#include "AppTestSupport.h"
#include "app/widgets/LogView.h"
#include "app/window/Hlavni.h"
#include "batch/options/ExtraOptions.h"
#include "imageio/ImageIO.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Bytes;
using velorin::test::Child;
using velorin::test::MakeJpeg;
using velorin::test::ScriptedDialogs;

namespace {

class SingleImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        velorin::test::App();
        SetDialogs(&dialogs);
        QDir(dir.path()).mkdir(QStringLiteral("src"));
        QDir(dir.path()).mkdir(QStringLiteral("other"));
        src = dir.filePath(QStringLiteral("src"));
        MakeJpeg(src + QStringLiteral("/big.jpg"), 4000, 3000, 300, true);
        MakeJpeg(src + QStringLiteral("/small.jpg"), 320, 240);
        window = std::make_unique<THlavni>(dir.filePath(QStringLiteral("Velorin.ini")));
        dialogs.folders = {src};
        Child<QPushButton>(*window, "Dir1")->click();
    }
    void TearDown() override
    {
        window.reset();
        SetDialogs(nullptr);
    }
    void Select(const QString& name)
    {
        QListWidget* list = List();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == name) list->setCurrentRow(i);
    }
    QListWidget* List() { return Child<QListWidget>(*window, "FLBox1"); }
    QTreeWidget* Log() { return Child<QTreeWidget>(*window, "VypisProcesu"); }
    QString LastLog() { return LogLines(Log()).last().text; }

    QTemporaryDir dir;
    QString src;
    ScriptedDialogs dialogs;
    std::unique_ptr<THlavni> window;
};

}  // namespace

TEST_F(SingleImage, NothingSelectedAndTheMenuRule)
{
    List()->setCurrentRow(-1);
    window->MenuObrazekPopup();
    EXPECT_FALSE(Child<QAction>(*window, "Akce_Resize")->isEnabled());
    window->Akce_ResizeExecute();
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Není vybrán žádný soubor ..."));
    Select(QStringLiteral("small.jpg"));
    window->MenuObrazekPopup();
    EXPECT_TRUE(Child<QAction>(*window, "Akce_OdstranitSoubor")->isEnabled());
}

// The resize offers the name a run writes the photo under: a JPEG its own, a HEIC (which cannot
// be written as HEIC) and by default a WebP as .jpg, a WebP as .webp when the run writes WebP.
TEST_F(SingleImage, ResizeOffersTheNameARunWritesThePhotoUnder)
{
    MakeJpeg(src + QStringLiteral("/c.JPEG"), 320, 240);
    for (const char* other : {"d.heic", "e.webp"}) {
        QFile f(src + QLatin1Char('/') + QLatin1String(other));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    window->RereadList(QString());
    const struct {
        const char* selected;
        int format;
        const char* name;
        const char* suffix;
    } cases[] = {
        {"c.JPEG", ocAsSource, "c.JPEG", "JPEG"}, {"d.heic", ocAsSource, "d.jpg", "jpg"}, {"e.webp", ocAsSource, "e.jpg", "jpg"},
        {"d.heic", ocWebp, "d.webp", "webp"},     {"e.webp", ocKeep, "e.webp", "webp"},   {"c.JPEG", ocAvif, "c.avif", "avif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " " + std::to_string(c.format));
        TExtraOptions extra;
        extra.format = c.format;
        dialogs.extraAnswer = extra;
        Child<QPushButton>(*window, "Tl_DalsiVolby")->click();
        Select(QString::fromLatin1(c.selected));
        window->Akce_ResizeExecute();  // cancelled
        ASSERT_FALSE(dialogs.saveOffers.empty());
        EXPECT_EQ(dialogs.saveOffers.back().name, QString::fromLatin1(c.name));
        EXPECT_EQ(dialogs.saveOffers.back().suffix, QString::fromLatin1(c.suffix));
    }
}

TEST_F(SingleImage, ResizeOfAFittingFileOntoItself)
{
    Select(QStringLiteral("small.jpg"));
    const QByteArray before = Bytes(src + QStringLiteral("/small.jpg"));
    dialogs.saveNames = {src + QStringLiteral("/small.jpg")};
    window->Akce_ResizeExecute();
    EXPECT_EQ(LastLog(), QStringLiteral("Soubor \"small.jpg\" zůstal bez změny rozměrů"));
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Soubor \"small.jpg\" zůstal bez změny rozměrů."));
    EXPECT_EQ(Bytes(src + QStringLiteral("/small.jpg")), before);
}

TEST_F(SingleImage, ResizeIntoTheSameFolderRereadsAndSelects)
{
    Select(QStringLiteral("big.jpg"));
    Child<QCheckBox>(*window, "VolbaOdstranEXIF")->setChecked(true);  // neither applies to this command
    Child<QCheckBox>(*window, "VolbaOdstranIPTC")->setChecked(true);
    dialogs.saveNames = {src + QStringLiteral("/big-small.jpg")};
    window->Akce_ResizeExecute();
    TImageIO written;
    written.LoadFile((src + QStringLiteral("/big-small.jpg")).toStdString());
    EXPECT_TRUE(written.IOParams().HasExifData);
    EXPECT_EQ(LastLog(), QStringLiteral("Soubor \"big.jpg\" byl úspěšně zpracován (640x480)"));
    EXPECT_EQ(dialogs.messages.back().text,
              QStringLiteral("Soubor \"") + src + QStringLiteral("/big.jpg\" byl úpěšně zpracován (640x480)."));
    EXPECT_EQ(List()->count(), 3);
    EXPECT_EQ(List()->currentItem()->text(), QStringLiteral("big-small.jpg"));
    EXPECT_TRUE(Child<QLabel>(*window, "La_Rozmery")->text().startsWith(QStringLiteral("1 z 3, 640x480")));

    Select(QStringLiteral("big.jpg"));
    dialogs.saveNames = {dir.filePath(QStringLiteral("other/elsewhere.jpg"))};
    window->Akce_ResizeExecute();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("other/elsewhere.jpg"))));
    EXPECT_EQ(List()->count(), 3);  // not re-read
    EXPECT_EQ(List()->currentItem()->text(), QStringLiteral("big.jpg"));
}

// The list's folder is known by what it is, not by its name: a folder whose name differs only in
// letter case is another folder, a link to it is the same one.
TEST_F(SingleImage, ResizeRereadsTheListForItsFolderByAnyName)
{
    QDir(dir.path()).mkdir(QStringLiteral("SRC"));
    ASSERT_TRUE(QFile::link(src, dir.filePath(QStringLiteral("odkaz"))));
    Select(QStringLiteral("big.jpg"));
    dialogs.saveNames = {dir.filePath(QStringLiteral("SRC/jinam.jpg"))};
    window->Akce_ResizeExecute();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("SRC/jinam.jpg"))));
    EXPECT_EQ(List()->count(), 2);
    ASSERT_TRUE(List()->currentItem());
    EXPECT_EQ(List()->currentItem()->text(), QStringLiteral("big.jpg"));

    dialogs.saveNames = {dir.filePath(QStringLiteral("odkaz/pres-odkaz.jpg"))};
    window->Akce_ResizeExecute();
    EXPECT_EQ(List()->count(), 3);
    ASSERT_TRUE(List()->currentItem());
    EXPECT_EQ(List()->currentItem()->text(), QStringLiteral("pres-odkaz.jpg"));
}

TEST_F(SingleImage, EveryOtherResizeOutcomeInTheLogAndInABox)
{
    QDir(src).mkdir(QStringLiteral("blocked.jpg"));  // a folder where the result should go
    struct Case {
        const char* select;
        QString target, line;
        LogSeverity severity;
        int listed;  // the list is re-read, and the new file selected, only for a file written into its own folder
        const char* selected;
    } cases[] = {
        {"small.jpg", dir.filePath(QStringLiteral("other/small.jpg")),
         QStringLiteral("Soubor \"small.jpg\" byl zkopírován  bez změny rozměrů"), Info, 2, "small.jpg"},
        {"small.jpg", src + QStringLiteral("/copy.jpg"),
         QStringLiteral("Soubor \"small.jpg\" byl zkopírován  bez změny rozměrů"), Info, 3, "copy.jpg"},
        {"small.jpg", dir.filePath(QStringLiteral("missing/small.jpg")),
         QStringLiteral("Chyba při kopírování souboru \"small.jpg\""), Error, 3, "small.jpg"},
        {"big.jpg", src + QStringLiteral("/blocked.jpg"),
         QStringLiteral("Chyba při zpracování souboru \"") + src + QStringLiteral("/big.jpg\""), Error, 3, "big.jpg"},
    };
    for (const auto& c : cases) {
        Select(QString::fromLatin1(c.select));
        dialogs.saveNames = {c.target};
        window->Akce_ResizeExecute();
        const TLogLine last = LogLines(Log()).last();
        EXPECT_EQ(last.text, c.line);
        EXPECT_EQ(last.severity, c.severity) << c.line.toStdString();
        EXPECT_EQ(dialogs.messages.back().text, c.line + QLatin1Char('.'));
        EXPECT_EQ(List()->count(), c.listed) << c.line.toStdString();
        EXPECT_EQ(List()->currentItem()->text(), QString::fromLatin1(c.selected)) << c.line.toStdString();
    }
    EXPECT_EQ(Bytes(src + QStringLiteral("/copy.jpg")), Bytes(src + QStringLiteral("/small.jpg")));
}

TEST_F(SingleImage, AnExifBlockThatCannotBeWrittenAsRebuiltIsLogged)
{
    // The hostile case of 1,500 entries sharing one value: rebuilt, the block would outgrow its
    // segment, so the source's block is written unchanged, and the log says so after the resize.
    const QString cases = dir.filePath(QStringLiteral("cases"));
    const std::string make = std::string(VELORIN_SOURCE_DIR) + "/scripts/make-hostile-files";
    ASSERT_EQ(std::system(("python3 '" + make + "' '" + cases.toStdString() + "' --metadata >/dev/null").c_str()), 0);
    const QByteArray hostile = Bytes(cases + QStringLiteral("/exif-1500-entries-one-value.jpg"));
    const qsizetype app1 = hostile.indexOf(QByteArray("\xFF\xE1", 2));
    ASSERT_GT(app1, 0);
    const int length = (static_cast<uint8_t>(hostile[app1 + 2]) << 8) | static_cast<uint8_t>(hostile[app1 + 3]);
    MakeJpeg(src + QStringLiteral("/shared.jpg"), 800, 600);
    QByteArray photo = Bytes(src + QStringLiteral("/shared.jpg"));
    photo.insert(2, hostile.mid(app1, 2 + length));
    QFile out(src + QStringLiteral("/shared.jpg"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(photo);
    out.close();
    window->RereadList(QStringLiteral("shared.jpg"));
    Select(QStringLiteral("shared.jpg"));
    dialogs.saveNames = {dir.filePath(QStringLiteral("other/shared.jpg"))};
    window->Akce_ResizeExecute();
    const QList<TLogLine> lines = LogLines(Log());
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2].text, QStringLiteral("Soubor \"shared.jpg\" byl úspěšně zpracován (640x480)"));
    EXPECT_EQ(lines.last().text, QStringLiteral("Soubor \"shared.jpg\": upravená data EXIF by přesáhla 64 kB, zapsána "
                                                "jsou data EXIF zdroje beze změny"));
    EXPECT_EQ(lines.last().severity, Warning);
    TImageIO written;
    written.LoadFile(dir.filePath(QStringLiteral("other/shared.jpg")).toStdString());
    EXPECT_EQ(written.IOParams().ExifArtist, "Someone");
}

TEST_F(SingleImage, DeleteTheLastAndTheOnlyItem)
{
    Select(QStringLiteral("small.jpg"));
    dialogs.answers = {QMessageBox::No};
    window->Akce_OdstranitSouborExecute();
    EXPECT_EQ(dialogs.questions.back().caption, QStringLiteral("Varování"));
    EXPECT_EQ(dialogs.questions.back().text,
              QStringLiteral("Opravdu chcete obrázek  small.jpg  odstranit?\r\nKoš není k dispozici: obrázek se smaže natrvalo."));
    EXPECT_TRUE(QFileInfo::exists(src + QStringLiteral("/small.jpg")));
    const int lines = Log()->topLevelItemCount();

    dialogs.answers = {QMessageBox::Yes};
    window->Akce_OdstranitSouborExecute();
    EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/small.jpg")));
    EXPECT_EQ(List()->count(), 1);
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(LastLog(), QStringLiteral("Soubor \"") + src + QStringLiteral("/small.jpg\" byl odstraněn"));
    EXPECT_EQ(Log()->topLevelItemCount(), lines + 1);

    dialogs.answers = {QMessageBox::Yes};
    window->Akce_OdstranitSouborExecute();
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(List()->currentRow(), -1);
}

// Where the desktop has a trash the photo goes there, as the question says; it is not deleted.
TEST_F(SingleImage, DeleteMovesToTheDesktopsTrashWhereThereIsOne)
{
    dialogs.hasTrash = true;
    Select(QStringLiteral("small.jpg"));
    dialogs.answers = {QMessageBox::Yes};
    window->Akce_OdstranitSouborExecute();
    EXPECT_EQ(dialogs.questions.back().text, QStringLiteral("Opravdu chcete obrázek  small.jpg  odstranit?\r\nObrázek se přesune do koše."));
    EXPECT_EQ(dialogs.trashed, QStringList{src + QStringLiteral("/small.jpg")});
    EXPECT_EQ(List()->count(), 1);
    EXPECT_EQ(LastLog(), QStringLiteral("Soubor \"") + src + QStringLiteral("/small.jpg\" byl přesunut do koše"));
}

// The desktop's own trash, as the program uses it where no test answers for it: the photo is in
// the trash folder with the record of where it came from.
TEST(Trash, ThePhotoGoesIntoTheUsersTrashFolder)
{
    velorin::test::App();
    QTemporaryDir data, photos;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString photo = photos.filePath(QStringLiteral("a.jpg"));
    MakeJpeg(photo, 64, 48);
    IDialogs& desktop = Dialogs();  // Qt's own: no test dialogs are installed here
    const QString trash = data.filePath(QStringLiteral("Trash"));
    if (qEnvironmentVariableIsEmpty("XDG_CURRENT_DESKTOP")) {
        EXPECT_FALSE(desktop.HasTrash());  // no desktop, no trash yet
    }
    ASSERT_TRUE(desktop.MoveToTrash(photo));
    EXPECT_FALSE(QFileInfo::exists(photo));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/a.jpg")));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/info/a.jpg.trashinfo")));
    EXPECT_TRUE(desktop.HasTrash());  // a trash in use is one
    if (oldData.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", oldData);
}

TEST_F(SingleImage, SaveAsOtherFormatsAndClipboard)
{
    Select(QStringLiteral("small.jpg"));
    dialogs.saveNames = {src + QStringLiteral("/copy.png")};
    window->Akce_UlozitJakoExecute();
    EXPECT_EQ(dialogs.previewSize, QSize(320, 240));  // the dialog is shown the image being saved
    TImageIO back;
    back.LoadFile((src + QStringLiteral("/copy.png")).toStdString());
    EXPECT_FALSE(back.Aborted());
    EXPECT_EQ(back.Buffer()->Width(), 320);
    // The log says where it went, or that it did not.
    EXPECT_EQ(LastLog(), QStringLiteral("Obrázek \"small.jpg\" byl uložen jako \"") + src + QStringLiteral("/copy.png\""));
    for (const QString& name : {QStringLiteral("/copy.webp"), QStringLiteral("/copy.avif")}) {
        dialogs.saveNames = {src + name};
        window->Akce_UlozitJakoExecute();
        TImageIO web;
        web.LoadFile((src + name).toStdString());
        EXPECT_FALSE(web.Aborted()) << name.toStdString();
        EXPECT_EQ(web.Buffer()->Width(), 320) << name.toStdString();
    }
    dialogs.saveNames = {src + QStringLiteral("/copy.gif")};  // no writer for it
    window->Akce_UlozitJakoExecute();
    EXPECT_EQ(LogLines(Log()).last().severity, Error);
    EXPECT_EQ(LastLog(), QStringLiteral("Obrázek \"small.jpg\" se nepodařilo uložit jako \"") + src + QStringLiteral("/copy.gif\""));
    window->Akce_ZkopirovatDoSchrankyExecute();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(320, 240));
}

// A WebP clear on its left half: saved as PNG with its alpha, as JPEG over white; the dialog's
// preview shows it over white.
TEST_F(SingleImage, SaveAsKeepsAlphaWhereTheFormatHoldsIt)
{
    {
        TImageIO io;
        TImageBuffer& b = *io.Buffer();
        b.Allocate(16, 8, pf24RGB);
        b.Fill(0);
        TImageBuffer* alpha = b.AlphaChannel();
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 16; ++x) alpha->Row(y)[x] = x < 8 ? 0 : 255;
        alpha->SetAlphaFull(false);
        io.SaveFile((dir.filePath(QStringLiteral("clear.png"))).toStdString());
        ASSERT_FALSE(io.Aborted());
    }
    ASSERT_EQ(std::system(("cwebp -quiet -lossless " + dir.filePath(QStringLiteral("clear.png")).toStdString() + " -o " +
                           src.toStdString() + "/clear.webp")
                              .c_str()),
              0);
    window->RereadList(QStringLiteral("clear.webp"));
    Select(QStringLiteral("clear.webp"));
    for (const char* name : {"/clear.png", "/clear.jpg"}) {
        SCOPED_TRACE(name);
        const QString path = src + QLatin1String(name);
        dialogs.saveNames = {path};
        window->Akce_UlozitJakoExecute();
        EXPECT_EQ(dialogs.previewImage.pixelColor(1, 4), QColor(255, 255, 255));
        TImageIO back;
        back.LoadFile(path.toStdString());
        ASSERT_FALSE(back.Aborted());
        const bool png = path.endsWith(QLatin1String(".png"));
        ASSERT_EQ(back.Buffer()->HasAlphaChannel(), png);
        if (png) {
            EXPECT_EQ(back.Buffer()->AlphaChannel()->Row(4)[1], 0);
            EXPECT_EQ(back.Buffer()->AlphaChannel()->Row(4)[12], 255);
        } else {
            EXPECT_GE(back.Buffer()->Row(4)[3], 250);
            EXPECT_LE(back.Buffer()->Row(4)[12 * 3], 5);
        }
    }
}

TEST_F(SingleImage, LogSavedAsDotLogWithItsExactContentAndPrinted)
{
    window->LogEvent(QStringLiteral("první"), Info);
    window->LogEvent(QStringLiteral("chyba"), Error);
    dialogs.saveNames = {dir.filePath(QStringLiteral("zprava.txt"))};
    window->Akce_UlozitExecute();
    const QString saved = dir.filePath(QStringLiteral("zprava.log"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    const QString text = QString::fromUtf8(Bytes(saved));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("Výpis procesu"));
    EXPECT_EQ(lines[1], QString(13, QLatin1Char('=')));
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral("\tprvní")));
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral("\tChyba!!!  chyba")));
    EXPECT_EQ(lines[10], QStringLiteral("Počet chyb:  1"));
    EXPECT_EQ(LastLog(), QStringLiteral("Výpis procesu byl uložen do souboru \"") + saved + QLatin1Char('"'));

    dialogs.saveNames = {dir.filePath(QStringLiteral("zprava"))};
    dialogs.answers = {QMessageBox::No};
    window->LogEvent(QStringLiteral("další"), Info);
    window->Akce_UlozitExecute();
    EXPECT_EQ(dialogs.questions.back().text, QStringLiteral("Soubor ") + saved +
                                                 QStringLiteral(" již existuje.\r\nChcete jej přepsat?"));
    EXPECT_EQ(QString::fromUtf8(Bytes(saved)), text);

    const QString pdf = dir.filePath(QStringLiteral("vypis.pdf"));
    dialogs.printFile = pdf;
    window->Akce_TiskExecute();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(LastLog(), QStringLiteral("Výpis procesu byl vytištěn do souboru \"") + pdf + QLatin1Char('"'));
    FILE* p = popen(("pdftotext -layout '" + pdf.toStdString() + "' - 2>/dev/null").c_str(), "r");
    if (!p) GTEST_SKIP() << "pdftotext not available";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
    pclose(p);
    if (out.empty()) GTEST_SKIP() << "pdftotext not available";
    // The text extractor folds runs of spaces; compare with single ones.
    std::string folded;
    for (char c : out)
        if (!(c == ' ' && !folded.empty() && folded.back() == ' ')) folded.push_back(c);
    EXPECT_NE(folded.find("Výpis procesu\n============="), std::string::npos) << out;
    EXPECT_NE(folded.find("Uživatel: "), std::string::npos) << out;
    EXPECT_NE(folded.find("Chyba!!! chyba"), std::string::npos) << out;
    EXPECT_NE(folded.find("==============\nPočet chyb: 1\n=============="), std::string::npos) << out;
}

// With a size limit the command writes as the run does: within the limit, its line saying the
// quality used and the thumbnail left out; a file still over the limit gets a warning after it.
TEST_F(SingleImage, ResizeWithinASizeLimitSaysTheQuality)
{
    Select(QStringLiteral("big.jpg"));
    dialogs.saveNames = {dir.filePath(QStringLiteral("other/plain.jpg"))};
    window->Akce_ResizeExecute();
    const qint64 plain = QFileInfo(dir.filePath(QStringLiteral("other/plain.jpg"))).size();
    ASSERT_GT(plain, 20000);
    TExtraOptions extra;
    extra.maxSizeKB = static_cast<int>(plain / 2000);
    dialogs.extraAnswer = extra;
    Child<QPushButton>(*window, "Tl_DalsiVolby")->click();
    Select(QStringLiteral("big.jpg"));
    dialogs.saveNames = {dir.filePath(QStringLiteral("other/limited.jpg"))};
    window->Akce_ResizeExecute();
    const QString target = dir.filePath(QStringLiteral("other/limited.jpg"));
    EXPECT_LE(QFileInfo(target).size(), extra.maxSizeKB * 1000);
    const QRegularExpression line(QStringLiteral(
        "^Soubor \"big.jpg\" byl úspěšně zpracován \\(\\d+x\\d+\\), kvalita (\\d+), náhled EXIF vynechán kvůli velikosti$"));
    const QRegularExpressionMatch m = line.match(LastLog());
    ASSERT_TRUE(m.hasMatch()) << LastLog().toStdString();
    EXPECT_LT(m.captured(1).toInt(), 75);
    TImageIO check;
    check.LoadFile(target.toStdString());
    EXPECT_FALSE(check.Aborted());

    extra.maxSizeKB = 10;  // lower than quality 10 reaches for this picture
    dialogs.extraAnswer = extra;
    Child<QPushButton>(*window, "Tl_DalsiVolby")->click();
    Select(QStringLiteral("big.jpg"));
    dialogs.saveNames = {target};
    window->Akce_ResizeExecute();
    const qint64 size = QFileInfo(target).size();
    ASSERT_GT(size, 10000) << "the picture compresses better than this test expects";
    const QList<TLogLine> lines = LogLines(Log());
    EXPECT_EQ(lines.last().severity, Warning);
    EXPECT_EQ(lines.last().text, QStringLiteral("Soubor \"big.jpg\" má i při kvalitě 10 velikost %1 kB, víc než povolených 10 kB")
                                     .arg((size + 999) / 1000));
    EXPECT_TRUE(lines[lines.size() - 2].text.endsWith(QStringLiteral(", kvalita 10, náhled EXIF vynechán kvůli velikosti")))
        << lines[lines.size() - 2].text.toStdString();
}
