/*
 * Tests how a target file name is made from a template. CheckNameTemplate judges the template text
 * alone, before any file is known; ExpandNameTemplate then fills in the facts of one file and can
 * still end with no name. FreeName finds a numbered variant of a name. The expansion tests share
 * one sample photo and change single facts of it.
 */
#include <gtest/gtest.h>

#include "batch/files/NameTemplate.h"

using namespace velorin;

namespace {

// Returned by value, so each test can alter its own copy. The extension is held without its dot,
// and the one-digit number lets padding show.
TNameFacts Facts()
{
    TNameFacts f;
    f.name = QStringLiteral("IMG_0042");
    f.ext = QStringLiteral("JPG");
    f.width = 2048;
    f.height = 1365;
    f.number = 7;
    f.date = QStringLiteral("2026-12-24");
    f.folder = QStringLiteral("Vánoce");
    return f;
}

}  // namespace

TEST(NameTemplate, ExpandsEveryField)
{
    // The extension is added after the template's own text, so "{name}.{ext}" ends in .JPG.JPG.
    // The digit in {n:3} is a width: 7 becomes 007, while {n:1} leaves it as 7.
    struct Case { const char* nameTemplate; const char* expected; } cases[] = {
        {"{name}", "IMG_0042.JPG"},
        {"N_{name}", "N_IMG_0042.JPG"},  // the prefix of the window's naming
        {"{name}_square", "IMG_0042_square.JPG"},
        {"{name}_{w}x{h}", "IMG_0042_2048x1365.JPG"},
        {"{folder}-{n}", "Vánoce-7.JPG"},
        {"{folder}-{n:3}", "Vánoce-007.JPG"},
        {"{n:1}", "7.JPG"},
        {"{date} {name}", "2026-12-24 IMG_0042.JPG"},
        {"{name}.{ext}", "IMG_0042.JPG.JPG"},
    };
    for (auto c : cases) {
        const QString t = QString::fromUtf8(c.nameTemplate);
        EXPECT_EQ(ntOk, CheckNameTemplate(t).fault) << c.nameTemplate;
        EXPECT_EQ(QString::fromUtf8(c.expected), ExpandNameTemplate(t, Facts())) << c.nameTemplate;
    }
    TNameFacts noExt = Facts();
    // Without an extension no dot may be left at the end.
    noExt.ext.clear();
    EXPECT_EQ(QStringLiteral("IMG_0042"), ExpandNameTemplate(QStringLiteral("{name}"), noExt));
}

TEST(NameTemplate, RefusesTemplatesThatGiveNoOwnNameInTheTarget)
{
    // The field is reported, braces included, only when it is unknown; a width of 0 counts as
    // unknown too. Date and size do not tell files apart, since many photos can share them, so
    // "{date}_{w}x{h}" is refused like the fixed text "photo".
    struct Case { const char* nameTemplate; TNameTemplateFault fault; const char* field; } cases[] = {
        {"", ntEmpty, ""},
        {"{nazev}", ntUnknownField, "{nazev}"},
        {"{n:0}", ntUnknownField, "{n:0}"},
        {"{n:x}", ntUnknownField, "{n:x}"},
        {"{name", ntUnclosedBrace, ""},
        {"name}", ntUnclosedBrace, ""},
        {"{na{me}}", ntUnclosedBrace, ""},
        {"../{name}", ntLeavesFolder, ""},
        {"sub/{name}", ntLeavesFolder, ""},
        {"sub\\{name}", ntLeavesFolder, ""},
        {"..", ntLeavesFolder, ""},
        {"photo", ntSameForAll, ""},
        {"{date}_{w}x{h}", ntSameForAll, ""},
    };
    for (auto c : cases) {
        const TNameTemplateCheck check = CheckNameTemplate(QString::fromUtf8(c.nameTemplate));
        EXPECT_EQ(c.fault, check.fault) << c.nameTemplate;
        EXPECT_EQ(QString::fromUtf8(c.field), check.field) << c.nameTemplate;
    }
}

TEST(NameTemplate, AnExpansionThatIsNoPlainNameGivesNone)
{
    TNameFacts f = Facts();
    f.name.clear();
    f.ext.clear();
    EXPECT_EQ(QString(), ExpandNameTemplate(QStringLiteral("{name}"), f));
    f.name = QStringLiteral("..");
    EXPECT_EQ(QString(), ExpandNameTemplate(QStringLiteral("{name}"), f));
    f.name = QStringLiteral("a");
    // The template holds no slash and would pass the check; the slash comes in with the folder's
    // value and only the expansion can catch it.
    f.folder = QStringLiteral("x/y");
    EXPECT_EQ(QString(), ExpandNameTemplate(QStringLiteral("{folder}{name}"), f));
}

TEST(NameTemplate, NameAndExtensionSplitAtTheLastDot)
{
    // A dot at the very start begins no extension, so .profile is all name.
    struct Case { const char* file; const char* name; const char* ext; } cases[] = {
        {"IMG_1.JPG", "IMG_1", "JPG"}, {"a.b.png", "a.b", "png"}, {"noext", "noext", ""}, {".profile", ".profile", ""}};
    for (auto c : cases) {
        EXPECT_EQ(QString::fromUtf8(c.name), NameWithoutExtension(QString::fromUtf8(c.file))) << c.file;
        EXPECT_EQ(QString::fromUtf8(c.ext), ExtensionOf(QString::fromUtf8(c.file))) << c.file;
    }
}

TEST(NameTemplate, FreeNamesCountFromTwoBeforeTheExtension)
{
    QStringList existing = {QStringLiteral("IMG_1 (2).JPG"), QStringLiteral("IMG_1 (3).JPG")};
    const auto taken = [&](const QString& name) { return existing.contains(name); };
    EXPECT_EQ(QStringLiteral("IMG_1 (4).JPG"), FreeName(QStringLiteral("IMG_1.JPG"), taken));
    // This name is not in the list and still gets a number: FreeName never tries the name as
    // given, so it is for names already known to be taken.
    EXPECT_EQ(QStringLiteral("a.b (2).png"), FreeName(QStringLiteral("a.b.png"), taken));
    EXPECT_EQ(QStringLiteral("noext (2)"), FreeName(QStringLiteral("noext"), taken));
    // The search must end even when every name is taken, and then gives an empty name.
    EXPECT_EQ(QString(), FreeName(QStringLiteral("x.jpg"), [](const QString&) { return true; }));
}
