// The window's texts go through Qt's translation lookup under their contexts: a loaded
// translation reaches the captions, the pick list and the boxes, names and numbers put into its
// own wording; without one, the Czech texts show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

#include <utility>

#include "AppTestSupport.h"
#include "app/dialogs/ExtraOptionsDialog.h"
#include "app/dialogs/MessageBoxes.h"
#include "app/dialogs/Seznam.h"
#include "app/widgets/LogView.h"
#include "app/window/Hlavni.h"
#include "batch/log/Language.h"
#include "batch/options/Settings.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Child;
using velorin::test::ScriptedDialogs;

namespace {

// A few English texts, each under the context it is looked up in; nothing else is translated.
class EnglishTexts : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return texts_.value({QString::fromLatin1(context), QString::fromUtf8(source)});
    }
    bool isEmpty() const override { return false; }

private:
    QMap<std::pair<QString, QString>, QString> texts_ = {
        {{"MainWindow", "Šířka"}, "Width"},
        {{"MainWindow", "Nastavení rozměrů, kvality a metody převzorkování"}, "Size, quality and resampling"},
        {{"TBatchMessages", "Start"}, "Go"},
        {{"MainWindow", "Zmenšit obrázek"}, "Shrink picture"},
        {{"TBatchMessages", "Bikubicky"}, "Bicubic"},
        {{"MainWindow", "|Čas|Událost"}, "|Time|Event"},
        {{"MainWindow", "( %1 cm)"}, "(%1 cm)"},
        {{"MainWindow", "%1 z %2, %3x%4 bodů (%5), %6 DPI"}, "%1 of %2: %3 by %4 pixels, %6 DPI, %5"},
        {{"SingleImage", "Není vybrán žádný soubor ..."}, "No file selected."},
        {{"SingleImage", "Opravdu chcete obrázek  %1  odstranit?"}, "Delete %1?"},
        {{"FolderHistory", "Historie adresářů (zdroj)"}, "Recent source folders"},
        {{"Program", "O programu"}, "About"},
    };
};

class Translation : public ::testing::Test {
protected:
    void SetUp() override
    {
        velorin::test::App();
        SetDialogs(&dialogs);
        src = dir.filePath(QStringLiteral("src"));
        QDir(dir.path()).mkdir(QStringLiteral("src"));
        velorin::test::MakeJpeg(src + QStringLiteral("/a.jpg"), 400, 300);
        QCoreApplication::installTranslator(&english);
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&english);
        SetDialogs(nullptr);
    }

    QTemporaryDir dir;
    QString src;
    ScriptedDialogs dialogs;
    EnglishTexts english;
};

}  // namespace

TEST_F(Translation, ALoadedTranslationReachesEveryKindOfText)
{
    THlavni w(dir.filePath(QStringLiteral("Velorin.ini")));
    EXPECT_EQ(Child<QLabel>(w, "PopiskaSirka")->text(), QStringLiteral("Width"));
    EXPECT_EQ(Child<QGroupBox>(w, "GroupBox1")->title(), QStringLiteral("Size, quality and resampling"));
    EXPECT_EQ(Child<QPushButton>(w, "Tl_Start")->text(), QStringLiteral("Go"));
    EXPECT_EQ(Child<QAction>(w, "Akce_Resize")->text(), QStringLiteral("Shrink picture"));
    EXPECT_EQ(Child<QComboBox>(w, "MetodaVyhlazovani")->currentText(), QStringLiteral("Bicubic"));
    EXPECT_EQ(Child<QTreeWidget>(w, "VypisProcesu")->headerItem()->text(2), QStringLiteral("Event"));
    EXPECT_EQ(Child<QLabel>(w, "La_Sirka_cm")->text(), QStringLiteral("(22,57 cm)"));
    EXPECT_EQ(Child<QPushButton>(w, "Tl_Konec")->text(), QStringLiteral("Konec"));  // not in this translation

    w.ShowFolder(src);
    EXPECT_EQ(Child<QLabel>(w, "La_Rozmery")->text(), QStringLiteral("1 of 1: 400 by 300 pixels, 300 DPI, 1,33"));
    dialogs.answers = {QMessageBox::No};
    w.DeleteSelectedImage();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions.back().text.section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("Delete a.jpg?"));
    EXPECT_EQ(dialogs.questions.back().caption, QStringLiteral("Varování"));

    w.ShowFolder(dir.path());  // no photos: nothing selected
    w.Akce_ZkopirovatDoSchrankyExecute();
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("No file selected."));
    w.Tl_OProgramuClick();
    EXPECT_EQ(dialogs.messages.back().caption, QStringLiteral("About"));

    w.HistoryKind = QLatin1String(kHistorySource);
    TSeznam list(&w);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Recent source folders"));
    w.HistoryKind.clear();

    QCoreApplication::removeTranslator(&english);
    THlavni czech(dir.filePath(QStringLiteral("Velorin.ini")));
    EXPECT_EQ(Child<QLabel>(czech, "PopiskaSirka")->text(), QStringLiteral("Šířka"));
    EXPECT_EQ(Child<QPushButton>(czech, "Tl_Start")->text(), QStringLiteral("Start"));
}

namespace {

// Every text a widget and its children show: captions, titles, tool tips, list items and actions.
QStringList ShownTexts(QWidget& top)
{
    QStringList texts{top.windowTitle(), top.toolTip()};
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        texts << w->toolTip() << w->windowTitle();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
        if (auto* s = qobject_cast<QSpinBox*>(w)) texts << s->specialValueText();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        if (auto* t = qobject_cast<QTreeWidget*>(w))
            for (int i = 0; i < t->columnCount(); ++i) texts << t->headerItem()->text(i);
    }
    for (QAction* a : top.findChildren<QAction*>()) texts << a->text() << a->toolTip();
    texts.removeAll(QString());
    return texts;
}

QStringList WithCzechLetters(const QStringList& texts)
{
    static const QRegularExpression czech(QStringLiteral("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]"));
    QStringList found;
    for (const QString& t : texts)
        if (t.contains(czech)) found << t;
    return found;
}

class EnglishWindow : public Translation {
protected:
    void SetUp() override
    {
        Translation::SetUp();
        QCoreApplication::removeTranslator(&english);
        ASSERT_TRUE(InstallInterfaceLanguage(QStringLiteral("en")));
    }
    void TearDown() override
    {
        InstallInterfaceLanguage(QStringLiteral("cs"));
        Translation::TearDown();
    }
};

}  // namespace

// The installed English reaches every caption of the window and of its further options; the
// window's log speaks it too.
TEST_F(EnglishWindow, EveryCaptionIsEnglish)
{
    THlavni w(dir.filePath(QStringLiteral("Velorin.ini")));
    EXPECT_EQ(Child<QLabel>(w, "PopiskaSirka")->text(), QStringLiteral("Width"));
    EXPECT_EQ(Child<QPushButton>(w, "Tl_Konec")->text(), QStringLiteral("Quit"));
    EXPECT_EQ(Child<QComboBox>(w, "MetodaVyhlazovani")->currentText(), QStringLiteral("Bicubic"));
    EXPECT_EQ(WithCzechLetters(ShownTexts(w)), QStringList());

    TExtraOptionsDialog further(TExtraOptions{}, QStringLiteral("en"));
    EXPECT_EQ(Child<QComboBox>(further, "Volba_Jazyk")->currentText(), QStringLiteral("English"));
    QStringList furtherTexts = ShownTexts(further);
    furtherTexts.removeAll(LanguageName(QStringLiteral("cs")));  // each language is named in itself
    EXPECT_EQ(WithCzechLetters(furtherTexts), QStringList());

    // A test run's log.
    dialogs.folders = {src};
    Child<QPushButton>(w, "Dir1")->click();
    Child<QPushButton>(w, "Tl_Test")->click();
    ASSERT_TRUE(velorin::test::WaitForRun(w));
    QStringList log;
    for (const TLogLine& line : LogLines(Child<QTreeWidget>(w, "VypisProcesu"))) log << line.text;
    EXPECT_EQ(log.value(0), QStringLiteral("Test started"));
    EXPECT_TRUE(log.value(1).startsWith(QStringLiteral("File \"a.jpg\" is smaller than the given size, 400x300 pixels")))
        << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(WithCzechLetters(log), QStringList());
    EXPECT_EQ(Child<QPushButton>(w, "Tl_Test")->text(), QStringLiteral("Test"));

    dialogs.answers = {QMessageBox::No};
    w.DeleteSelectedImage();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions.back().caption, QStringLiteral("Warning"));
    EXPECT_EQ(dialogs.questions.back().text.section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("Do you really want to delete the image a.jpg?"));
}

// In English too every button's caption can be read whole, the further options' with the most of
// them on as well: the English words are longer than the Czech ones the window was laid out for.
TEST_F(EnglishWindow, EveryButtonsCaptionFits)
{
    THlavni w(dir.filePath(QStringLiteral("Velorin.ini")));
    auto* Tl_DalsiVolby = Child<QPushButton>(w, "Tl_DalsiVolby");
    TExtraOptions chosen;
    chosen.recursive = chosen.autoOrient = chosen.stripGps = chosen.stripCopies = chosen.keepDates = true;
    chosen.srgb = chosen.progressive = true;
    chosen.maxSizeKB = 300;
    chosen.chroma = cc444;
    dialogs.extraAnswer = chosen;
    Tl_DalsiVolby->click();
    EXPECT_EQ(Tl_DalsiVolby->text(), QStringLiteral("Options… (9)"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), room.width())
            << b->objectName().toStdString() << ": " << b->text().toStdString();
    }
    EXPECT_LT(Tl_DalsiVolby->geometry().right(), Child<QCheckBox>(w, "VolbaOdstranEXIF")->x());
    EXPECT_GT(Tl_DalsiVolby->x(), Child<QComboBox>(w, "MetodaVyhlazovani")->geometry().right());
}

// The English about box writes its labels as English does, the colon right after the word, like
// its "User:" line.
TEST_F(EnglishWindow, AboutBoxLabelsReadAsEnglish)
{
    const QStringList lines = AboutText(QStringLiteral("Velorin"), QStringLiteral("2010-12-20")).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Program name: Velorin"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Version: "))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Built: 2010-12-20"));
    EXPECT_EQ(lines.filter(QStringLiteral(" :")), QStringList());
}

// The language chosen in "Další volby…" is kept in the settings for the next start; cancelling
// keeps the one before.
TEST_F(Translation, TheWindowsLanguageIsKeptForTheNextStart)
{
    const QString ini = dir.filePath(QStringLiteral("Velorin.ini"));
    THlavni w(ini);
    dialogs.extraAnswer = TExtraOptions{};
    dialogs.languageAnswer = QStringLiteral("en");
    Child<QPushButton>(w, "Tl_DalsiVolby")->click();
    EXPECT_EQ(dialogs.shownLanguage, QString());
    EXPECT_EQ(TSettings(ini).ReadLanguage(), QStringLiteral("en"));
    dialogs.extraAnswer.reset();
    dialogs.languageAnswer = QStringLiteral("cs");
    Child<QPushButton>(w, "Tl_DalsiVolby")->click();
    EXPECT_EQ(dialogs.shownLanguage, QStringLiteral("en"));
    EXPECT_EQ(TSettings(ini).ReadLanguage(), QStringLiteral("en"));

    TExtraOptionsDialog further(TExtraOptions{}, QStringLiteral("en"));
    auto* language = Child<QComboBox>(further, "Volba_Jazyk");
    EXPECT_EQ(further.Language(), QStringLiteral("en"));
    EXPECT_EQ(language->itemText(0), QStringLiteral("podle systému"));
    language->setCurrentIndex(0);
    EXPECT_EQ(further.Language(), QString());
}
