// The window's file list beyond one folder: the folder tree of "Včetně podsložek", and the photos
// the program was started with, listed alone.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/widgets/LogView.h"
#include "app/window/Hlavni.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Child;
using velorin::test::ScriptedDialogs;
using velorin::test::WaitForRun;

namespace {

class FileList : public ::testing::Test {
protected:
    void SetUp() override
    {
        velorin::test::App();
        SetDialogs(&dialogs);
        src = dir.filePath(QStringLiteral("src"));
        for (const char* folder : {"src/2019", "src/čaj", "src/male", "jinde"}) QDir().mkpath(dir.filePath(QString::fromUtf8(folder)));
        for (const char* photo : {"src/b.jpg", "src/a.jpg", "src/c.jpg", "src/2019/a.jpg", "src/čaj/d.jpg", "src/male/stary.jpg", "jinde/x.jpg"})
            velorin::test::MakeJpeg(dir.filePath(QString::fromUtf8(photo)), 800, 600);
        window = std::make_unique<THlavni>(dir.filePath(QStringLiteral("Velorin.ini")));
    }
    void TearDown() override
    {
        window.reset();
        SetDialogs(nullptr);
    }
    QStringList Listed()
    {
        QStringList names;
        for (int i = 0; i < List()->count(); ++i) names << List()->item(i)->text();
        return names;
    }
    QString Selected() { return List()->currentItem() ? List()->currentItem()->text() : QString(); }
    QStringList Logged()
    {
        QStringList texts;
        for (const auto& l : LogLines(Child<QTreeWidget>(*window, "VypisProcesu"))) texts << l.text;
        return texts;
    }
    void Press(const char* button)
    {
        Child<QPushButton>(*window, button)->click();
        ASSERT_TRUE(WaitForRun(*window));
    }
    void SetRecursive(bool on)
    {
        TExtraOptions extra;
        extra.recursive = on;
        dialogs.extraAnswer = extra;
        Child<QPushButton>(*window, "Tl_DalsiVolby")->click();
    }
    QListWidget* List() { return Child<QListWidget>(*window, "FLBox1"); }
    QString Said() { return Child<QLabel>(*window, "La_Vyber")->text(); }

    QTemporaryDir dir;
    QString src;
    ScriptedDialogs dialogs;
    std::unique_ptr<THlavni> window;
};

}  // namespace

// The option re-reads the list at once and keeps the selected photo; choosing a target inside the
// source leaves its subtree out; a run writes the tree into the target.
TEST_F(FileList, TreeInTreeOrderFollowsTheOptionAndTheTarget)
{
    dialogs.folders = {src};
    Child<QPushButton>(*window, "Dir1")->click();
    ASSERT_EQ(Listed(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    List()->setCurrentRow(1);
    SetRecursive(true);
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("2019/a.jpg"),
                                     QString::fromUtf8("čaj/d.jpg"), QStringLiteral("male/stary.jpg")}));
    EXPECT_EQ(Selected(), QStringLiteral("b.jpg"));
    dialogs.folders = {src + QStringLiteral("/male")};
    Child<QPushButton>(*window, "Dir2")->click();
    EXPECT_EQ(Listed().size(), 5);
    EXPECT_FALSE(Listed().contains(QStringLiteral("male/stary.jpg")));
    EXPECT_EQ(Selected(), QStringLiteral("b.jpg"));
    List()->setCurrentRow(3);  // a photo of a subfolder previews from there
    EXPECT_EQ(Child<QLabel>(*window, "La_Rozmery")->text(), QStringLiteral("4 z 5, 800x600 bodů (1,33), 300 DPI"));

    Press("Tl_Start");
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Soubor \"čaj/d.jpg\" byl úpěšně zpracován (640x480)"))) << Logged().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFile::exists(src + QStringLiteral("/male/2019/a.jpg")));
    EXPECT_TRUE(QFile::exists(src + QString::fromUtf8("/male/čaj/d.jpg")));
    EXPECT_FALSE(QFile::exists(src + QStringLiteral("/male/male/stary.jpg")));

    // The preview's resize into the selected photo's own subfolder lists the new photo there.
    List()->setCurrentRow(3);
    dialogs.saveNames = {src + QStringLiteral("/2019/mensi.jpg")};
    window->Akce_ResizeExecute();
    EXPECT_EQ(Selected(), QStringLiteral("2019/mensi.jpg"));

    SetRecursive(false);
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    EXPECT_EQ(Selected(), QStringLiteral("a.jpg"));  // the selected photo is no longer listed
}

// Several photos of one folder (what a file manager hands over) are listed alone until another
// folder is chosen; a run takes just those.
TEST_F(FileList, SeveralPhotosOnTheCommandLineAreListedAlone)
{
    window->OpenCommandLine({src + QStringLiteral("/c.jpg"), dir.filePath(QStringLiteral("jinde/x.jpg")), src + QStringLiteral("/a.jpg"),
                             src + QStringLiteral("/neni.jpg")});
    EXPECT_EQ(Child<QLineEdit>(*window, "Ed_AdresarZdroj")->text(), src);
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
    EXPECT_EQ(Said(), QStringLiteral("Seznam: jen vybrané fotografie"));
    EXPECT_EQ(Child<QLineEdit>(*window, "Ed_AdresarZdroj")->toolTip(), Said());
    EXPECT_EQ(Child<QLabel>(*window, "La_Rozmery")->text(), QStringLiteral("1 z 2, 800x600 bodů (1,33), 300 DPI"));
    SetRecursive(true);  // the selection stays as it is
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
    SetRecursive(false);
    Press("Tl_Test");
    const QStringList log = Logged();
    EXPECT_EQ(log.filter(QStringLiteral("Soubor \"")).size(), 2) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("b.jpg")).isEmpty());

    dialogs.folders = {src};
    Child<QPushButton>(*window, "Dir1")->click();  // another choice: the whole folder again
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    EXPECT_TRUE(Said().isEmpty());

    // One photo from a file manager is listed alone; one opened with the program selects it in its folder.
    window->OpenCommandLine({QStringLiteral("--selection"), QStringLiteral("--"), src + QStringLiteral("/b.jpg")});
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("b.jpg")});
    window->OpenCommandLine({src + QStringLiteral("/b.jpg")});
    EXPECT_EQ(Listed().size(), 3);
    EXPECT_EQ(Selected(), QStringLiteral("b.jpg"));
    EXPECT_TRUE(Said().isEmpty());
    // A folder first: the folder, whole.
    window->OpenCommandLine({QStringLiteral("--selection"), dir.filePath(QStringLiteral("jinde")), src + QStringLiteral("/b.jpg")});
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("x.jpg")});
    EXPECT_TRUE(Said().isEmpty());
}
