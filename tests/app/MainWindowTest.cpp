#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QRegularExpression>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QCheckBox>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>
#include <QMap>
#include <QScreen>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/dialogs/ExtraOptionsDialog.h"
#include "app/dialogs/Seznam.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/LogView.h"
#include "app/widgets/UpDown.h"
#include "app/window/Hlavni.h"
#include "batch/options/IniFile.h"
#include "batch/log/Language.h"
#include "batch/options/Settings.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Child;
using velorin::test::ScriptedDialogs;
using velorin::test::WaitForRun;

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

// A settings file that is a pipe nobody writes to, or a link to an endless device, is read as no
// file: the window opens at once with the defaults, and closing does not write into it.
TEST_F(MainWindow, ASettingsFileThatIsAPipeOrADeviceLetsTheWindowOpen)
{
    const QString pipe = dir.filePath(QStringLiteral("pipe.ini")), zero = dir.filePath(QStringLiteral("zero.ini"));
    ASSERT_EQ(mkfifo(pipe.toUtf8().constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& path : {pipe, zero}) {
        THlavni w(path);
        EXPECT_EQ(Child<QComboBox>(w, "MetodaVyhlazovani")->currentIndex(), 2) << path.toStdString();
        EXPECT_TRUE(w.close());
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.messages.back().text.startsWith(QStringLiteral("Unable to write to")));
    }
    EXPECT_FALSE(QFileInfo(pipe).isFile());
}

// "Další volby…": what the dialog is left with is what the next run uses and the next start shows.
TEST_F(MainWindow, FurtherOptionsReachTheRunAndTheSettings)
{
    MakePhoto(src + QStringLiteral("/a.jpg"), 1000, 750);
    TExtraOptions chosen;
    chosen.keepDates = true;
    chosen.chroma = cc444;
    chosen.outputs = {QStringLiteral("long-edge=300,name={name}_web"), QStringLiteral("fill=64x64,dir=nahledy")};
    {
        THlavni w(ini);
        dialogs.extraAnswer.reset();  // cancelled: nothing changes
        Child<QPushButton>(w, "Tl_DalsiVolby")->click();
        EXPECT_EQ(TSettings(ini).ReadExtraOptions(), TExtraOptions{});
        dialogs.extraAnswer = chosen;
        Child<QPushButton>(w, "Tl_DalsiVolby")->click();
        EXPECT_EQ(TSettings(ini).ReadExtraOptions(), chosen);  // kept at once, not only at closing
        dialogs.folders = {src, dst};
        Child<QPushButton>(w, "Dir1")->click();
        Child<QPushButton>(w, "Dir2")->click();
        Child<QPushButton>(w, "Tl_Start")->click();
        ASSERT_TRUE(WaitForRun(w));
        const QStringList log = LogTexts(w);
        EXPECT_TRUE(log.contains(QStringLiteral("Vybraná volba Zachovat datum souboru")));
        EXPECT_TRUE(log.contains(QStringLiteral("Rozlišení barev - plné (4:4:4)")));
        EXPECT_TRUE(log.contains(QStringLiteral("Soubor \"a.jpg\" byl úpěšně zpracován (300x225) jako \"a_web.jpg\"")));
        EXPECT_TRUE(log.contains(QStringLiteral("Soubor \"a.jpg\" byl úpěšně zpracován (64x64) jako \"nahledy/a.jpg\"")));
        EXPECT_TRUE(QFileInfo::exists(dst + QStringLiteral("/nahledy/a.jpg")));
    }
    THlavni again(ini);
    dialogs.extraAnswer.reset();
    Child<QPushButton>(again, "Tl_DalsiVolby")->click();
    EXPECT_EQ(dialogs.shownExtra, chosen);
}

// The button says how many further options are on and its tooltip names them, the colour option's
// first choice saying what it is; at the next start too.
TEST_F(MainWindow, FurtherOptionsInForceAtAGlance)
{
    auto w = std::make_unique<THlavni>(ini);
    auto* Tl_DalsiVolby = Child<QPushButton>(*w, "Tl_DalsiVolby");
    EXPECT_EQ(Tl_DalsiVolby->text(), QStringLiteral("Další volby…"));
    EXPECT_EQ(Tl_DalsiVolby->toolTip(), QStringLiteral("Žádná další volba není zapnutá."));
    TExtraOptions chosen;
    chosen.recursive = true;
    chosen.maxSizeKB = 300;
    chosen.chroma = cc444;
    dialogs.extraAnswer = chosen;
    Tl_DalsiVolby->click();
    const QString named = QStringLiteral("Zapnuté další volby:\n• Včetně podsložek\n• Největší velikost souboru (kB): 300\n"
                                         "• Rozlišení barev: plné (4:4:4)");
    EXPECT_EQ(Tl_DalsiVolby->text(), QStringLiteral("Další volby… (3)"));
    EXPECT_EQ(Tl_DalsiVolby->toolTip(), named);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QStyleOptionButton option;
    option.initFrom(Tl_DalsiVolby);
    option.text = Tl_DalsiVolby->text();
    const QRect room = Tl_DalsiVolby->style()->subElementRect(QStyle::SE_PushButtonContents, &option, Tl_DalsiVolby);
    EXPECT_LE(Tl_DalsiVolby->fontMetrics().horizontalAdvance(Tl_DalsiVolby->text()), room.width());
    EXPECT_LT(Tl_DalsiVolby->geometry().right(), Child<QCheckBox>(*w, "VolbaOdstranEXIF")->x());
    EXPECT_GT(Tl_DalsiVolby->x(), Child<QComboBox>(*w, "MetodaVyhlazovani")->geometry().right());
    w.reset();

    THlavni again(ini);
    EXPECT_EQ(Child<QPushButton>(again, "Tl_DalsiVolby")->text(), QStringLiteral("Další volby… (3)"));
    EXPECT_EQ(Child<QPushButton>(again, "Tl_DalsiVolby")->toolTip(), named);
    const auto& table = ExtraOptionTable();
    const auto chroma = std::find_if(table.begin(), table.end(), [](const TExtraOption& o) { return o.key == QStringLiteral("chroma"); });
    ASSERT_NE(chroma, table.end());
    EXPECT_EQ(chroma->choiceLabels.value(0), QStringLiteral("výchozí (poloviční, 4:2:0)"));
}

// The dialog itself: one control per option, named after it, giving back what it was shown with
// until a control changes.
TEST_F(MainWindow, FurtherOptionsDialogShowsAndReturnsEveryOption)
{
    TExtraOptions start;
    start.stripGps = true;
    start.maxSizeKB = 300;
    start.chroma = cc420;
    TExtraOptionsDialog dialog(start);
    EXPECT_EQ(dialog.Options(), start);
    for (const TExtraOption& row : ExtraOptionTable())
        EXPECT_NE(dialog.findChild<QWidget*>(QStringLiteral("Volba_") + row.key), nullptr) << row.key.toStdString();
    Child<QCheckBox>(dialog, "Volba_strip-gps")->setChecked(false);
    auto* size = Child<QSpinBox>(dialog, "Volba_max-size");
    size->setValue(size->minimum());  // "bez omezení"
    EXPECT_EQ(size->text(), QStringLiteral("bez omezení"));
    Child<QComboBox>(dialog, "Volba_chroma")->setCurrentIndex(1);
    TExtraOptions expected = start;
    expected.stripGps = false;
    expected.maxSizeKB = 0;
    expected.chroma = cc444;
    EXPECT_EQ(dialog.Options(), expected);

    // A text that is no colour keeps the dialog open and says why; mended, OK closes it.
    dialog.show();
    auto* pad = Child<QLineEdit>(dialog, "Volba_pad");
    pad->setText(QStringLiteral("pink"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Child<QLabel>(dialog, "DalsiVolbyChyba")->text(),
              QStringLiteral("Doplnit na rámeček barvou: barva \"pink\" musí být #rrggbb, #rgb, white, black nebo gray"));
    pad->setText(QStringLiteral("#fff"));
    Child<QPlainTextEdit>(dialog, "Volba_output")->setPlainText(QStringLiteral("long-edge=2048\n\nlong-edge=320,dir=nahledy\n"));
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    expected.pad = QStringLiteral("#fff");
    expected.outputs = {QStringLiteral("long-edge=2048"), QStringLiteral("long-edge=320,dir=nahledy")};
    EXPECT_EQ(dialog.Options(), expected);
}

// The rows are sorted into a few titled boxes: each option in exactly one, no box left empty, and
// all of them together small enough for a 1366 x 768 screen without scrolling.
TEST_F(MainWindow, FurtherOptionsDialogSortsItsRowsIntoBoxesThatFitTheScreen)
{
    TExtraOptionsDialog dialog{TExtraOptions{}};
    QMap<QGroupBox*, int> rowsIn;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) rowsIn[box] = 0;
    QStringList keys{QStringLiteral("Jazyk")};
    for (const TExtraOption& row : ExtraOptionTable()) keys << row.key;
    for (const QString& key : keys) {
        const QList<QWidget*> controls = dialog.findChildren<QWidget*>(QStringLiteral("Volba_") + key);
        ASSERT_EQ(controls.size(), 1) << key.toStdString();
        QWidget* up = controls[0]->parentWidget();
        while (up && !qobject_cast<QGroupBox*>(up)) up = up->parentWidget();
        ASSERT_NE(up, nullptr) << key.toStdString();
        ++rowsIn[qobject_cast<QGroupBox*>(up)];
    }
    EXPECT_GE(rowsIn.size(), 3);
    for (auto it = rowsIn.begin(); it != rowsIn.end(); ++it) {
        EXPECT_FALSE(it.key()->title().isEmpty());
        EXPECT_GT(it.value(), 0) << it.key()->title().toStdString();
    }
    const QSize need = Child<QScrollArea>(dialog, "DalsiVolbyOblast")->widget()->sizeHint();
    EXPECT_LE(need.width(), 1366 - 60);
    EXPECT_LE(need.height(), 768 - 160);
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
    EXPECT_EQ(Sirka->Position(), 12);  // typed on the way
    PoleSirka->setText(QStringLiteral("5000"));
    EXPECT_EQ(Sirka->Position(), 12);  // the last valid value stays in force until the box is left
    PoleSirka->setText(QStringLiteral("1000"));
    EXPECT_EQ(Sirka->Position(), 1000);
    EXPECT_EQ(La_Sirka_cm->text(), QStringLiteral("( 35,27 cm)"));  // typed, and the length follows

    w.RychlaVolbaSelect(9);  // "1280 x 1024"
    EXPECT_EQ(Sirka->Position(), 1280);
    EXPECT_EQ(Vyska->Position(), 1024);
    EXPECT_EQ(La_Sirka_cm->text(), QStringLiteral("( 45,15 cm)"));
    EXPECT_EQ(Child<QLabel>(w, "La_Vyska_cm")->text(), QStringLiteral("( 36,12 cm)"));
    EXPECT_TRUE(Child<QComboBox>(w, "RychlaVolba")->currentText().isEmpty());
}

// The keyboard reaches every control that takes focus, in the order of the layout: width with its
// spinner and +50/-50, height likewise, then the quick sizes, the quality with its spinner ...
TEST_F(MainWindow, TabWalksTheControlsInTheDesignedOrder)
{
    THlavni w(ini);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Child<QLineEdit>(w, "Ed_AdresarZdroj")->setText(src);
    Child<QLineEdit>(w, "Ed_AdresarCil")->setText(dst);
    Child<QRadioButton>(w, "RadioButton2")->setChecked(true);
    const QStringList designed = {
        "Ed_AdresarZdroj", "Dir1", "PoleSirka", "Sirka", "Tl_SirkaPlus", "Tl_SirkaMinus", "PoleVyska", "Vyska",
        "Tl_VyskaPlus", "Tl_VyskaMinus", "RychlaVolba", "PoleKvalita", "Kvalita", "MetodaVyhlazovani",
        "VolbaOdstranEXIF", "VolbaOdstranIPTC", "VolbaOriznout", "VolbaRozliseni72", "Tl_DalsiVolby", "Ed_AdresarCil",
        "Dir2", "RadioButton2", "Predpona", "Tl_Navod", "Tl_OProgramu", "Tl_Test", "Tl_Porovnat", "Tl_Predvolby", "Tl_Start", "Tl_Konec",
        "FLBox1", "ImageView1", "VypisProcesu", "Ed_AdresarZdroj"};
    Child<QLineEdit>(w, "Ed_AdresarZdroj")->setFocus();
    QStringList walked = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < designed.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The editable combo box gives the focus to its own line edit.
        while (focus && focus->objectName().isEmpty()) focus = focus->parentWidget();
        walked << (focus ? focus->objectName() : QStringLiteral("(none)"));
    }
    EXPECT_EQ(walked, designed);
    // And back from the width's spinner into its edit box.
    Child<TUpDown>(w, "Sirka")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("PoleSirka"));
}

TEST_F(MainWindow, ArrowKeysAndArrowClicksStepTheSpinners)
{
    THlavni w(ini);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* PoleSirka = Child<QLineEdit>(w, "PoleSirka");
    auto* Sirka = Child<TUpDown>(w, "Sirka");
    auto* La_Sirka_cm = Child<QLabel>(w, "La_Sirka_cm");
    PoleSirka->setFocus();
    QTest::keyClick(PoleSirka, Qt::Key_Up);
    EXPECT_EQ(Sirka->Position(), 641);
    EXPECT_EQ(PoleSirka->text(), QStringLiteral("641"));
    EXPECT_EQ(La_Sirka_cm->text(), QStringLiteral("( 22,61 cm)"));  // the length follows the keys too
    auto* PoleKvalita = Child<QLineEdit>(w, "PoleKvalita");
    PoleKvalita->setFocus();
    QTest::keyClick(PoleKvalita, Qt::Key_Down);
    EXPECT_EQ(Child<TUpDown>(w, "Kvalita")->Position(), 70);
    // On the spinner itself; the step moves the focus into its edit box.
    Sirka->setFocus();
    QTest::keyClick(Sirka, Qt::Key_Down);
    EXPECT_EQ(Sirka->Position(), 640);
    EXPECT_EQ(QApplication::focusWidget(), PoleSirka);

    // A click on an arrow: the label shows the value that click made.
    auto* up = Child<QToolButton>(*Sirka, "Tl_Nahoru");
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(Sirka->Position(), 641);
    EXPECT_EQ(La_Sirka_cm->text(), QStringLiteral("( 22,61 cm)"));
    auto* down = Child<QToolButton>(*Child<TUpDown>(w, "Vyska"), "Tl_Dolu");
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(Child<QLabel>(w, "La_Vyska_cm")->text(), QStringLiteral("( 16,90 cm)"));
}

TEST_F(MainWindow, CentredClearedPreviewAndPlainBoxTitles)
{
    THlavni w(ini);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect desktop = w.screen()->availableGeometry();
    EXPECT_NEAR(w.frameGeometry().center().x(), desktop.center().x(), 1);
    if (w.frameGeometry().height() <= desktop.height()) {
        EXPECT_NEAR(w.frameGeometry().center().y(), desktop.center().y(), 1);
    } else {
        EXPECT_EQ(w.frameGeometry().top(), desktop.top());  // the title bar stays on the screen
    }

    // A cleared preview is the window's own background, not a grey block.
    MakePhoto(src + QStringLiteral("/a.jpg"), 400, 300);
    w.ShowFolder(src);
    auto* ImageView1 = Child<TImageView>(w, "ImageView1");
    w.ShowFolder(dst);
    const QColor background = w.palette().color(QPalette::Window);
    const QImage shown = ImageView1->grab().toImage();
    for (QPoint at : {QPoint(120, 80), QPoint(2, 2), QPoint(237, 157)})
        EXPECT_EQ(shown.pixelColor(at).name(), background.name()) << at.x() << "," << at.y();

    // Boxes carry their own caption alone: the platform appends the display name to every
    // window title once one is set, and none is.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("jiný název"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("jiný název"));
    QCoreApplication::setApplicationName(name);
}

// The window opens at its designed size and can be enlarged: the left column takes a share of the
// width, its preview growing in the shape of a photo and the list taking the rest of the height;
// the log takes the rest, every other control keeps its place against its edge of the window.
TEST_F(MainWindow, EnlargedWindowGivesTheRoomToThePreviewTheListTheLogAndTheFolders)
{
    THlavni w(ini);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.size(), QSize(742, 601));
    EXPECT_EQ(w.minimumSize(), QSize(742, 601));
    EXPECT_GT(w.maximumWidth(), 742);
    QMap<QString, QRect> before;
    for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!c->objectName().isEmpty()) before[c->objectName()] = c->geometry();
    auto* VypisProcesu = Child<QTreeWidget>(w, "VypisProcesu");
    const int eventColumn = VypisProcesu->columnWidth(2);

    const int dx = 300, dy = 200;
    const int wider = 120, taller = 80;  // two fifths of the width; a preview of 360 x 240
    w.resize(742 + dx, 601 + dy);
    QCoreApplication::processEvents();
    const QMap<QString, QRect> moved = {
        {"FLBox1", before["FLBox1"].adjusted(0, 0, wider, dy - taller)},
        {"ImageView1", before["ImageView1"].adjusted(0, dy - taller, wider, dy)},
        {"La_Rozmery", before["La_Rozmery"].adjusted(0, dy, wider, dy)},
        {"Bevel1", before["Bevel1"].adjusted(0, dy, dx, dy)},
        {"VypisProcesu", before["VypisProcesu"].adjusted(wider, 0, dx, dy)},
        {"Tl_Navod", before["Tl_Navod"].translated(0, dy)},
        {"Tl_OProgramu", before["Tl_OProgramu"].translated(0, dy)},
        {"Tl_Test", before["Tl_Test"].translated(0, dy)},
        {"Tl_Porovnat", before["Tl_Porovnat"].translated(0, dy)},
        {"ProgressBar1", before["ProgressBar1"].translated(wider, dy)},
        {"Tl_Predvolby", before["Tl_Predvolby"].translated(dx, dy)},
        {"Tl_Start", before["Tl_Start"].translated(dx, dy)},
        {"Tl_Konec", before["Tl_Konec"].translated(dx, dy)},
        // The folder fields widen, their buttons staying at their right end.
        {"Ed_AdresarZdroj", before["Ed_AdresarZdroj"].adjusted(wider, 0, dx, 0)},
        {"Ed_AdresarCil", before["Ed_AdresarCil"].adjusted(wider, 0, dx, 0)},
        {"Tl_Oblib1", before["Tl_Oblib1"].translated(dx, 0)},
        {"Dir1", before["Dir1"].translated(dx, 0)},
        {"Tl_Oblib2", before["Tl_Oblib2"].translated(dx, 0)},
        {"Dir2", before["Dir2"].translated(dx, 0)},
        // The rest of the right column moves over with the left column's share.
        {"PopiskaAdresar", before["PopiskaAdresar"].translated(wider, 0)},
        {"La_Vyber", before["La_Vyber"].translated(wider, 0)},
        {"GroupBox1", before["GroupBox1"].translated(wider, 0)},
        {"PopiskaCil", before["PopiskaCil"].translated(wider, 0)},
        {"GroupBox2", before["GroupBox2"].translated(wider, 0)},
        {"La_VypisProcesu", before["La_VypisProcesu"].translated(wider, 0)},
    };
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QRect now = Child<QWidget>(w, it.key().toLatin1().constData())->geometry();
        EXPECT_EQ(now, moved.value(it.key(), it.value())) << it.key().toStdString();
    }
    EXPECT_EQ(VypisProcesu->columnWidth(2), eventColumn + dx - wider);

    // Back at the designed size, everything is where it was laid out.
    w.resize(742, 601);
    QCoreApplication::processEvents();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(Child<QWidget>(w, it.key().toLatin1().constData())->geometry(), it.value()) << it.key().toStdString();
}

namespace {
// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}  // namespace

// Every caption can be read whole with this platform's fonts, the controls staying where they were laid out.
TEST_F(MainWindow, EveryCaptionFitsItsControl)
{
    THlavni w(ini);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Child<QLineEdit>(w, "PoleSirka")->setText(QStringLiteral("3990"));
    Child<QPushButton>(w, "Tl_SirkaPlus")->click();  // the longest length, 4000 pixels
    EXPECT_EQ(Child<QLabel>(w, "La_Sirka_cm")->text(), QStringLiteral("( 141,09 cm)"));

    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), room.width()) << b->objectName().toStdString();
    }
    for (QLabel* l : w.findChildren<QLabel*>())
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << l->objectName().toStdString();
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->objectName().toStdString();
        }
    }

    // A group box draws its frame and caption clear of the controls inside it.
    for (QGroupBox* box : w.findChildren<QGroupBox*>()) {
        const QColor background = box->palette().color(QPalette::Window);
        QImage own(box->size(), QImage::Format_RGB32);
        own.fill(background);
        box->render(&own, QPoint(), QRegion(), QWidget::RenderFlags());  // the box alone, without its controls
        for (QWidget* c : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (c->objectName().isEmpty()) continue;
            const QRect r = c->geometry() & own.rect();
            int marked = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) marked += own.pixelColor(x, y) != background;
            EXPECT_EQ(marked, 0) << c->objectName().toStdString();
        }
    }

    // The disabled prefix stays legible on its silver background.
    const QPalette prefix = Child<QLineEdit>(w, "Predpona")->palette();
    EXPECT_GE(Contrast(prefix.color(QPalette::Disabled, QPalette::Text), prefix.color(QPalette::Disabled, QPalette::Base)), 4.5);
}

// Qt's own texts, in the boxes' buttons and the file and print dialogs, follow the language.
TEST_F(MainWindow, QtDialogsSpeakTheSystemsLanguage)
{
    TVelorinApplication& app = velorin::test::App();
    ASSERT_TRUE(app.LoadQtTranslations(QLocale(QLocale::Czech, QLocale::CzechRepublic)))
        << "no qtbase_cs.qm in " << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()
        << " (scripts/setup installs qt6-translations-l10n)";
    QMessageBox box(QMessageBox::Question, QStringLiteral("Velorin"), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ano"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Ne"));
    QFileDialog files(nullptr, QString(), dir.path());
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(Child<QLabel>(files, "lookInLabel")->text(), QStringLiteral("Hledat v:"));
    EXPECT_EQ(Child<QDialogButtonBox>(files, "buttonBox")->button(QDialogButtonBox::Save)->text(), QStringLiteral("&Uložit"));
    QPrinter printer;
    QPrintDialog print(&printer);
    EXPECT_EQ(print.windowTitle(), QStringLiteral("Tisk"));

    EXPECT_FALSE(app.LoadQtTranslations(QLocale::c()));  // back to Qt's English for the other tests
    QMessageBox english(QMessageBox::Question, QStringLiteral("Velorin"), QStringLiteral("?"), QMessageBox::Yes);
    EXPECT_EQ(english.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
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
    // Each dialog opens at its field's folder (the other's while its own is empty).
    dialogs.folders = {QString(), QString()};
    Dir1->click();
    Ed_AdresarZdroj->clear();
    Child<QPushButton>(w, "Dir1")->click();
    EXPECT_EQ(dialogs.folderStarts, (QStringList{QString(), QString(), src, src, dst}));
    Ed_AdresarZdroj->setText(src);

    // The pick list opens with the history and puts the chosen folder into the field.
    w.HistoryKind = QLatin1String(kHistoryDestination);
    TSeznam list(&w);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Historie adresářů (cíl)"));
    ASSERT_EQ(list.ListBox1->count(), 1);
    EXPECT_FALSE(list.Tl_Ok->isEnabled());
    list.Tl_OkClick();
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Není vybraná žádná položka ..."));
    // A double click below the entries is a press of "Ok" as well, which names what is missing.
    const size_t told = dialogs.messages.size();
    QWidget* entries = list.ListBox1->viewport();
    QMouseEvent below(QEvent::MouseButtonDblClick, QPointF(20, entries->height() - 5), entries->mapToGlobal(QPointF(20, entries->height() - 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(entries, &below);
    ASSERT_EQ(dialogs.messages.size(), told + 1);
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

TEST_F(MainWindow, PreviewWithoutThumbnailDecodesNoLargerThanItShowsThePicture)
{
    TImageIO io;
    io.Buffer()->Allocate(2000, 1000, pf24RGB);
    io.Buffer()->Fill(0x00406080);
    io.IOParams().SetResolution(72);
    io.SaveFile((src + QStringLiteral("/wide.jpg")).toStdString());
    THlavni w(ini);
    dialogs.folders = {src};
    Child<QPushButton>(w, "Dir1")->click();
    EXPECT_EQ(Child<QLabel>(w, "La_Rozmery")->text(), QStringLiteral("1 z 1, 2000x1000 bodů (2), 72 DPI"));
    // An eighth, 250 x 125, still covers the 240 x 160 preview, which shows it at 240 x 120.
    auto* preview = Child<TImageView>(w, "ImageView1");
    EXPECT_EQ(preview->Buffer().Width(), 250);
    EXPECT_EQ(preview->Buffer().Height(), 125);
    EXPECT_EQ(preview->DisplayedImage().size(), QSize(240, 120));
}

// A file that does not read (an empty WebP, a HEIC of text) shows no picture, least of all the
// photo previewed before it, and its line says that it does not read.
TEST_F(MainWindow, PreviewOfAFileThatDoesNotReadLeavesNothingOfThePhotoBefore)
{
    TImageIO io;
    io.Buffer()->Allocate(400, 300, pf24RGB);
    io.Buffer()->Fill(0x00406080);
    io.IOParams().SetResolution(72);
    io.SaveFile((src + QStringLiteral("/a.jpg")).toStdString());
    QFile(src + QStringLiteral("/b.webp")).open(QIODevice::WriteOnly);
    QFile text(src + QStringLiteral("/c.heic"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(300, 'x'));
    text.close();
    THlavni w(ini);
    dialogs.folders = {src};
    Child<QPushButton>(w, "Dir1")->click();
    auto* FLBox1 = Child<QListWidget>(w, "FLBox1");
    auto* La_Rozmery = Child<QLabel>(w, "La_Rozmery");
    auto* preview = Child<TImageView>(w, "ImageView1");
    ASSERT_EQ(FLBox1->count(), 3);
    EXPECT_EQ(La_Rozmery->text(), QStringLiteral("1 z 3, 400x300 bodů (1,33), 72 DPI"));
    const auto centre = [&] {
        const QImage shown = preview->DisplayedImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    const QColor photo = centre();
    ASSERT_TRUE(photo.isValid());
    EXPECT_NE(photo, preview->palette().color(QPalette::Window));
    const auto showsPhoto = [&] { return centre() == photo; };
    for (int row : {1, 2}) {
        FLBox1->setCurrentRow(row);
        EXPECT_EQ(La_Rozmery->text(), QString::number(row + 1) + QStringLiteral(" z 3, soubor nelze přečíst"));
        EXPECT_FALSE(showsPhoto()) << row;
        FLBox1->setCurrentRow(0);
        EXPECT_TRUE(showsPhoto());
    }
}

// A folder, or a photo meaning its folder, dropped on the window does what "..." does.
TEST_F(MainWindow, DroppedFolderOrPhotoBecomesTheSource)
{
    MakePhoto(src + QStringLiteral("/a.jpg"), 400, 300);
    MakePhoto(src + QStringLiteral("/b.jpg"), 300, 200);
    QDir(dir.path()).mkdir(QStringLiteral("prazdny"));
    THlavni w(ini);
    auto* Ed_AdresarZdroj = Child<QLineEdit>(w, "Ed_AdresarZdroj");
    auto* FLBox1 = Child<QListWidget>(w, "FLBox1");
    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(400, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(400, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &dropped);
        return dropped.isAccepted();
    };
    w.LogEvent(QStringLiteral("starší řádek"), Info);

    EXPECT_TRUE(drop({QUrl::fromLocalFile(src + QStringLiteral("/b.jpg"))}));
    EXPECT_EQ(Ed_AdresarZdroj->text(), src);
    EXPECT_EQ(Child<QLineEdit>(w, "Ed_AdresarCil")->text(), src);
    EXPECT_EQ(TSettings(ini).ReadHistory(QLatin1String(kHistorySource)), QStringList{src});
    EXPECT_TRUE(LogTexts(w).isEmpty());
    ASSERT_EQ(FLBox1->count(), 2);
    EXPECT_EQ(FLBox1->currentRow(), 0);  // as after "...": the first photo, previewed
    EXPECT_EQ(Child<QLabel>(w, "La_Rozmery")->text(), QStringLiteral("1 z 2, 400x300 bodů (1,33), 72 DPI"));

    const QString empty = dir.filePath(QStringLiteral("prazdny"));
    EXPECT_TRUE(drop({QUrl(QStringLiteral("https://example.org/a.jpg")), QUrl::fromLocalFile(empty)}));
    EXPECT_EQ(Ed_AdresarZdroj->text(), empty);
    EXPECT_EQ(FLBox1->count(), 0);
    EXPECT_TRUE(Child<QLabel>(w, "La_Rozmery")->text().isEmpty());

    // Nothing local that exists: the window does not take the drop.
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/a.jpg"))}));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(dir.filePath(QStringLiteral("neni-tu")))}));
    EXPECT_EQ(Ed_AdresarZdroj->text(), empty);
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
    QString lastAtQuestion;
    dialogs.onQuestion = [&] { lastAtQuestion = LogTexts(w).last(); };
    Tl_Start->click();
    // The press only starts the run: the window is free at once, before any line is logged.
    EXPECT_TRUE(w.RunGoing());
    EXPECT_TRUE(LogTexts(w).isEmpty());
    ASSERT_TRUE(WaitForRun(w));
    const QStringList log = LogTexts(w);
    EXPECT_EQ(log.first(), QStringLiteral("Zahájen proces zmenšení obrázků"));
    EXPECT_TRUE(log.contains(QStringLiteral("Metoda vyhlazování (resamplink) - Bikubicky")));
    EXPECT_TRUE(log.contains(QStringLiteral("Soubor \"p3.jpg\" byl úpěšně zpracován (640x480)")));
    // After the run's last line, and before its closing question, the summary.
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.at(log.size() - 2), QStringLiteral("Proces zmenšení obrázků ukončen"));
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Hotovo: 4 z 4 souborů; zmenšeno: 4, zkopírováno: 0, beze změny: 0, s chybou: 0; "
                                                     "velikost před: ")))
        << log.last().toStdString();
    EXPECT_EQ(lastAtQuestion, log.last());
    dialogs.onQuestion = nullptr;
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].text.contains(QStringLiteral("otestováno 4 souborů")));
    // "Yes": the destination became the folder under view.
    EXPECT_EQ(Ed_AdresarZdroj->text(), dst + QLatin1Char('/'));
    EXPECT_TRUE(Ed_AdresarCil->text().isEmpty());
    EXPECT_EQ(Child<QListWidget>(w, "FLBox1")->count(), 4);
    EXPECT_FALSE(Tl_Start->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(w, "Tl_Test")->isEnabled());

    // A stop press handled while the run logs its second file: one file at a time, the file being
    // handled is finished and no other starts.
    for (int jobs : {1, 3}) {
        QDir(dst).removeRecursively();
        QDir().mkpath(dst);
        w.Jobs = jobs;
        Ed_AdresarZdroj->setText(src);
        Ed_AdresarCil->setText(dst);
        w.ShowFolder(src);
        bool pressed = false;
        const auto watch = QObject::connect(Child<QTreeWidget>(w, "VypisProcesu")->model(), &QAbstractItemModel::rowsInserted, &w, [&] {
            if (!pressed && LogTexts(w).last().contains(QStringLiteral("\"p1.jpg\""))) {
                pressed = true;
                QTimer::singleShot(0, Tl_Start, &QPushButton::click);
            }
        });
        dialogs.answers.clear();
        Tl_Start->click();
        ASSERT_TRUE(WaitForRun(w));
        QObject::disconnect(watch);
        const QStringList stopped = LogTexts(w);
        EXPECT_TRUE(stopped.contains(QStringLiteral("Přerušen proces zmenšení obrázků"))) << jobs;
        EXPECT_EQ(Tl_Start->text(), QStringLiteral("Start"));
        // Every file with a line was written, no other; the closing question counts them.
        int handled = 0;
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i);
            const bool logged = stopped.join(QLatin1Char('\n')).contains(QLatin1Char('"') + name + QLatin1Char('"'));
            EXPECT_EQ(QFileInfo::exists(dst + QLatin1Char('/') + name), logged) << jobs << " " << name.toStdString();
            handled += logged;
        }
        EXPECT_TRUE(dialogs.questions.back().text.contains(QStringLiteral("otestováno %1 souborů").arg(handled))) << jobs;
        if (jobs == 1) {
            // The press comes as p1's line reaches the window, which the run does not wait for: the
            // one file it may have started meanwhile is finished, and no other.
            EXPECT_GE(handled, 2);
            EXPECT_LE(handled, 3);
        }
    }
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

// The help is looked for beside the program, then where an installation puts it.
TEST_F(MainWindow, HelpBesideTheProgramOrInstalled)
{
    THlavni w(ini);
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    w.ProgramDir = dir.filePath(QStringLiteral("bin")) + QLatin1Char('/');
    const QString beside = w.ProgramDir + QStringLiteral("Velorin.html");
    const QString installed = dir.filePath(QStringLiteral("share/velorin/help/Velorin.html"));
    auto* Tl_Navod = Child<QPushButton>(w, "Tl_Navod");
    Tl_Navod->click();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("Spuštění nápovědy"));
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Nebyl nalezen soubor nápovědy \"") + beside + QStringLiteral("\"."));
    EXPECT_TRUE(dialogs.opened.isEmpty());

    QDir(dir.path()).mkpath(QStringLiteral("share/velorin/help"));
    QFile(installed).open(QIODevice::WriteOnly);
    const size_t shown = dialogs.messages.size();
    Tl_Navod->click();
    EXPECT_EQ(dialogs.opened, QStringList{installed});
    QFile(beside).open(QIODevice::WriteOnly);
    Tl_Navod->click();
    EXPECT_EQ(dialogs.opened.last(), beside);
    EXPECT_EQ(dialogs.messages.size(), shown);

    // No program to show it: the page in a window of the program's own, the same one each time.
    dialogs.openSucceeds = false;
    QFile(beside).remove();
    QFile::copy(QStringLiteral(VELORIN_APP_DIR "/Velorin.html"), beside);
    Tl_Navod->click();
    EXPECT_EQ(dialogs.messages.size(), shown);
    auto* help = Child<QWidget>(w, "Napoveda");
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    auto* browser = Child<QTextBrowser>(*help, "Prohlizec");
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(beside));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("velorin-batch")));
    Child<QPushButton>(*help, "Tl_Zavrit")->click();
    EXPECT_FALSE(help->isVisible());
    Tl_Navod->click();
    EXPECT_EQ(w.findChildren<QWidget*>(QStringLiteral("Napoveda")).size(), 1);
    EXPECT_TRUE(help->isVisible());
}

// The build puts the help and every picture it shows beside the program.
TEST(Help, ShipsBesideTheProgramWithItsPictures)
{
    QFile page(QStringLiteral(VELORIN_APP_DIR "/Velorin.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("lang=\"cs\"")));
    QRegularExpression pictures(QStringLiteral("src=\"([^\"]+)\""));
    int count = 0;
    for (const QRegularExpressionMatch& m : pictures.globalMatch(html)) {
        ++count;
        EXPECT_FALSE(QImage(QStringLiteral(VELORIN_APP_DIR "/") + m.captured(1)).isNull()) << m.captured(1).toStdString();
    }
    EXPECT_GT(count, 0);
    // Every control the window names is explained.
    for (const char* caption : {"Šířk", "Výšk", "Rychlá volba", "Kompres", "Metod", "Odstranit EXIF data", "Odstranit IPTC data",
                                "Oříznout obraz", "Rozlišení 72 DPI", "Jméno souborů", "Výpis procesu", "Test", "Start",
                                "Stop", "Konec", "velorin-batch", "--jobs"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(caption))) << caption;
}

// The English help beside the Czech one, with its own picture of the window and every English
// caption explained.
TEST(Help, ShipsInEnglishToo)
{
    QFile page(QStringLiteral(VELORIN_APP_DIR "/Velorin.en.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("lang=\"en\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"Velorin-obrazky/okno-en.png\"")));
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("src=\"([^\"]+)\"")).globalMatch(html))
        EXPECT_FALSE(QImage(QStringLiteral(VELORIN_APP_DIR "/") + m.captured(1)).isNull()) << m.captured(1).toStdString();
    for (const char* caption : {"Width", "Height", "Quick size", "Quality", "Method", "Remove EXIF data", "Remove IPTC data",
                                "Crop to fit", "Set 72 DPI", "File names", "Keep original names", "Process log", "Test", "Start",
                                "Stop", "Quit", "More options…", "Language", "velorin-batch", "--jobs", "--lang"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(caption))) << caption;
}

// Under English the help opens in English where there is one, in Czech where not.
TEST_F(MainWindow, HelpInTheInterfacesLanguage)
{
    THlavni w(ini);
    w.ProgramDir = dir.path() + QLatin1Char('/');
    QFile(w.ProgramDir + QStringLiteral("Velorin.html")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(InstallInterfaceLanguage(QStringLiteral("en")));
    Child<QPushButton>(w, "Tl_Navod")->click();
    EXPECT_EQ(dialogs.opened.last(), w.ProgramDir + QStringLiteral("Velorin.html"));
    QFile(w.ProgramDir + QStringLiteral("Velorin.en.html")).open(QIODevice::WriteOnly);
    Child<QPushButton>(w, "Tl_Navod")->click();
    EXPECT_EQ(dialogs.opened.last(), w.ProgramDir + QStringLiteral("Velorin.en.html"));
    InstallInterfaceLanguage(QStringLiteral("cs"));
    Child<QPushButton>(w, "Tl_Navod")->click();
    EXPECT_EQ(dialogs.opened.last(), w.ProgramDir + QStringLiteral("Velorin.html"));
}

TEST_F(MainWindow, HelpAboutAndTheWindowPicture)
{
    THlavni w(ini);
    w.ProgramDir = dir.path() + QLatin1Char('/');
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
    // Gone meanwhile, or mistyped: the user is told, and nothing changes.
    const QString missing = dir.filePath(QStringLiteral("no-such.jpg"));
    w.OpenSourcePath(missing);
    EXPECT_EQ(Child<QLineEdit>(w, "Ed_AdresarZdroj")->text(), dst);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Adresář ani soubor \"") + missing + QStringLiteral("\" neexistuje ..."));
}

TEST(Application, IsNamedByTheIdOfItsInstalledDesktopEntry)
{
    velorin::test::App();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QString::fromLatin1(kApplicationId));
    EXPECT_TRUE(QFile::exists(QStringLiteral(VELORIN_SOURCE_DIR "/dist/") + QGuiApplication::desktopFileName() + QStringLiteral(".desktop")));
}
