#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/Hlavni.h"
#include "app/ImageView.h"
#include "app/LView.h"
#include "app/Seznam.h"
#include "app/UpDown.h"
#include "batch/IniFile.h"
#include "batch/Settings.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Child;
using velorin::test::ScriptedDialogs;

namespace {

// Camera-like photos: the preview shows their 160 x 120 EXIF thumbnail instead.
void MakePhoto(const QString& path, int w, int h) { velorin::test::MakeJpeg(path, w, h, 72, true); }

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        velorin::test::App();
        SetDialogs(&dialogs);
        ini = dir.filePath(QStringLiteral("Velorin.ini"));
        QDir(dir.path()).mkdir(QStringLiteral("src"));
        QDir(dir.path()).mkdir(QStringLiteral("dst"));
        src = dir.filePath(QStringLiteral("src"));
        dst = dir.filePath(QStringLiteral("dst"));
    }
    void TearDown() override { SetDialogs(nullptr); }
    QStringList LogTexts(THlavni& w)
    {
        QStringList t;
        for (const auto& l : LogLines(Child<QTreeWidget>(w, "VypisProcesu"))) t << l.text;
        return t;
    }

    QTemporaryDir dir;
    QString ini, src, dst;
    ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(MainWindow, DefaultsCaptionsAndEnablingRules)
{
    THlavni w(ini);
    auto* MetodaVyhlazovani = Child<QComboBox>(w, "MetodaVyhlazovani");
    auto* RychlaVolba = Child<QComboBox>(w, "RychlaVolba");
    auto* Tl_Start = Child<QPushButton>(w, "Tl_Start");
    auto* Tl_Test = Child<QPushButton>(w, "Tl_Test");
    auto* Predpona = Child<QLineEdit>(w, "Predpona");
    auto* VypisProcesu = Child<QTreeWidget>(w, "VypisProcesu");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velorin"));
    EXPECT_EQ(w.size(), QSize(742, 601));
    EXPECT_EQ(MetodaVyhlazovani->currentText(), QStringLiteral("Bikubicky"));
    EXPECT_EQ(MetodaVyhlazovani->count(), 4);
    EXPECT_EQ(RychlaVolba->count(), 14);
    EXPECT_TRUE(RychlaVolba->currentText().isEmpty());
    EXPECT_EQ(Child<QLineEdit>(w, "PoleSirka")->text(), QStringLiteral("640"));
    EXPECT_EQ(Child<QLineEdit>(w, "PoleVyska")->text(), QStringLiteral("480"));
    EXPECT_EQ(Child<QLineEdit>(w, "PoleKvalita")->text(), QStringLiteral("75"));
    EXPECT_EQ(Child<QLabel>(w, "La_Sirka_cm")->text(), QStringLiteral("( 22,57 cm)"));
    EXPECT_EQ(Child<QLabel>(w, "La_Vyska_cm")->text(), QStringLiteral("( 16,93 cm)"));
    EXPECT_TRUE(Child<QProgressBar>(w, "ProgressBar1")->isHidden());
    EXPECT_FALSE(Tl_Start->isEnabled());
    EXPECT_FALSE(Tl_Test->isEnabled());
    EXPECT_FALSE(Predpona->isEnabled());
    EXPECT_EQ(Predpona->text(), QStringLiteral("N_"));
    EXPECT_TRUE(Child<QRadioButton>(w, "RadioButton1")->isChecked());
    EXPECT_EQ(VypisProcesu->columnCount(), 3);
    EXPECT_EQ(VypisProcesu->headerItem()->text(1), QStringLiteral("Čas"));
    EXPECT_EQ(VypisProcesu->headerItem()->text(2), QStringLiteral("Událost"));
    EXPECT_EQ(VypisProcesu->columnWidth(0), 24);
    EXPECT_EQ(VypisProcesu->columnWidth(1), 60);
    EXPECT_EQ(VypisProcesu->columnWidth(2), 420 - 2 * VypisProcesu->frameWidth() - 84 - 20);
    EXPECT_EQ(Child<QGroupBox>(w, "GroupBox1")->title(), QStringLiteral("Nastavení rozměrů, kvality a metody převzorkování"));
    for (const char* name : {"FLBox1", "ImageView1", "La_Rozmery", "Ed_AdresarZdroj", "Dir1", "Tl_Oblib1", "Sirka",
                             "PoleSirka", "VolbaOriznout", "Predpona", "VypisProcesu", "Tl_Start", "Tl_Konec"})
        EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;

    Child<QRadioButton>(w, "RadioButton2")->setChecked(true);
    EXPECT_TRUE(Predpona->isEnabled());
    Child<QLineEdit>(w, "Ed_AdresarZdroj")->setText(src);
    EXPECT_TRUE(Tl_Test->isEnabled());
    EXPECT_FALSE(Tl_Start->isEnabled());
    Child<QLineEdit>(w, "Ed_AdresarCil")->setText(dst);
    EXPECT_TRUE(Tl_Start->isEnabled());
}

TEST_F(MainWindow, SettingsAreReadAtStartAndWrittenAtClose)
{
    TIniFile(ini).WriteInteger(QStringLiteral("Konfigurace"), QStringLiteral("MetodaVyhlazovani"), 7);
    {
        THlavni w(ini);
        EXPECT_EQ(Child<QComboBox>(w, "MetodaVyhlazovani")->currentIndex(), -1);
        w.close();
    }
    EXPECT_EQ(TSettings(ini).ReadMethod(), -1);
    {
        THlavni w(ini);
        Child<QComboBox>(w, "MetodaVyhlazovani")->setCurrentIndex(3);
        w.close();
    }
    EXPECT_EQ(TSettings(ini).ReadMethod(), 3);
    THlavni w(QStringLiteral("/proc/no-such-folder/Velorin.ini"));
    EXPECT_TRUE(w.close());  // a refused write does not keep the window open
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.messages.back().text.startsWith(QStringLiteral("Unable to write to")));
}

TEST_F(MainWindow, SizeButtonsKeyFilterAndQuickSizes)
{
    THlavni w(ini);
    auto* PoleSirka = Child<QLineEdit>(w, "PoleSirka");
    auto* Tl_SirkaPlus = Child<QPushButton>(w, "Tl_SirkaPlus");
    auto* Sirka = Child<TUpDown>(w, "Sirka");
    auto* Vyska = Child<TUpDown>(w, "Vyska");
    auto* La_Sirka_cm = Child<QLabel>(w, "La_Sirka_cm");
    PoleSirka->setText(QStringLiteral("3980"));
    Tl_SirkaPlus->click();
    EXPECT_EQ(Sirka->Position(), 4000);
    Tl_SirkaPlus->click();
    EXPECT_EQ(Sirka->Position(), 4000);
    struct Case { int from, to; } minus[] = {{60, 10}, {55, 10}, {50, 50}};
    for (auto c : minus) {
        Child<QLineEdit>(w, "PoleVyska")->setText(QString::number(c.from));
        Child<QPushButton>(w, "Tl_VyskaMinus")->click();
        EXPECT_EQ(Vyska->Position(), c.to) << c.from;
    }
    PoleSirka->setText(QStringLiteral("640"));
    Tl_SirkaPlus->click();
    EXPECT_EQ(La_Sirka_cm->text(), QStringLiteral("( 24,34 cm)"));

    PoleSirka->clear();
    QTest::keyClicks(PoleSirka, QStringLiteral("1a-2.5"));
    EXPECT_EQ(PoleSirka->text(), QStringLiteral("12.5"));
    PoleSirka->setText(QStringLiteral("5000"));
    EXPECT_EQ(Sirka->Position(), 690);  // the last valid value stays in force
    PoleSirka->setText(QStringLiteral("1000"));
    EXPECT_EQ(Sirka->Position(), 1000);

    const QString before = La_Sirka_cm->text();
    w.RychlaVolbaSelect(9);  // "1280 x 1024"
    EXPECT_EQ(Sirka->Position(), 1280);
    EXPECT_EQ(Vyska->Position(), 1024);
    EXPECT_EQ(La_Sirka_cm->text(), before);
    EXPECT_TRUE(Child<QComboBox>(w, "RychlaVolba")->currentText().isEmpty());
}

TEST_F(MainWindow, FolderChoicePreviewAndHistory)
{
    MakePhoto(src + QStringLiteral("/a.jpg"), 2048, 1536);
    MakePhoto(src + QStringLiteral("/b.JPG"), 300, 200);
    QFile(src + QStringLiteral("/.hidden.jpg")).open(QIODevice::WriteOnly);
    QFile(src + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
    THlavni w(ini);
    auto* Dir1 = Child<QPushButton>(w, "Dir1");
    auto* Ed_AdresarZdroj = Child<QLineEdit>(w, "Ed_AdresarZdroj");
    auto* Ed_AdresarCil = Child<QLineEdit>(w, "Ed_AdresarCil");
    auto* FLBox1 = Child<QListWidget>(w, "FLBox1");
    auto* La_Rozmery = Child<QLabel>(w, "La_Rozmery");
    dialogs.folders = {QString()};
    Dir1->click();  // cancelled: nothing changes
    EXPECT_TRUE(Ed_AdresarZdroj->text().isEmpty());
    EXPECT_TRUE(TSettings(ini).ReadHistory(QLatin1String(kHistorySource)).isEmpty());

    dialogs.folders = {src};
    Dir1->click();
    EXPECT_EQ(Ed_AdresarZdroj->text(), src);
    EXPECT_EQ(Ed_AdresarCil->text(), src);
    EXPECT_TRUE(Child<QPushButton>(w, "Tl_Start")->isEnabled());
    ASSERT_EQ(FLBox1->count(), 2);
    EXPECT_EQ(FLBox1->item(1)->text(), QStringLiteral("b.JPG"));
    EXPECT_EQ(La_Rozmery->text(), QStringLiteral("1 z 2, 2048x1536 bodů (1,33), 72 DPI"));
    EXPECT_EQ(Child<TImageView>(w, "ImageView1")->Buffer().Width(), 160);  // the EXIF thumbnail stands in for the picture
    EXPECT_EQ(TSettings(ini).ReadHistory(QLatin1String(kHistorySource)), QStringList{src});

    dialogs.folders = {dst};
    Child<QPushButton>(w, "Dir2")->click();
    EXPECT_EQ(Ed_AdresarCil->text(), dst);
    EXPECT_EQ(TSettings(ini).ReadHistory(QLatin1String(kHistoryDestination)), QStringList{dst});

    // The pick list opens with the history and puts the chosen folder into the field.
    w.HistoryKind = QLatin1String(kHistoryDestination);
    TSeznam list(&w);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Historie adresářů (cíl)"));
    ASSERT_EQ(list.ListBox1->count(), 1);
    EXPECT_FALSE(list.Tl_Ok->isEnabled());
    list.Tl_OkClick();
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Není vybraná žádná položka ..."));
    list.ListBox1->setCurrentRow(0);
    EXPECT_TRUE(list.Tl_Ok->isEnabled());
    Ed_AdresarCil->setText(src);
    list.Tl_OkClick();
    EXPECT_EQ(Ed_AdresarCil->text(), dst);
    w.HistoryKind.clear();

    QDir(dst).removeRecursively();
    w.HistoryKind = QLatin1String(kHistoryDestination);
    TSeznam gone(&w);
    gone.ListBox1->setCurrentRow(0);
    gone.Tl_OkClick();
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Vybraný adresář \"") + dst + QStringLiteral("\" neexistuje ..."));
    EXPECT_TRUE(La_Rozmery->text().isEmpty());
}

TEST_F(MainWindow, WholeRunFromTheStartButtonAndAStopPress)
{
    for (int i = 0; i < 4; ++i) MakePhoto(src + QStringLiteral("/p%1.jpg").arg(i), 1000, 750);
    THlavni w(ini);
    auto* Tl_Start = Child<QPushButton>(w, "Tl_Start");
    auto* Ed_AdresarZdroj = Child<QLineEdit>(w, "Ed_AdresarZdroj");
    auto* Ed_AdresarCil = Child<QLineEdit>(w, "Ed_AdresarCil");
    dialogs.folders = {src, dst};
    Child<QPushButton>(w, "Dir1")->click();
    Child<QPushButton>(w, "Dir2")->click();
    dialogs.answers = {QMessageBox::Yes};
    Tl_Start->click();
    const QStringList log = LogTexts(w);
    EXPECT_EQ(log.first(), QStringLiteral("Zahájen proces zmenšení obrázků"));
    EXPECT_TRUE(log.contains(QStringLiteral("Metoda vyhlazování (resamplink) - Bikubicky")));
    EXPECT_TRUE(log.contains(QStringLiteral("Soubor \"p3.jpg\" byl úpěšně zpracován (640x480)")));
    EXPECT_EQ(log.last(), QStringLiteral("Proces zmenšení obrázků ukončen"));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].text.contains(QStringLiteral("otestováno 4 souborů")));
    // "Yes": the destination became the folder under view.
    EXPECT_EQ(Ed_AdresarZdroj->text(), dst + QLatin1Char('/'));
    EXPECT_TRUE(Ed_AdresarCil->text().isEmpty());
    EXPECT_EQ(Child<QListWidget>(w, "FLBox1")->count(), 4);
    EXPECT_FALSE(Tl_Start->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(w, "Tl_Test")->isEnabled());

    // A stop press handled while the run logs its second file.
    Ed_AdresarZdroj->setText(src);
    Ed_AdresarCil->setText(dst);
    w.ShowFolder(src);
    bool pressed = false;
    QObject::connect(Child<QTreeWidget>(w, "VypisProcesu")->model(), &QAbstractItemModel::rowsInserted, &w, [&] {
        if (!pressed && LogTexts(w).last().contains(QStringLiteral("\"p1.jpg\""))) {
            pressed = true;
            QTimer::singleShot(0, Tl_Start, &QPushButton::click);
        }
    });
    dialogs.answers.clear();
    Tl_Start->click();
    const QStringList stopped = LogTexts(w);
    EXPECT_TRUE(stopped.contains(QStringLiteral("Přerušen proces zmenšení obrázků")));
    EXPECT_FALSE(stopped.join(QLatin1Char('\n')).contains(QStringLiteral("p3.jpg")));
    EXPECT_TRUE(dialogs.questions.back().text.contains(QStringLiteral("otestováno 2 souborů")));
    EXPECT_EQ(Tl_Start->text(), QStringLiteral("Start"));
}

TEST_F(MainWindow, ErrorsReachingTheEventLoopAreShownAndTheProgramGoesOn)
{
    // An object whose event handler fails, as a handler whose file cannot be created does.
    class Thrower : public QObject {
    public:
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User) throw std::runtime_error("Cannot create file \"x\".");
            return QObject::event(e);
        }
    } thrower;
    QEvent failing(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &failing));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().icon, QMessageBox::Critical);
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Cannot create file \"x\"."));
    THlavni w(ini);  // and the program goes on
    EXPECT_EQ(Child<QPushButton>(w, "Tl_Start")->text(), QStringLiteral("Start"));
}

TEST_F(MainWindow, HelpAboutAndTheWindowPicture)
{
    THlavni w(ini);
    Child<QPushButton>(w, "Tl_Navod")->click();
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("Spuštění nápovědy"));
    EXPECT_TRUE(dialogs.messages.back().text.startsWith(QStringLiteral("Nebyl nalezen soubor nápovědy \"")));
    Child<QPushButton>(w, "Tl_OProgramu")->click();
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("O programu"));
    const QStringList lines = dialogs.messages.back().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], QStringLiteral("Název programu : Velorin"));
    EXPECT_EQ(lines[2], QStringLiteral("Sestavení :  2010-12-20"));
    EXPECT_EQ(lines[13], QString(31, QLatin1Char('_')) + QString(7, QLatin1Char(' ')));
    const QString shot = qEnvironmentVariable("VELORIN_WINDOW_PICTURE");
    if (!shot.isEmpty()) w.grab().save(shot);
}

TEST_F(MainWindow, PhotoOrFolderOpenedWithTheProgramBecomesTheSourceFolder)
{
    MakePhoto(src + QStringLiteral("/a.jpg"), 2048, 1536);
    MakePhoto(src + QStringLiteral("/b.jpg"), 300, 200);
    THlavni w(ini);
    auto* FLBox1 = Child<QListWidget>(w, "FLBox1");
    w.OpenSourcePath(src + QStringLiteral("/b.jpg"));
    EXPECT_EQ(Child<QLineEdit>(w, "Ed_AdresarZdroj")->text(), src);
    EXPECT_EQ(Child<QLineEdit>(w, "Ed_AdresarCil")->text(), src);
    EXPECT_EQ(TSettings(ini).ReadHistory(QLatin1String(kHistorySource)), QStringList{src});
    ASSERT_EQ(FLBox1->count(), 2);
    EXPECT_EQ(FLBox1->currentRow(), 1);
    EXPECT_EQ(Child<QLabel>(w, "La_Rozmery")->text().toStdString(), "2 z 2, 300x200 bodů (1,5), 72 DPI");

    w.OpenSourcePath(dst);  // a folder as it is; an empty one clears the preview
    EXPECT_EQ(Child<QLineEdit>(w, "Ed_AdresarZdroj")->text(), dst);
    EXPECT_EQ(FLBox1->count(), 0);
    w.OpenSourcePath(dir.filePath(QStringLiteral("no-such.jpg")));  // gone meanwhile: nothing changes
    EXPECT_EQ(Child<QLineEdit>(w, "Ed_AdresarZdroj")->text(), dst);
}

TEST(Application, IsNamedByTheIdOfItsInstalledDesktopEntry)
{
    velorin::test::App();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QString::fromLatin1(kApplicationId));
    EXPECT_TRUE(QFile::exists(QStringLiteral(VELORIN_SOURCE_DIR "/dist/") + QGuiApplication::desktopFileName() + QStringLiteral(".desktop")));
}
