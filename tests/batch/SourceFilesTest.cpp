#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "batch/files/SourceFiles.h"
#include "batch/files/SourcePhotos.h"

using namespace velorin;

namespace {

// The locale the list is sorted by, for the length of one test.
class PinnedLocale {
public:
    explicit PinnedLocale(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~PinnedLocale() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

TEST(SourceFiles, SortedAsTheUsersAlphabetLetterCaseAside)
{
    QTemporaryDir dir;
    for (const char* n : {"Z.jpg", "čaj.jpg", "hrad.jpg", "chata.jpg", "b.JPG", "Ábel.jpg", "a.jpg", "Řeka.jpg", "rak.jpg",
                          "ž.jpg", "notes.txt", ".hidden.jpg"})
        Touch(dir.filePath(QString::fromUtf8(n)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
    struct Case { QLocale locale; QStringList order; } cases[] = {
        {QLocale(QLocale::Czech, QLocale::CzechRepublic),
         {QStringLiteral("a.jpg"), QStringLiteral("Ábel.jpg"), QStringLiteral("b.JPG"), QStringLiteral("čaj.jpg"),
          QStringLiteral("hrad.jpg"), QStringLiteral("chata.jpg"), QStringLiteral("rak.jpg"), QStringLiteral("Řeka.jpg"),
          QStringLiteral("Z.jpg"), QStringLiteral("ž.jpg")}},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {QStringLiteral("a.jpg"), QStringLiteral("Ábel.jpg"), QStringLiteral("b.JPG"), QStringLiteral("čaj.jpg"),
          QStringLiteral("chata.jpg"), QStringLiteral("hrad.jpg"), QStringLiteral("rak.jpg"), QStringLiteral("Řeka.jpg"),
          QStringLiteral("Z.jpg"), QStringLiteral("ž.jpg")}},
    };
    for (const Case& c : cases) {
        PinnedLocale pin(c.locale);
        EXPECT_EQ(ListSourceFiles(dir.path()), c.order) << c.locale.name().toStdString();
    }
}

TEST(SourceFiles, NamesEqualButForLetterCaseKeepOneOrder)
{
    QTemporaryDir dir;
    for (const char* n : {"photo.jpg", "PHOTO.jpg", "Photo.jpg"}) Touch(dir.filePath(QString::fromUtf8(n)));
    PinnedLocale pin(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    EXPECT_EQ(ListSourceFiles(dir.path()),
              (QStringList{QStringLiteral("PHOTO.jpg"), QStringLiteral("Photo.jpg"), QStringLiteral("photo.jpg")}));
}

namespace {

void MakeFolder(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString(); }

void Link(const QString& target, const QString& link)
{
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

}  // namespace

// A folder's own photos first, then each subfolder in the user's alphabet, as far down as the tree
// goes; hidden folders, links to folders and the target's subtree left out.
TEST(SourceFiles, TreeInTreeOrderWithoutLinkedFoldersAndTheTarget)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    const QString outside = dir.filePath(QStringLiteral("jinde"));
    for (const char* folder : {"src/2019/léto", "src/2019/jaro", "src/čaj", "src/d", "src/ch", "src/h", "src/.skryta",
                               "src/album.jpg", "src/out/2019", "jinde/vnoreny"})
        MakeFolder(dir.filePath(QString::fromUtf8(folder)));
    for (const char* file : {"src/b.jpg", "src/A.JPG", "src/notes.txt", "src/2019/x.jpg", "src/2019/léto/x.jpg",
                             "src/2019/jaro/y.jpg", "src/čaj/c.jpg", "src/d/d.jpg", "src/ch/ch.jpg", "src/h/h.jpg",
                             "src/.skryta/s.jpg", "src/album.jpg/v.jpg", "src/out/old.jpg", "src/out/2019/x.jpg",
                             "jinde/e.jpg", "jinde/vnoreny/f.jpg"})
        Touch(dir.filePath(QString::fromUtf8(file)));
    Link(outside, src + QStringLiteral("/odkaz"));                                 // a folder elsewhere: not entered
    Link(src + QStringLiteral("/2019"), src + QStringLiteral("/h/zpet"));          // a loop: not entered
    Link(outside + QStringLiteral("/e.jpg"), src + QStringLiteral("/odkaz.jpg"));  // a photo elsewhere: taken
    Link(outside, src + QStringLiteral("/slozka.jpg"));                            // a folder named as a photo
    Link(dir.filePath(QStringLiteral("nikde.jpg")), src + QStringLiteral("/mrtvy.jpg"));
    // The target named through a link of its own: known by what it is, not by its path.
    Link(src + QStringLiteral("/out"), dir.filePath(QStringLiteral("cil")));

    PinnedLocale pin(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const QStringList expected{QStringLiteral("A.JPG"),          QStringLiteral("b.jpg"),
                               QStringLiteral("odkaz.jpg"),      QStringLiteral("2019/x.jpg"),
                               QStringLiteral("2019/jaro/y.jpg"), QString::fromUtf8("2019/léto/x.jpg"),
                               QStringLiteral("album.jpg/v.jpg"), QString::fromUtf8("čaj/c.jpg"),
                               QStringLiteral("d/d.jpg"),        QStringLiteral("h/h.jpg"),
                               QStringLiteral("ch/ch.jpg")};
    EXPECT_EQ(ListSourceTree(src, QStringLiteral("*.jpg"), dir.filePath(QStringLiteral("cil"))), expected);
    // Without a target, or with the source itself as the target, the target's folder is listed too.
    const QStringList withOut = expected + QStringList{QStringLiteral("out/old.jpg"), QStringLiteral("out/2019/x.jpg")};
    EXPECT_EQ(ListSourceTree(src), withOut);
    EXPECT_EQ(ListSourceTree(src, QStringLiteral("*.jpg"), src + QStringLiteral("/.")), withOut);
    // The flat listing of the same folder is the tree's top.
    EXPECT_EQ(ListSourceFiles(src), (QStringList{QStringLiteral("A.JPG"), QStringLiteral("b.jpg"), QStringLiteral("odkaz.jpg")}));
    EXPECT_TRUE(ListSourceTree(dir.filePath(QStringLiteral("neni"))).isEmpty());
    // The target, the loop and the links are left out by choice: no folder is reported unread.
    QStringList unlisted;
    EXPECT_EQ(ListSourceTree(src, QStringLiteral("*.jpg"), dir.filePath(QStringLiteral("cil")), &unlisted), expected);
    EXPECT_TRUE(unlisted.isEmpty()) << unlisted.join(QLatin1Char(' ')).toStdString();
    ListSourceTree(dir.filePath(QStringLiteral("neni")), QStringLiteral("*.jpg"), QString(), &unlisted);
    EXPECT_EQ(unlisted, QStringList{dir.filePath(QStringLiteral("neni"))});
}

TEST(SourceFiles, SubfolderOfAListedPath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a.jpg", ""}, {"2019/a.jpg", "2019/"}, {"2019/léto/a.jpg", "2019/léto/"}, {"/cil/2019/N_a.jpg", "/cil/2019/"}};
    for (const auto& [path, folder] : cases) EXPECT_EQ(SubfolderOf(QString::fromUtf8(path)), QString::fromUtf8(folder)) << path;
}

TEST(SourceFiles, JpegFilesByAllThreeExtensionsInAnyLetterCase)
{
    QTemporaryDir dir;
    for (const char* n : {"a.jpeg", "B.JPE", "c.Jpg", "d.JpEg", "e.jpgx", "f.jpe.txt", "g.png", "h.jfif"})
        Touch(dir.filePath(QString::fromUtf8(n)));
    PinnedLocale pin(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ListSourceFiles(dir.path()),
              (QStringList{QStringLiteral("a.jpeg"), QStringLiteral("B.JPE"), QStringLiteral("c.Jpg"), QStringLiteral("d.JpEg")}));
    EXPECT_EQ(ListSourceFiles(dir.path(), QStringLiteral("*.jpg")), QStringList{QStringLiteral("c.Jpg")});
}

// Which target would replace another source photo of the run: by folder entry and by file, the
// photo's own entry under any path, and another name of the photo itself, allowed.
TEST(SourcePhotos, ATargetThatIsAnotherSourceIsFoundWhateverPathNamesIt)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    for (const char* n : {"a.jpg", "p_a.jpg", "b.jpg", "jinde.jpg", "jiny.jpg"}) Touch(d + QLatin1Char('/') + QString::fromUtf8(n));
    ASSERT_TRUE(QDir(d).mkdir(QStringLiteral("cil")));
    Link(d, d + QStringLiteral("/cil/zpet"));                                   // the source folder by another path
    Link(d + QStringLiteral("/jinde.jpg"), d + QStringLiteral("/odkaz.jpg"));     // a listed link to a file
    ASSERT_EQ(::link((d + QStringLiteral("/b.jpg")).toUtf8().constData(), (d + QStringLiteral("/cil/b-tvrdy.jpg")).toUtf8().constData()), 0);
    const QStringList sources{d + QStringLiteral("/a.jpg"), d + QStringLiteral("/p_a.jpg"), d + QStringLiteral("/b.jpg"),
                              d + QStringLiteral("/odkaz.jpg")};
    const TSourcePhotos photos(sources);
    struct Case {
        const char* what;
        int index;
        QString target;
        int replaced;
    } cases[] = {
        {"its own entry", 0, d + QStringLiteral("/a.jpg"), -1},
        {"its own entry through a link to the folder", 0, d + QStringLiteral("/cil/zpet/a.jpg"), -1},
        {"a prefix giving another photo's name", 0, d + QStringLiteral("/p_a.jpg"), 1},
        {"the same through a link to the folder", 0, d + QStringLiteral("/cil/zpet/p_a.jpg"), 1},
        {"a listed link to a file", 2, d + QStringLiteral("/odkaz.jpg"), 3},
        {"a hard link of the photo itself", 2, d + QStringLiteral("/cil/b-tvrdy.jpg"), -1},
        {"a hard link of another photo", 0, d + QStringLiteral("/cil/b-tvrdy.jpg"), 2},
        {"the file a listed link leads to, which that photo reads", 0, d + QStringLiteral("/jinde.jpg"), 3},
        {"a file that is no source", 0, d + QStringLiteral("/jiny.jpg"), -1},
        {"a target not there", 0, d + QStringLiteral("/cil/a.jpg"), -1},
        {"an index past the list", 9, d + QStringLiteral("/p_a.jpg"), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(photos.ReplacedBy(c.index, c.target), c.replaced) << c.what;
}
