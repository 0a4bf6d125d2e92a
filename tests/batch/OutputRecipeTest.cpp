/*
 * Follows output recipes from text to the list a run works with. ParseOutputRecipe reads one
 * recipe and returns an error line, empty on success; SameTarget looks for two recipes that would
 * write the same files. RunOutputs joins both with the run's options: it fills in what a recipe
 * leaves open and refuses contradictory options and clashing outputs. What a recipe does not say
 * has to stay recognisable after parsing, or the run's values could not be told from the recipe's
 * own.
 */
#include <gtest/gtest.h>

#include "batch/options/OutputRecipe.h"
#include "batch/options/RunOutputs.h"

#include <vector>

using namespace velorin;

namespace {

// For recipes that must be accepted. A refusal is reported with the parser's message, and the test
// goes on with the recipe as it is.
TOutputRecipe Parsed(const char* text)
{
    TOutputRecipe recipe;
    const QString error = ParseOutputRecipe(QString::fromUtf8(text), recipe);
    EXPECT_TRUE(error.isEmpty()) << text << ": " << error.toStdString();
    return recipe;
}

}  // namespace

TEST(OutputRecipe, TheExamplesOfTheHelp)
{
    TOutputRecipe web = Parsed("long-edge=2048,name={name}");
    // ownSize tells a recipe with a size from one that leaves the size to the run.
    EXPECT_TRUE(web.ownSize);
    EXPECT_EQ(skLongEdge, web.size.kind);
    EXPECT_EQ(2048, web.size.edge);
    EXPECT_EQ(QStringLiteral("{name}"), web.nameTemplate);
    EXPECT_EQ(QString(), web.format);

    // Blanks around an item are dropped and the format is put in lower case, so the template ends
    // in _square without the space.
    TOutputRecipe feed = Parsed("fill=1080x1080, name={name}_square ,format=PNG");
    EXPECT_EQ(skFill, feed.size.kind);
    EXPECT_EQ(1080, feed.size.width);
    EXPECT_EQ(1080, feed.size.height);
    EXPECT_EQ(QStringLiteral("{name}_square"), feed.nameTemplate);
    EXPECT_EQ(QStringLiteral("png"), feed.format);

    TOutputRecipe thumbs = Parsed("long-edge=320,dir=thumbs");
    EXPECT_EQ(320, thumbs.size.edge);
    EXPECT_EQ(QStringLiteral("thumbs"), thumbs.dir);
    // -1 means that the recipe says nothing. It must differ from 0, which is a choice of its own:
    // sharpen=0 turns off a sharpening that the run asks for.
    EXPECT_EQ(-1, thumbs.sharpen);
    EXPECT_EQ(-1, thumbs.maxSizeKB);
}

TEST(OutputRecipe, EveryItem)
{
    // Every item in one recipe, in mixed order. The short colour #fa0 doubles each digit to
    // FFAA00, and enlarge needs no value.
    TOutputRecipe s = Parsed("pad=1200x800,colour=#fa0,enlarge,sharpen=0,quality=90,max-size=300,dpi=300,dir=a/b");
    EXPECT_EQ(skPad, s.size.kind);
    EXPECT_EQ(0xFFAA00u, s.size.padColour);
    EXPECT_TRUE(s.size.enlarge);
    EXPECT_EQ(0, s.sharpen);
    EXPECT_EQ(90, s.quality);
    EXPECT_EQ(300, s.maxSizeKB);
    EXPECT_EQ(300, s.dpi);
    EXPECT_EQ(QStringLiteral("a/b"), s.dir);

    // The size is stored in pixels: 2.5 * 1000000 = 2500000.
    EXPECT_EQ(INT64_C(2500000), Parsed("megapixels=2,5").size.pixels);  // the comma ends no item here
    EXPECT_EQ(33, Parsed("percent=33").size.percent);
    EXPECT_EQ(skShortEdge, Parsed("short-edge=1080").size.kind);
    const TOutputRecipe crop = Parsed("crop");  // the run's box
    EXPECT_EQ(skCrop, crop.size.kind);
    // A width of 0 stands for a box not given in the recipe; RunOutputs puts the run's sides in
    // its place.
    EXPECT_EQ(0, crop.size.width);
    // The multiplication sign is accepted between the sides as well as the letter x.
    EXPECT_EQ(skBox, Parsed("box=800×600").size.kind);
    // No size: the run's, in another format.
    const TOutputRecipe same = Parsed("format=bmp,name={name}_kopie");
    EXPECT_FALSE(same.ownSize);
    // Without a value, sharpen means on.
    EXPECT_EQ(1, Parsed("sharpen").sharpen);
}

// An error line quotes the whole recipe and then names the item at fault, so that the user can
// find it among several outputs.
TEST(OutputRecipe, EachBadRecipeGetsItsOwnLine)
{
    // The texts are compared whole, so a change of wording has to be made here too. In fill=0x10
    // the x separates the sides 0 and 10, and the 0 is below the range; it is not read as a
    // hexadecimal number. Nothing between two commas counts as an item with an empty name. A box
    // must have its sides written out, while crop, fill and pad may do without.
    struct Case { const char* recipe; const char* error; } cases[] = {
        {"size=100", "výstup \"size=100\": neznámá položka \"size\""},
        {"long-edge", "výstup \"long-edge\": položka \"long-edge\" potřebuje hodnotu"},
        {"long-edge=0", "výstup \"long-edge=0\": hodnota 0 u položky long-edge musí být celé číslo od 1 do 65535"},
        {"long-edge=2048,fill=10x10", "výstup \"long-edge=2048,fill=10x10\": velikost je zadána dvakrát (long-edge a fill)"},
        {"fill=1080", "výstup \"fill=1080\": hodnota 1080 u položky fill musí být ŠÍŘKAxVÝŠKA, strany od 1 do 65535"},
        {"fill=0x10", "výstup \"fill=0x10\": hodnota 0x10 u položky fill musí být ŠÍŘKAxVÝŠKA, strany od 1 do 65535"},
        {"box", "výstup \"box\": položka \"box\" potřebuje hodnotu"},
        {"megapixels=lots", "výstup \"megapixels=lots\": hodnota lots u volby --megapixels musí být číslo od 0,001 do 1000"},
        {"pad,colour=pink", "výstup \"pad,colour=pink\": barva \"pink\" musí být #rrggbb, #rgb, white, black nebo gray"},
        {"format=heic", "výstup \"format=heic\": formát \"heic\" nelze zapsat"},
        {"dir=../up", "výstup \"dir=../up\": podsložka \"../up\" musí ležet v cílovém adresáři"},
        {"dir=/abs", "výstup \"dir=/abs\": podsložka \"/abs\" musí ležet v cílovém adresáři"},
        {"name=../{name}", "výstup \"name=../{name}\": šablona jména \"../{name}\" by zapisovala mimo cílový adresář"},
        {"name=all", "výstup \"name=all\": šablona jména \"all\" by dala všem fotografiím stejné jméno (chybí {name} nebo {n})"},
        {"quality=5", "výstup \"quality=5\": hodnota 5 u položky quality musí být celé číslo od 10 do 100"},
        {"sharpen=yes", "výstup \"sharpen=yes\": hodnota yes u položky sharpen musí být celé číslo od 0 do 1"},
        {"quality=80,quality=90", "výstup \"quality=80,quality=90\": položka \"quality\" je zadána dvakrát"},
        {"long-edge=100,,", "výstup \"long-edge=100,,\": neznámá položka \"\""},
    };
    for (auto c : cases) {
        TOutputRecipe recipe;
        // A value that no row contains. In quality=80,quality=90 the fault shows only at the
        // second item, so a parser writing straight into the recipe would leave 80 behind.
        recipe.quality = 55;
        EXPECT_EQ(QString::fromUtf8(c.error), ParseOutputRecipe(QString::fromUtf8(c.recipe), recipe)) << c.recipe;
        EXPECT_EQ(55, recipe.quality) << c.recipe << ": a refused recipe changes nothing";
    }
}

// Checks the parsers of single values directly, at the ends of their ranges and with the spellings
// they take.
TEST(OutputRecipe, ValuesOfTheirOwn)
{
    // Both the point and the comma separate decimals. The smallest value, 0,001, is 1000 pixels
    // and the largest, 1000, is 1000000000.
    struct Mp { const char* text; int64_t pixels; } mps[] = {{"2", 2000000}, {"0.5", 500000}, {"12,3", 12300000},
                                                           {"0,001", 1000}, {"1000", 1000000000}};
    for (auto m : mps) {
        int64_t pixels = 0;
        EXPECT_TRUE(ParseMegapixels(QString::fromUtf8(m.text), pixels)) << m.text;
        EXPECT_EQ(m.pixels, pixels) << m.text;
    }
    // Just below the range, just above it, a sign, a unit and no text at all: none of them is read
    // in part.
    for (const char* bad : {"0", "0,0001", "1000,001", "-1", "2 MP", ""}) {
        int64_t pixels = 0;
        EXPECT_FALSE(ParseMegapixels(QString::fromUtf8(bad), pixels)) << bad;
    }
    struct Colour { const char* text; uint32_t rgb; } colours[] = {
        {"white", 0xFFFFFF}, {"Black", 0}, {"grey", 0x808080}, {"#102030", 0x102030}, {"#ABC", 0xAABBCC}};
    for (auto c : colours) {
        // Starts at 1 because black is 0: with 0 here, a parser that accepted the name but set
        // nothing would pass.
        uint32_t rgb = 1;
        EXPECT_TRUE(ParseColour(QString::fromUtf8(c.text), rgb)) << c.text;
        EXPECT_EQ(c.rgb, rgb) << c.text;
    }
    // Five digits, digits without the #, letters that are not hexadecimal, and a name outside the
    // few known ones.
    for (const char* bad : {"#12345", "102030", "#ggg", "red"}) {
        uint32_t rgb = 0;
        EXPECT_FALSE(ParseColour(QString::fromUtf8(bad), rgb)) << bad;
    }
}

// Two outputs collide when folder, name template and format agree. The size plays no part, since
// it does not make another file.
TEST(OutputRecipe, TwoOutputsOfOneTargetAreFound)
{
    const QList<TOutputRecipe> distinct = {Parsed("long-edge=2048,name={name}"), Parsed("fill=1080x1080,name={name}_square"),
                                         Parsed("long-edge=320,dir=thumbs")};
    int first = -1, second = -1;
    EXPECT_FALSE(SameTarget(distinct, first, second));
    // The first and the last differ only in size, so they clash; the one between them goes to its
    // own folder. The positions found count from 0, while the user's message counts outputs from
    // 1.
    const QList<TOutputRecipe> clash = {Parsed("long-edge=2048"), Parsed("long-edge=320,dir=thumbs"), Parsed("percent=50")};
    ASSERT_TRUE(SameTarget(clash, first, second));
    EXPECT_EQ(0, first);
    EXPECT_EQ(2, second);
    // Another format is another file.
    EXPECT_FALSE(SameTarget({Parsed("long-edge=2048"), Parsed("long-edge=2048,format=png")}, first, second));
    // Two spellings of one format are one file.
    EXPECT_TRUE(SameTarget({Parsed("long-edge=2048,format=jpg"), Parsed("long-edge=320,format=JPEG")}, first, second));
}

// With no recipes a run still has one output, made from its own options. The same run and list are
// then used again with more options set, each call building on the state left by the one before.
TEST(RunOutputs, OneOutputOfTheRunsOwnOptions)
{
    TRunOptions run;
    QList<TOutputRecipe> outputs;
    // The defaults come out as settled values: what a recipe would leave at -1 is 0 here.
    ASSERT_EQ(QString(), RunOutputs(run, outputs));
    ASSERT_EQ(1, outputs.size());
    EXPECT_EQ(skBox, outputs[0].size.kind);
    EXPECT_EQ(640, outputs[0].size.width);
    EXPECT_EQ(480, outputs[0].size.height);
    EXPECT_EQ(75, outputs[0].quality);
    EXPECT_EQ(0, outputs[0].maxSizeKB);
    EXPECT_EQ(0, outputs[0].sharpen);
    EXPECT_EQ(0, outputs[0].dpi);
    EXPECT_EQ(QString(), outputs[0].nameTemplate);

    run.crop = true;
    run.dpi72 = true;
    // The list is filled anew on each call. If the call only appended, the first entry would still
    // be the skBox from before.
    ASSERT_EQ(QString(), RunOutputs(run, outputs));
    EXPECT_EQ(skCrop, outputs[0].size.kind);
    EXPECT_EQ(72, outputs[0].dpi);
    run.extra.dpi = 300;  // --dpi before the 72 DPI option
    ASSERT_EQ(QString(), RunOutputs(run, outputs));
    EXPECT_EQ(300, outputs[0].dpi);
    // Has to be off before the pad is set, since crop is a size choice too and two of them in one
    // run are refused.
    run.crop = false;

    // The pad option carries the canvas colour; #000 gives 0.
    run.extra.pad = QStringLiteral("#000");
    run.extra.enlarge = true;
    ASSERT_EQ(QString(), RunOutputs(run, outputs));
    EXPECT_EQ(skPad, outputs[0].size.kind);
    EXPECT_EQ(0u, outputs[0].size.padColour);
    EXPECT_TRUE(outputs[0].size.enlarge);
}

// Each field is taken from the recipe if it is given there, else from the run. The outputs keep
// the order in which the recipes were given.
TEST(RunOutputs, RecipesTakeWhatTheyLeaveFromTheRun)
{
    TRunOptions run;
    run.quality = 88;
    run.targetWidth = 1000;
    run.targetHeight = 800;
    run.extra.longEdge = 2048;
    run.extra.sharpen = true;
    run.extra.nameTemplate = QStringLiteral("web_{name}");
    // The three share no target: the first differs by its format, the second by its name and the
    // third by its folder. Otherwise RunOutputs would refuse them.
    run.extra.outputs = {QStringLiteral("format=png"), QStringLiteral("fill,name={name}_sq,sharpen=0"),
                         QStringLiteral("long-edge=320,dir=thumbs,quality=60")};
    QList<TOutputRecipe> outputs;
    ASSERT_EQ(QString(), RunOutputs(run, outputs));
    ASSERT_EQ(3, outputs.size());
    EXPECT_EQ(skLongEdge, outputs[0].size.kind);  // the run's size
    EXPECT_EQ(2048, outputs[0].size.edge);
    EXPECT_EQ(QStringLiteral("web_{name}"), outputs[0].nameTemplate);
    EXPECT_EQ(1, outputs[0].sharpen);
    // The run is sized by its long edge, but this recipe brings a kind of its own without sides,
    // so only the box is borrowed: 1000 x 800.
    EXPECT_EQ(skFill, outputs[1].size.kind);
    EXPECT_EQ(1000, outputs[1].size.width);  // the run's box
    EXPECT_EQ(800, outputs[1].size.height);
    // An explicit 0 outweighs the run's sharpening.
    EXPECT_EQ(0, outputs[1].sharpen);
    EXPECT_EQ(88, outputs[1].quality);
    EXPECT_EQ(60, outputs[2].quality);
    EXPECT_EQ(QStringLiteral("web_{name}"), outputs[2].nameTemplate);
}

// Contradictions are found from the options alone, before a photo is touched. An empty error marks
// a combination that has to be accepted.
TEST(RunOutputs, RefusedBeforeTheRun)
{
    struct Case { const char* what; TRunOptions run; const char* error; };
    // The rows are filled in by index, because their options are set field by field. Adding a row
    // means raising this count first; writing past it is undefined.
    std::vector<Case> cases(7);
    cases[0] = {"two sizes", {}, "volby --long-edge a --percent nelze použít zároveň"};
    cases[0].run.extra.longEdge = 100;
    cases[0].run.extra.percent = 50;
    cases[1] = {"crop and fill", {}, "volby --crop a --fill nelze použít zároveň"};
    cases[1].run.crop = true;
    cases[1].run.extra.fill = true;
    cases[2] = {"one target", {}, "výstupy 1 a 2 by zapsaly stejné soubory (stejná složka, šablona jména i formát)"};
    // Two sizes of one name and format: the second output would overwrite the first.
    cases[2].run.extra.outputs = {QStringLiteral("long-edge=2048"), QStringLiteral("long-edge=1024")};
    cases[3] = {"bad recipe", {}, "výstup \"long-edge=x\": hodnota x u položky long-edge musí být celé číslo od 1 do 65535"};
    cases[3].run.extra.outputs = {QStringLiteral("long-edge=x")};
    // With --format webp an output without a format of its own is a WebP one too.
    cases[4] = {"one target in the run's format", {}, "výstupy 1 a 2 by zapsaly stejné soubory (stejná složka, šablona jména i formát)"};
    cases[4].run.extra.format = ocWebp;
    cases[4].run.extra.outputs = {QStringLiteral("long-edge=2048"), QStringLiteral("long-edge=1024,format=webp")};
    cases[5] = {"another format than the run's", {}, ""};
    // The second output takes the run's WebP, so the three are AVIF, WebP and JPEG and no two
    // share a file.
    cases[5].run.extra.format = ocWebp;
    cases[5].run.extra.outputs = {QStringLiteral("long-edge=2048,format=avif"), QStringLiteral("long-edge=1024"),
                                  QStringLiteral("long-edge=512,format=jpg")};
    // Where the format is left to the photos, JPEG and phones' photos are written as .jpg.
    cases[6] = {"JPEG as the photos' own", {}, "výstupy 1 a 2 by zapsaly stejné soubory (stejná složka, šablona jména i formát)"};
    cases[6].run.extra.outputs = {QStringLiteral("long-edge=2048"), QStringLiteral("long-edge=1024,format=jpg")};
    for (const Case& c : cases) {
        QList<TOutputRecipe> outputs;
        EXPECT_EQ(QString::fromUtf8(c.error), RunOutputs(c.run, outputs)) << c.what;
    }
}
