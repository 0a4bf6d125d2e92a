// The window as someone uses it every week: what it keeps between sessions, presets, the size
// boxes, the question before originals are overwritten, the keyboard after a run, the log's
// long lines and the preview's real pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/dialogs/CompareWindow.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/LogView.h"
#include "app/widgets/UpDown.h"
#include "app/window/Hlavni.h"
#include "app/window/WindowHost.h"
#include "batch/options/ExtraOptions.h"
#include "batch/options/IniFile.h"
#include "batch/options/Settings.h"
#include "batch/photo/WorkImage.h"
#include "imageio/ImageIO.h"
#include "support/FileBytes.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Child;
using velorin::test::ScriptedDialogs;
using velorin::test::WaitForRun;

namespace {

class EverydayUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        velorin::test::App();
        SetDialogs(&dialogs);
        ini = dir.filePath(QStringLiteral("Velorin.ini"));
        src = dir.filePath(QStringLiteral("src"));
        dst = dir.filePath(QStringLiteral("dst"));
        QDir().mkpath(src);
        QDir().mkpath(dst);
    }
    void TearDown() override { SetDialogs(nullptr); }

    static QStringList LogTexts(THlavni& w)
    {
        QStringList t;
        for (const auto& l : LogLines(Child<QTreeWidget>(w, "VypisProcesu"))) t << l.text;
        return t;
    }
    static void ShowActive(THlavni& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The presets' menu as a click on its button fills it: each entry by its text.
    static QMap<QString, QAction*> PresetMenu(THlavni& w)
    {
        Child<QPushButton>(w, "Tl_Predvolby")->click();
        QMap<QString, QAction*> entries;
        for (QAction* a : Child<QMenu>(w, "MenuPredvolby")->actions())
            if (!a->isSeparator()) entries[a->text()] = a;
        Child<QMenu>(w, "MenuPredvolby")->close();
        return entries;
    }

    QTemporaryDir dir;
    QString ini, src, dst;
    ScriptedDialogs dialogs;
};

}  // namespace

// Size, quality, method, the options, the naming, both folders and the window's size come back at
// the next start; a folder gone meanwhile is left out.
TEST_F(EverydayUse, TheNextStartShowsWhatTheWindowWasLeftWith)
{
    velorin::test::MakeJpeg(src + QStringLiteral("/a.jpg"), 400, 300);
    TExtraOptions further;
    further.progressive = true;
    {
        THlavni w(ini);
        dialogs.folders = {src, dst};
        Child<QPushButton>(w, "Dir1")->click();
        Child<QPushButton>(w, "Dir2")->click();
        Child<QLineEdit>(w, "PoleSirka")->setText(QStringLiteral("1280"));
        Child<QLineEdit>(w, "PoleVyska")->setText(QStringLiteral("5000"));  // shown as in force once left
        Child<QLineEdit>(w, "PoleKvalita")->setText(QStringLiteral("90"));
        Child<QComboBox>(w, "MetodaVyhlazovani")->setCurrentIndex(3);
        for (const char* box : {"VolbaOdstranEXIF", "VolbaOriznout"}) Child<QCheckBox>(w, box)->setChecked(true);
        Child<QRadioButton>(w, "RadioButton2")->setChecked(true);
        Child<QLineEdit>(w, "Predpona")->setText(QStringLiteral("male_"));
        dialogs.extraAnswer = further;
        Child<QPushButton>(w, "Tl_DalsiVolby")->click();
        w.resize(900, 700);
        EXPECT_TRUE(w.close());
    }
    THlavni w(ini);
    EXPECT_EQ(Child<QLineEdit>(w, "PoleSirka")->text(), QStringLiteral("1280"));
    EXPECT_EQ(Child<QLineEdit>(w, "PoleVyska")->text(), QStringLiteral("4000"));
    EXPECT_EQ(Child<QLineEdit>(w, "PoleKvalita")->text(), QStringLiteral("90"));
    EXPECT_EQ(Child<QLabel>(w, "La_Sirka_cm")->text(), QStringLiteral("( 45,15 cm)"));
    EXPECT_EQ(Child<QLabel>(w, "La_Vyska_cm")->text(), QStringLiteral("( 141,09 cm)"));
    EXPECT_EQ(Child<QComboBox>(w, "MetodaVyhlazovani")->currentText(), QStringLiteral("Lanczos3"));
    EXPECT_TRUE(Child<QCheckBox>(w, "VolbaOdstranEXIF")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(w, "VolbaOdstranIPTC")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(w, "VolbaOriznout")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(w, "VolbaRozliseni72")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(w, "RadioButton2")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(w, "Predpona")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(w, "Predpona")->text(), QStringLiteral("male_"));
    EXPECT_EQ(Child<QLineEdit>(w, "Ed_AdresarZdroj")->text(), src);
    EXPECT_EQ(Child<QLineEdit>(w, "Ed_AdresarCil")->text(), dst);
    EXPECT_EQ(Child<QListWidget>(w, "FLBox1")->count(), 1);  // the source folder's photos, the first one previewed
    EXPECT_EQ(Child<QLabel>(w, "La_Rozmery")->text(), QStringLiteral("1 z 1, 400x300 bodů (1,33), 300 DPI"));
    EXPECT_TRUE(Child<QPushButton>(w, "Tl_Start")->isEnabled());
    EXPECT_EQ(w.size(), QSize(900, 700).boundedTo(QGuiApplication::primaryScreen()->availableSize()).expandedTo(w.minimumSize()));
    dialogs.extraAnswer.reset();
    Child<QPushButton>(w, "Tl_DalsiVolby")->click();
    EXPECT_EQ(dialogs.shownExtra, further);
    const TRunOptions run = w.Host().RunOptions();
    EXPECT_EQ(run.targetHeight, 4000);
    EXPECT_EQ(run.prefix, QStringLiteral("male_"));
    w.close();

    QDir(src).removeRecursively();
    THlavni later(ini);
    EXPECT_TRUE(Child<QLineEdit>(later, "Ed_AdresarZdroj")->text().isEmpty());
    EXPECT_EQ(Child<QLineEdit>(later, "Ed_AdresarCil")->text(), dst);
    EXPECT_FALSE(Child<QPushButton>(later, "Tl_Test")->isEnabled());
}

// "Předvolby": the current setup saved under a name, chosen again from the menu, replaced only
// after a question, and deleted; velorin-batch --preset reads the same section.
TEST_F(EverydayUse, PresetsAreSavedChosenAndDeletedFromTheirMenu)
{
    THlavni w(ini);
    QMap<QString, QAction*> menu = PresetMenu(w);
    ASSERT_TRUE(menu.contains(QStringLiteral("(žádná uložená předvolba)")));
    EXPECT_FALSE(menu.value(QStringLiteral("(žádná uložená předvolba)"))->isEnabled());
    EXPECT_FALSE(menu.value(QStringLiteral("Odstranit předvolbu"))->isEnabled());

    Child<QLineEdit>(w, "PoleSirka")->setText(QStringLiteral("1024"));
    Child<QLineEdit>(w, "PoleVyska")->setText(QStringLiteral("768"));
    Child<QCheckBox>(w, "VolbaRozliseni72")->setChecked(true);
    Child<QRadioButton>(w, "RadioButton2")->setChecked(true);
    Child<QLineEdit>(w, "Predpona")->setText(QStringLiteral("web&_"));
    TExtraOptions further;
    further.stripGps = true;
    dialogs.extraAnswer = further;
    Child<QPushButton>(w, "Tl_DalsiVolby")->click();
    dialogs.presetNames = {QStringLiteral(" Web & tisk ")};
    menu.value(QStringLiteral("Uložit současné nastavení…"))->trigger();
    EXPECT_EQ(LogTexts(w).last(), QStringLiteral("Nastavení bylo uloženo jako předvolba \"Web & tisk\""));
    const std::optional<TRunOptions> kept = TSettings(ini).ReadPreset(QStringLiteral("Web & tisk"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->targetWidth, 1024);
    EXPECT_EQ(kept->prefix, QStringLiteral("web&_"));
    EXPECT_EQ(kept->extra, further);

    // Another setup shown, then the preset chosen from the menu: every control shows it again.
    w.ShowRunOptions(TRunOptions());
    EXPECT_EQ(Child<QLineEdit>(w, "PoleSirka")->text(), QStringLiteral("640"));
    menu = PresetMenu(w);
    ASSERT_TRUE(menu.contains(QStringLiteral("Web && tisk")));  // "&" shown as itself
    menu.value(QStringLiteral("Web && tisk"))->trigger();
    EXPECT_EQ(Child<QLineEdit>(w, "PoleSirka")->text(), QStringLiteral("1024"));
    EXPECT_EQ(Child<QLabel>(w, "La_Vyska_cm")->text(), QStringLiteral("( 27,09 cm)"));
    EXPECT_TRUE(Child<QCheckBox>(w, "VolbaRozliseni72")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(w, "Predpona")->isEnabled());
    EXPECT_EQ(w.Host().RunOptions().extra, further);
    EXPECT_EQ(LogTexts(w).last(), QStringLiteral("Použita předvolba \"Web & tisk\""));

    // The same name again, in other letters: asked first; No keeps the preset as it was.
    Child<QLineEdit>(w, "PoleSirka")->setText(QStringLiteral("800"));
    dialogs.presetNames = {QStringLiteral("web & TISK")};
    menu.value(QStringLiteral("Uložit současné nastavení…"))->trigger();
    EXPECT_EQ(dialogs.shownPresets, QStringList{QStringLiteral("Web & tisk")});
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions.back().text,
              QStringLiteral("Předvolba \"Web & tisk\" již existuje.\r\nChcete ji nahradit současným nastavením?"));
    EXPECT_EQ(TSettings(ini).ReadPreset(QStringLiteral("Web & tisk"))->targetWidth, 1024);
    dialogs.presetNames = {QStringLiteral("web & TISK")};
    dialogs.answers = {QMessageBox::Yes};
    menu.value(QStringLiteral("Uložit současné nastavení…"))->trigger();
    EXPECT_EQ(TSettings(ini).PresetNames(), QStringList{QStringLiteral("web & TISK")});
    EXPECT_EQ(TSettings(ini).ReadPreset(QStringLiteral("Web & tisk"))->targetWidth, 800);

    // A name that cannot be one, and a cancelled dialog, keep nothing.
    dialogs.presetNames = {QStringLiteral("dva\nřádky"), QString()};
    menu.value(QStringLiteral("Uložit současné nastavení…"))->trigger();
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Název předvolby \"dva\nřádky\" nelze použít."));
    menu.value(QStringLiteral("Uložit současné nastavení…"))->trigger();
    EXPECT_EQ(TSettings(ini).PresetNames(), QStringList{QStringLiteral("web & TISK")});

    // Deleted from its submenu, after a question.
    menu = PresetMenu(w);
    QMenu* remove = menu.value(QStringLiteral("Odstranit předvolbu"))->menu();
    ASSERT_NE(remove, nullptr);
    ASSERT_EQ(remove->actions().size(), 1);
    remove->actions().first()->trigger();  // No
    EXPECT_EQ(dialogs.questions.back().text, QStringLiteral("Opravdu chcete odstranit předvolbu \"web & TISK\"?"));
    EXPECT_EQ(TSettings(ini).PresetNames().size(), 1);
    dialogs.answers = {QMessageBox::Yes};
    remove->actions().first()->trigger();
    EXPECT_TRUE(TSettings(ini).PresetNames().isEmpty());
    EXPECT_EQ(LogTexts(w).last(), QStringLiteral("Předvolba \"web & TISK\" byla odstraněna"));
}

// Values out of range in the settings kept for the window, or in a preset, are brought into it as
// the controls' limits would, and the log says so with velorin-batch's warning line per value.
TEST_F(EverydayUse, SettingsOutOfRangeAreWarnedOfInTheLog)
{
    const TIniFile file(ini);
    file.WriteInteger(QStringLiteral("Konfigurace"), QStringLiteral("Sirka"), 5000);
    file.WriteInteger(QStringLiteral("Predvolba Tisk"), QStringLiteral("Vyska"), 3);
    file.WriteInteger(QStringLiteral("Predvolba Tisk"), QStringLiteral("Kvalita"), 250);
    const auto warnings = [](THlavni& w) {
        QStringList t;
        for (const auto& l : LogLines(Child<QTreeWidget>(w, "VypisProcesu")))
            if (l.severity == Warning) t << l.text;
        return t;
    };
    THlavni w(ini);
    EXPECT_EQ(Child<QLineEdit>(w, "PoleSirka")->text(), QStringLiteral("4000"));
    EXPECT_EQ(warnings(w), QStringList{QStringLiteral("Hodnota 5000 u Sirka v nastavení je mimo rozsah 10 až 4000, použije se 4000")});

    PresetMenu(w).value(QStringLiteral("Tisk"))->trigger();
    EXPECT_EQ(Child<QLineEdit>(w, "PoleVyska")->text(), QStringLiteral("10"));
    EXPECT_EQ(w.Host().RunOptions().quality, 100);
    const QStringList lines = LogTexts(w);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{QStringLiteral("Použita předvolba \"Tisk\""),
                           QStringLiteral("Hodnota 3 u Vyska v nastavení je mimo rozsah 10 až 4000, použije se 10"),
                           QStringLiteral("Hodnota 250 u Kvalita v nastavení je mimo rozsah 10 až 100, použije se 100")}));
    EXPECT_EQ(warnings(w).size(), 3);

    // Values in range say nothing.
    file.WriteInteger(QStringLiteral("Konfigurace"), QStringLiteral("Sirka"), 1200);
    THlavni later(ini);
    EXPECT_TRUE(warnings(later).isEmpty());
}

// A size box never shows a value the run does not use: what is not in force is marked and says
// why, and leaving the box or pressing Test shows the value in force, a number out of range
// clamped. Entering a box selects its number, so typing replaces it.
TEST_F(EverydayUse, SizeBoxesShowWhatIsInForce)
{
    velorin::test::MakeJpeg(src + QStringLiteral("/a.jpg"), 5000, 300);
    THlavni w(ini);
    ShowActive(w);
    dialogs.folders = {src};
    Child<QPushButton>(w, "Dir1")->click();
    auto* PoleSirka = Child<QLineEdit>(w, "PoleSirka");
    auto* PoleVyska = Child<QLineEdit>(w, "PoleVyska");
    auto* Sirka = Child<TUpDown>(w, "Sirka");
    const QColor normal = PoleSirka->palette().color(QPalette::Base);

    QTest::mouseClick(PoleSirka, Qt::LeftButton, {}, QPoint(5, PoleSirka->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(PoleSirka->selectedText(), QStringLiteral("640"));
    QTest::keyClicks(PoleSirka, QStringLiteral("5000"));
    EXPECT_EQ(PoleSirka->text(), QStringLiteral("5000"));  // replaced, not appended to
    EXPECT_EQ(Sirka->Position(), 500);  // "500" was typed on the way
    EXPECT_NE(PoleSirka->palette().color(QPalette::Base), normal);
    EXPECT_EQ(PoleSirka->toolTip(), QStringLiteral("Zadejte celé číslo od 10 do 4000. Do té doby platí 500."));
    Child<QPushButton>(w, "Tl_Test")->click();
    ASSERT_TRUE(WaitForRun(w));
    EXPECT_EQ(PoleSirka->text(), QStringLiteral("4000"));
    EXPECT_EQ(Sirka->Position(), 4000);
    EXPECT_EQ(PoleSirka->palette().color(QPalette::Base), normal);
    EXPECT_TRUE(PoleSirka->toolTip().isEmpty());
    EXPECT_EQ(Child<QLabel>(w, "La_Sirka_cm")->text(), QStringLiteral("( 141,09 cm)"));
    EXPECT_TRUE(LogTexts(w).join(QLatin1Char('\n')).contains(QStringLiteral("nové rozměry: 4000x240 bodů"))) << LogTexts(w).join(QLatin1Char('\n')).toStdString();

    // Left by Tab: below the minimum becomes the minimum, text that is no number the value in force.
    struct Case { const char* typed; const char* shown; } cases[] = {{"5", "10"}, {"", "480"}, {"12.5", "480"}, {"0300", "300"}};
    for (const Case& c : cases) {
        PoleVyska->setFocus();
        PoleVyska->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(PoleVyska, Qt::Key_Tab);
        EXPECT_EQ(PoleVyska->text(), QString::fromLatin1(c.shown)) << c.typed;
        PoleVyska->setText(QStringLiteral("480"));
    }
    // Ctrl+A selects all in a box whose other keys are digits only.
    PoleVyska->setFocus();
    PoleVyska->deselect();
    QTest::keyClick(PoleVyska, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(PoleVyska->selectedText(), QStringLiteral("480"));
}

// A run that would write over photos of its source folder asks first, naming the folder and how
// many; No leaves everything as it was. A run into another folder, or with a prefix whose names
// are no files or only other photos of the run (which it refuses to write over), asks nothing.
TEST_F(EverydayUse, OverwritingTheSourcesPhotosIsAskedFirst)
{
    for (const char* name : {"a.jpg", "b.jpg", "N_b.jpg"}) velorin::test::MakeJpeg(src + QLatin1Char('/') + QLatin1String(name), 1000, 750);
    THlavni w(ini);
    dialogs.folders = {src};
    Child<QPushButton>(w, "Dir1")->click();  // the target becomes the source as well
    auto* Tl_Start = Child<QPushButton>(w, "Tl_Start");
    const QByteArray before = velorin::test::Bytes(src + QStringLiteral("/a.jpg"));
    Tl_Start->click();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.questions[0].text,
              QStringLiteral("Cílový adresář je stejný jako zdrojový \"") + src +
                  QStringLiteral("\": zmenšené fotografie se zapíší přes původní a ty se tím ztratí.\r\n"
                                 "Fotografií, které se mohou přepsat: 3.\r\n\r\nChcete pokračovat?"));
    EXPECT_FALSE(w.RunGoing());
    EXPECT_TRUE(LogTexts(w).isEmpty());
    EXPECT_EQ(velorin::test::Bytes(src + QStringLiteral("/a.jpg")), before);

    // With a prefix: N_b.jpg, the target of b.jpg, is another photo of the run, which the run
    // refuses to write over; nothing would be replaced, so nothing is asked.
    Child<QRadioButton>(w, "RadioButton2")->setChecked(true);
    const QByteArray photoB = velorin::test::Bytes(src + QStringLiteral("/N_b.jpg"));
    Tl_Start->click();
    ASSERT_TRUE(WaitForRun(w));
    EXPECT_TRUE(QFileInfo::exists(src + QStringLiteral("/N_a.jpg")));
    EXPECT_EQ(velorin::test::Bytes(src + QStringLiteral("/N_b.jpg")), photoB);
    EXPECT_TRUE(LogTexts(w).join(QLatin1Char('\n')).contains(QStringLiteral("\"b.jpg\" by se uložil přes zdrojový soubor \"N_b.jpg\"")));
    ASSERT_EQ(dialogs.questions.size(), 2u);  // only the run's own question at its end

    Child<QLineEdit>(w, "Predpona")->setText(QStringLiteral("maly_"));
    Child<QLineEdit>(w, "Ed_AdresarZdroj")->setText(src);
    Child<QLineEdit>(w, "Ed_AdresarCil")->setText(src);
    w.ShowFolder(src);
    Tl_Start->click();
    ASSERT_TRUE(WaitForRun(w));
    EXPECT_EQ(dialogs.questions.size(), 3u);  // only the run's closing one
    Child<QLineEdit>(w, "Ed_AdresarZdroj")->setText(src);
    Child<QLineEdit>(w, "Ed_AdresarCil")->setText(dst);
    Child<QRadioButton>(w, "RadioButton1")->setChecked(true);
    w.ShowFolder(src);
    Tl_Start->click();
    ASSERT_TRUE(WaitForRun(w));
    EXPECT_EQ(dialogs.questions.size(), 4u);

    // Into another folder that now holds every name the run writes: asked too, naming that folder.
    const qsizetype written = QDir(dst).entryList(QDir::Files).size();
    Child<QLineEdit>(w, "Ed_AdresarZdroj")->setText(src);
    Child<QLineEdit>(w, "Ed_AdresarCil")->setText(dst);
    w.ShowFolder(src);
    Tl_Start->click();
    ASSERT_EQ(dialogs.questions.size(), 5u);
    EXPECT_EQ(dialogs.questions[4].text,
              QStringLiteral("V cílovém adresáři \"") + dst +
                  QStringLiteral("\" už jsou soubory se jmény, pod kterými se budou fotografie zapisovat, a zápis je "
                                 "nahradí.\r\nSouborů, které se mohou nahradit: ") +
                  QString::number(written) + QStringLiteral(".\r\n\r\nChcete pokračovat?"));
    EXPECT_FALSE(w.RunGoing());
}

// Photos the run writes in another format than their own (a phone's HEIC and a WebP as JPEG by
// default) go beside the originals, so only those of the written format are counted, and a folder
// of such photos alone asks nothing; kept in their formats, the WebP is counted too.
TEST_F(EverydayUse, OverwriteQuestionCountsOnlyPhotosTheRunWritesOver)
{
    velorin::test::MakeJpeg(src + QStringLiteral("/a.jpg"), 1000, 750);
    TImageIO io;
    io.Buffer()->Allocate(1000, 750, pf24RGB);
    io.Buffer()->Fill(0x00406080);
    io.SaveFile((src + QStringLiteral("/b.webp")).toStdString());
    ASSERT_FALSE(io.Aborted());
    QFile heic(src + QStringLiteral("/c.heic"));  // its name alone counts here
    ASSERT_TRUE(heic.open(QIODevice::WriteOnly));
    heic.close();
    THlavni w(ini);
    dialogs.folders = {src};
    Child<QPushButton>(w, "Dir1")->click();  // the target becomes the source as well
    const auto asked = [&](int format) {
        TExtraOptions extra;
        extra.format = format;
        dialogs.extraAnswer = extra;
        Child<QPushButton>(w, "Tl_DalsiVolby")->click();
        Child<QLineEdit>(w, "Ed_AdresarCil")->setText(src);
        dialogs.questions.clear();
        Child<QPushButton>(w, "Tl_Start")->click();
        if (dialogs.questions.empty()) {  // asked nothing: the run goes
            EXPECT_TRUE(WaitForRun(w));
            return QString();
        }
        EXPECT_FALSE(w.RunGoing());  // No: nothing runs
        const QString text = dialogs.questions.back().text;
        return text.mid(text.indexOf(QStringLiteral("přepsat: ")));
    };
    EXPECT_EQ(asked(ocAsSource), QStringLiteral("přepsat: 1.\r\n\r\nChcete pokračovat?"));
    EXPECT_EQ(asked(ocKeep), QStringLiteral("přepsat: 2.\r\n\r\nChcete pokračovat?"));
    EXPECT_EQ(asked(ocAvif), QString());
    QFile::remove(src + QStringLiteral("/a.jpg"));
    w.ShowFolder(src);
    EXPECT_EQ(asked(ocAsSource), QString());
}

// After a run the focus stays where the keyboard can go on: never on "Konec", which the next
// Space would press. Enter presses the button that has the focus.
TEST_F(EverydayUse, KeyboardAfterARunAndEnterOnAButton)
{
    velorin::test::MakeJpeg(src + QStringLiteral("/a.jpg"), 1000, 750);
    THlavni w(ini);
    ShowActive(w);
    dialogs.folders = {src, dst};
    Child<QPushButton>(w, "Dir1")->click();
    Child<QPushButton>(w, "Dir2")->click();
    auto* Tl_Start = Child<QPushButton>(w, "Tl_Start");
    auto* Tl_Test = Child<QPushButton>(w, "Tl_Test");

    Tl_Test->setFocus();
    QTest::keyClick(Tl_Test, Qt::Key_Return);
    EXPECT_TRUE(w.RunGoing());
    ASSERT_TRUE(WaitForRun(w));
    EXPECT_EQ(QApplication::focusWidget(), Tl_Start);  // Test is disabled after its run; Start can be pressed

    QTest::keyClick(Tl_Start, Qt::Key_Enter);
    EXPECT_TRUE(w.RunGoing());
    ASSERT_TRUE(WaitForRun(w));
    EXPECT_TRUE(QFileInfo::exists(dst + QStringLiteral("/a.jpg")));
    EXPECT_EQ(QApplication::focusWidget(), Child<QListWidget>(w, "FLBox1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(w.isVisible());

    auto* Tl_OProgramu = Child<QPushButton>(w, "Tl_OProgramu");
    Tl_OProgramu->setFocus();
    const size_t shown = dialogs.messages.size();
    QTest::keyClick(Tl_OProgramu, Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), shown + 1);
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("O programu"));
}

// A click on a line whose text is longer than the log is wide selects it without sliding the log
// sideways: its icon and time stay in sight.
TEST_F(EverydayUse, ClickingALongLogLineKeepsItsIconAndTimeInSight)
{
    THlavni w(ini);
    ShowActive(w);
    for (int i = 0; i < 3; ++i) w.LogEvent(QStringLiteral("řádek %1 ").arg(i) + QString(300, QLatin1Char('x')), i == 1 ? Error : Info);
    auto* log = Child<QTreeWidget>(w, "VypisProcesu");
    // The lines are shown a moment after they are added.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->horizontalScrollBar()->maximum() > 0; }, 1000));
    EXPECT_EQ(log->horizontalScrollBar()->value(), 0);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        const QRect line = log->visualRect(log->model()->index(1, 2));
        QTest::mouseClick(log->viewport(), button, {}, QPoint(line.left() + 20, line.center().y()));
        QCoreApplication::processEvents();
        EXPECT_EQ(log->currentItem(), log->topLevelItem(1)) << button;
        EXPECT_EQ(log->horizontalScrollBar()->value(), 0) << button;
        Child<QMenu>(w, "MenuVypis")->close();
    }
    // Stepping to the next line with the keyboard slides nothing either.
    QTest::keyClick(log, Qt::Key_Down);
    EXPECT_EQ(log->currentItem(), log->topLevelItem(2));
    EXPECT_EQ(log->horizontalScrollBar()->value(), 0);
}

// While the left button is held on the preview it shows the photo's own pixels, decoded in full,
// not the EXIF thumbnail or the reduced decode the preview holds; released, the preview again.
TEST_F(EverydayUse, PressOnThePreviewShowsThePhotosRealPixels)
{
    velorin::test::MakeJpeg(src + QStringLiteral("/a.jpg"), 2048, 1536, 72, true);  // with a 160 x 120 thumbnail
    THlavni w(ini);
    ShowActive(w);
    dialogs.folders = {src};
    Child<QPushButton>(w, "Dir1")->click();
    auto* preview = Child<TImageView>(w, "ImageView1");
    EXPECT_EQ(preview->DisplayedImage().size(), QSize(160, 120));

    TWorkImage full;
    full.IO().LoadFile((src + QStringLiteral("/a.jpg")).toStdString());
    const QImage expected = TImageView::ToQImage(full.Buffer(), preview->size());
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(preview->DisplayedImage().size(), QSize(240, 160));
    EXPECT_TRUE(preview->DisplayedImage() == expected);
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(preview->DisplayedImage().size(), QSize(160, 120));
    EXPECT_EQ(preview->Buffer().Width(), 160);  // the preview still holds the thumbnail

    // The photo gone meanwhile: what the preview holds, at 1:1.
    QFile::remove(src + QStringLiteral("/a.jpg"));
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(preview->DisplayedImage().size(), QSize(160, 120));
    EXPECT_FALSE(preview->Fit());
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(preview->Fit());
}

// In an enlarged window the preview shows the picture itself, not its EXIF thumbnail; held, its
// 1:1 view shows the part under the pointer and follows the pointer.
TEST_F(EverydayUse, AnEnlargedPreviewShowsThePictureAndItsRealPixelsUnderThePointer)
{
    velorin::test::MakeJpeg(src + QStringLiteral("/a.jpg"), 2048, 1536, 72, true);  // with a 160 x 120 thumbnail
    THlavni w(ini);
    ShowActive(w);
    dialogs.folders = {src};
    Child<QPushButton>(w, "Dir1")->click();
    auto* preview = Child<TImageView>(w, "ImageView1");
    ASSERT_EQ(preview->DisplayedImage().size(), QSize(160, 120));
    w.resize(1366, 740);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->DisplayedImage().width() > 160; }, 2000));
    const QSize shown = preview->DisplayedImage().size();
    EXPECT_TRUE(shown.width() == preview->width() || shown.height() == preview->height());
    EXPECT_NEAR(static_cast<double>(shown.width()) / shown.height(), 4.0 / 3.0, 0.02);
    EXPECT_EQ(Child<QLabel>(w, "La_Rozmery")->text(), QStringLiteral("1 z 1, 2048x1536 bodů (1,33), 72 DPI"));

    TWorkImage full;
    full.IO().LoadFile((src + QStringLiteral("/a.jpg")).toStdString());
    const QImage whole = TImageView::ToQImage(full.Buffer());
    const QPoint fittedAt((preview->width() - shown.width()) / 2, (preview->height() - shown.height()) / 2);
    // Pressed at the middle of the picture: its middle, give or take the rounding.
    const QPoint middle = fittedAt + QPoint(shown.width() / 2, shown.height() / 2);
    QTest::mousePress(preview, Qt::LeftButton, {}, middle);
    EXPECT_EQ(preview->DisplayedImage().size(), preview->size());
    bool found = false;
    const QPoint centred(1024 - preview->width() / 2, 768 - preview->height() / 2);
    for (int ox = -3; ox <= 3 && !found; ++ox)
        for (int oy = -3; oy <= 3 && !found; ++oy)
            found = preview->DisplayedImage() == whole.copy(QRect(centred + QPoint(ox, oy), preview->size()));
    EXPECT_TRUE(found);
    // Moved to the picture's bottom right corner with the button held: that corner.
    QTest::mouseMove(preview, fittedAt + QPoint(shown.width() - 1, shown.height() - 1));
    const QRect corner(QPoint(2048 - preview->width(), 1536 - preview->height()), preview->size());
    EXPECT_TRUE(preview->DisplayedImage() == whole.copy(corner));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, fittedAt);
    EXPECT_EQ(preview->DisplayedImage().size(), shown);
}

// The list takes several photos with Ctrl and Shift clicks and Ctrl+A; its menu holds the
// preview's commands and "Zpracovat vybrané", which runs Start over the selected photos alone.
TEST_F(EverydayUse, SelectedPhotosAreRunAloneFromTheListsMenu)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) velorin::test::MakeJpeg(src + QLatin1Char('/') + QLatin1String(name), 1200, 900);
    THlavni w(ini);
    ShowActive(w);
    dialogs.folders = {src, dst};
    Child<QPushButton>(w, "Dir1")->click();
    Child<QPushButton>(w, "Dir2")->click();
    auto* list = Child<QListWidget>(w, "FLBox1");
    ASSERT_EQ(list->count(), 4);
    const auto click = [&](int row, Qt::KeyboardModifiers keys) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(list->item(row)).center());
    };
    click(1, {});
    click(3, Qt::ControlModifier);
    EXPECT_EQ(w.SelectedNames(), (QStringList{QStringLiteral("b.jpg"), QStringLiteral("d.jpg")}));
    EXPECT_TRUE(Child<QLabel>(w, "La_Rozmery")->text().startsWith(QStringLiteral("4 z 4, ")));  // the current one previewed
    click(0, Qt::ShiftModifier);
    EXPECT_EQ(w.SelectedNames().size(), 4);
    click(2, {});
    EXPECT_EQ(w.SelectedNames(), QStringList{QStringLiteral("c.jpg")});
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.SelectedNames().size(), 4);
    click(1, {});
    click(3, Qt::ControlModifier);

    w.MenuSeznamPopup();
    QStringList entries;
    for (QAction* a : Child<QMenu>(w, "MenuSeznam")->actions()) entries << a->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Zmenšit obrázek"), QStringLiteral("Uložit obrázek jako"),
                                    QStringLiteral("Zkopírovat do schránky"), QStringLiteral("Odstranit"), QString(),
                                    QStringLiteral("Zpracovat vybrané")}));
    auto* runSelected = Child<QAction>(w, "Akce_ZpracovatVybrane");
    ASSERT_TRUE(runSelected->isEnabled());
    runSelected->trigger();
    ASSERT_TRUE(WaitForRun(w));
    EXPECT_EQ(QDir(dst).entryList(QDir::Files), (QStringList{QStringLiteral("b.jpg"), QStringLiteral("d.jpg")}));
    const QStringList log = LogTexts(w);
    EXPECT_EQ(log.first(), QStringLiteral("Zahájen proces zmenšení obrázků"));
    EXPECT_TRUE(log.contains(QStringLiteral("Soubor \"b.jpg\" byl úpěšně zpracován (640x480)")));
    EXPECT_TRUE(log.contains(QStringLiteral("Soubor \"d.jpg\" byl úpěšně zpracován (640x480)")));
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("\"a.jpg\"")));
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Hotovo: 2 z 2 souborů; zmenšeno: 2, "))) << log.last().toStdString();
    EXPECT_TRUE(dialogs.questions.back().text.contains(QStringLiteral("otestováno 2 souborů")));
    // The list is the folder's still, and the next Start runs it whole.
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(w.Host().FileCount(), 4);
}

// A folder field opens its own history with Alt+Down or F4, as a combo box does.
TEST_F(EverydayUse, AltDownAndF4OpenTheFolderFieldsHistory)
{
    THlavni w(ini);
    ShowActive(w);
    struct Key {
        const char* field;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* title;
    } keys[] = {{"Ed_AdresarZdroj", Qt::Key_Down, Qt::AltModifier, "Historie adresářů (zdroj)"},
                {"Ed_AdresarZdroj", Qt::Key_F4, Qt::NoModifier, "Historie adresářů (zdroj)"},
                {"Ed_AdresarCil", Qt::Key_Down, Qt::AltModifier, "Historie adresářů (cíl)"},
                {"Ed_AdresarCil", Qt::Key_F4, Qt::NoModifier, "Historie adresářů (cíl)"}};
    for (const Key& k : keys) {
        QString shown;
        QTimer::singleShot(0, [&] {
            if (QWidget* list = QApplication::activeModalWidget()) {
                shown = list->windowTitle();
                list->close();
            }
        });
        auto* field = Child<QLineEdit>(w, k.field);
        field->setFocus();
        QTest::keyClick(field, k.key, k.modifiers);
        EXPECT_EQ(shown, QString::fromUtf8(k.title)) << k.field << " " << k.key;
        EXPECT_TRUE(w.HistoryKind.isEmpty());
    }
    // A plain Down is no such key.
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* list = QApplication::activeModalWidget()) {
            shown = list->windowTitle();
            list->close();
        }
    });
    QTest::keyClick(Child<QLineEdit>(w, "Ed_AdresarZdroj"), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
}

// "Porovnat" shows the selected photo beside the very file a run would write for it, made on a
// thread of its own, and makes it again when a setting changes.
TEST_F(EverydayUse, CompareShowsWhatTheRunWritesAndFollowsTheSettings)
{
    velorin::test::MakeJpeg(src + QStringLiteral("/a.jpg"), 2000, 1500);
    THlavni w(ini);
    ShowActive(w);
    dialogs.folders = {src, dst};
    Child<QPushButton>(w, "Dir1")->click();
    Child<QPushButton>(w, "Dir2")->click();
    Child<QPushButton>(w, "Tl_Porovnat")->click();
    auto* compare = Child<TCompareWindow>(w, "Porovnani");
    EXPECT_TRUE(compare->isVisible());
    EXPECT_TRUE(compare->Busy());  // the window does not wait for it
    ASSERT_TRUE(QTest::qWaitFor([&] { return !compare->Busy() && !compare->Shown().result.isNull(); }, 20000));
    const TCompareWindow::TShown first = compare->Shown();
    EXPECT_EQ(first.originalSize, QSize(2000, 1500));
    EXPECT_EQ(first.resultSize, QSize(640, 480));
    EXPECT_EQ(first.originalBytes, QFileInfo(src + QStringLiteral("/a.jpg")).size());
    EXPECT_TRUE(first.failure.isEmpty());
    EXPECT_EQ(Child<QLabel>(*compare, "La_Vysledek")->text(),
              QStringLiteral("Výsledek: 640x480 bodů, %1 kB").arg((first.resultBytes + 512) / 1024));
    EXPECT_TRUE(Child<QLabel>(*compare, "La_Puvodni")->text().startsWith(QStringLiteral("Původní: 2000x1500 bodů, ")));

    // What Start writes is what was shown.
    Child<QPushButton>(w, "Tl_Start")->click();
    ASSERT_TRUE(WaitForRun(w));
    const QString written = dst + QStringLiteral("/a.jpg");
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(QFileInfo(written).size(), first.resultBytes);
    TWorkImage run;
    run.IO().LoadFile(written.toStdString());
    EXPECT_TRUE(TImageView::ToQImage(run.Buffer()) == first.result);

    // A setting changed: made again, at the new size.
    Child<QLineEdit>(w, "PoleSirka")->setText(QStringLiteral("320"));
    w.CommitSizes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !compare->Busy() && compare->Shown().resultSize == QSize(320, 240); }, 20000));
    EXPECT_LT(compare->Shown().resultBytes, first.resultBytes);
    // The divider moves over the pictures.
    auto* slider = Child<QSlider>(*compare, "PorovnaniDelitko");
    slider->setValue(1000);
    // A press and drag on them moves it too, the slider following; beyond the pictures' edge it
    // stays at the edge, and without the left button held nothing moves it.
    auto* picture = Child<TCompareView>(*compare, "PorovnaniObraz");
    const QRect r = picture->PictureRect();
    ASSERT_FALSE(r.isEmpty());
    const int y = r.center().y();
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(r.x() + r.width() / 4, y));
    EXPECT_NEAR(slider->value(), 250, 2);
    QTest::mouseMove(picture, QPoint(r.x() + r.width() * 3 / 4, y));
    EXPECT_NEAR(slider->value(), 750, 2);
    QTest::mouseMove(picture, QPoint(0, y));
    EXPECT_EQ(slider->value(), 0);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(0, y));
    QTest::mouseMove(picture, r.center());
    EXPECT_EQ(slider->value(), 0);
    QTest::mouseClick(picture, Qt::RightButton, {}, r.center());
    EXPECT_EQ(slider->value(), 0);
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(r.right(), y));
    EXPECT_NEAR(slider->value(), 1000, 2);
    compare->close();
}

// A photo the run cannot make anything of: the comparison says what the run's line says.
TEST_F(EverydayUse, CompareOfAPhotoTheRunFailsOnShowsItsLine)
{
    QFile damaged(src + QStringLiteral("/vadny.jpg"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\xFF\xD8\xFF\xE0 not a picture");
    damaged.close();
    THlavni w(ini);
    ShowActive(w);
    dialogs.folders = {src};
    Child<QPushButton>(w, "Dir1")->click();
    Child<QPushButton>(w, "Tl_Porovnat")->click();
    auto* compare = Child<TCompareWindow>(w, "Porovnani");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !compare->Busy() && !compare->Shown().failure.isEmpty(); }, 20000));
    EXPECT_TRUE(compare->Shown().result.isNull());
    EXPECT_TRUE(compare->Shown().failure.contains(QStringLiteral("vadny.jpg"))) << compare->Shown().failure.toStdString();
    EXPECT_EQ(Child<QLabel>(*compare, "La_PorovnaniStav")->text(), compare->Shown().failure);
    EXPECT_TRUE(Child<QLabel>(*compare, "La_Vysledek")->text().isEmpty());
    // Nothing was written beside the photo.
    EXPECT_EQ(QDir(src).entryList(QDir::Files), QStringList{QStringLiteral("vadny.jpg")});
}
