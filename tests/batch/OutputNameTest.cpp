/*
 * Checks how an output file gets its name: the date that a name may carry, and the path built from
 * a recipe, the run's options and the source's name. Recipes go through the real parser, and the
 * facts about the photo are fixed, so each expected path depends only on the row.
 */
#include <gtest/gtest.h>

#include "batch/photo/OutputName.h"

using namespace velorin;

namespace {

// Uses EXPECT, since gtest's ASSERT macros cannot return from a function that has a value to
// return.
TOutputRecipe Recipe(const char* text)
{
    TOutputRecipe recipe;
    EXPECT_EQ(QString(), ParseOutputRecipe(QString::fromUtf8(text), recipe)) << text;
    return recipe;
}

// The facts are the same for every call, so {folder} gives Léto, {w}x{h} gives 2048x1536 and {n:4}
// pads the number 12 to 0012.
QString PathOf(const char* recipe, const TRunOptions& run, const char* source = "IMG_7.JPG")
{
    const TOutputRecipe output = Recipe(recipe);
    const QString name = QString::fromUtf8(source);
    return OutputRelativePath(output, run, name,
                              OutputNameFacts(name, QStringLiteral("Léto"), output, {2048, 1536}, 12, QStringLiteral("2026-07-01")));
}

}  // namespace

// The first usable date wins, in the order of the arguments. Blank fields and all zeros count as
// no date, and with no valid file time either the result is empty.
TEST(OutputName, DateFromTheExifElseTheFile)
{
    const QDateTime changed(QDate(2025, 3, 9), QTime(23, 59));
    EXPECT_EQ(QStringLiteral("2024-05-01"), NameDate("2024:05:01 12:00:00", "2025:01:01 00:00:00", changed));
    EXPECT_EQ(QStringLiteral("2025-01-01"), NameDate("", "2025:01:01 00:00:00", changed));
    EXPECT_EQ(QStringLiteral("2025-03-09"), NameDate("    :  :     :  :  ", "0000:00:00 00:00:00", changed));
    EXPECT_EQ(QString(), NameDate("", "", QDateTime()));
}

// The window's prefix applies only where the recipe has no name template. The prefix text is not
// set here, so N_ is the default of TRunOptions.
TEST(OutputName, TemplatesWindowNamingFormatsAndFolders)
{
    TRunOptions run;
    struct Case { const char* recipe; bool prefix; const char* path; } cases[] = {
        {"long-edge=2048", false, "IMG_7.JPG"},
        {"long-edge=2048", true, "N_IMG_7.JPG"},  // the window's prefix
        {"long-edge=2048,format=png", true, "N_IMG_7.png"},
        {"long-edge=2048,format=jpg", false, "IMG_7.JPG"},  // its own extension, as written
        {"long-edge=2048,name={name}_{w}x{h}", true, "IMG_7_2048x1536.JPG"},
        {"fill=1080x1080,name={name}_square,format=png", false, "IMG_7_square.png"},
        {"long-edge=320,dir=thumbs", false, "thumbs/IMG_7.JPG"},
        {"long-edge=320,dir=a/b,name={folder}_{date}_{n:4}", false, "a/b/Léto_2026-07-01_0012.JPG"},
    };
    for (auto c : cases) {
        run.usePrefix = c.prefix;
        EXPECT_EQ(QString::fromUtf8(c.path), PathOf(c.recipe, run)) << c.recipe;
    }
    run.usePrefix = false;
    // A name without an extension has nothing to replace, so the format's own is appended.
    EXPECT_EQ(QStringLiteral("noext.png"), PathOf("box=10x10,format=png", run, "noext"));
}
