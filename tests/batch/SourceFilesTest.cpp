#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "batch/SourceFiles.h"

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
