#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "batch/options/ExtraOptions.h"
#include "batch/options/IniFile.h"
#include "batch/options/Settings.h"

using namespace velorin;

namespace {

const TExtraOption& Row(const char* key)
{
    for (const TExtraOption& o : ExtraOptionTable())
        if (o.key == QLatin1String(key)) return o;
    throw std::logic_error(key);
}

}  // namespace

TEST(ExtraOptions, ValuesAreTakenOrRefusedByTheirKind)
{
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
        const char* stored;  // ExtraOptionValue afterwards, when accepted
    };
    const Case cases[] = {
        {"auto-orient", "", true, "1"},     {"auto-orient", "0", true, "0"},   {"auto-orient", "ano", false, ""},
        {"max-size", "500", true, "500"},   {"max-size", "0", true, "0"},      {"max-size", "9", false, ""},
        {"max-size", "1000001", false, ""}, {"max-size", "5x", false, ""},     {"chroma", "444", true, "444"},
        {"chroma", "420", true, "420"},     {"chroma", "", true, ""},          {"chroma", "422", false, ""},
        {"long-edge", "2048", true, "2048"}, {"long-edge", "0", true, "0"},    {"percent", "1001", false, ""},
        {"megapixels", "0,5", true, "0,5"}, {"megapixels", "", true, ""},      {"megapixels", "many", false, ""},
        {"pad", " #FFF ", true, "#FFF"},    {"pad", "pink", false, ""},        {"name", "{name}_{w}", true, "{name}_{w}"},
        {"name", "a/{name}", false, ""},    {"existing", "overwrite", true, ""}, {"existing", "skip", true, "skip"},
        {"existing", "keep", false, ""},
        {"output", "long-edge=2048;fill=10x10,name={name}_sq", true, "long-edge=2048;fill=10x10,name={name}_sq"},
        {"output", " ; percent=50 ;", true, "percent=50"}, {"output", "percent=50;box", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        TExtraOptions o;
        const QString error = SetExtraOption(Row(c.key), QString::fromUtf8(c.value), o);
        EXPECT_EQ(error.isEmpty(), c.accepted) << error.toStdString();
        if (c.accepted) EXPECT_EQ(ExtraOptionValue(Row(c.key), o), QString::fromUtf8(c.stored));
        else if (!Row(c.key).IsList() && !Row(c.key).IsText()) EXPECT_TRUE(error.contains(QStringLiteral("--") + Row(c.key).key));
        else EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ExtraOptions, OpeningLinesNameOnlyWhatDiffersFromTheDefault)
{
    EXPECT_TRUE(ExtraOpeningLines(TExtraOptions{}).isEmpty());
    TExtraOptions o;
    o.stripGps = true;
    o.maxSizeKB = 500;
    o.chroma = cc444;
    EXPECT_EQ(ExtraOpeningLines(o), (QStringList{QStringLiteral("Vybraná volba Odstranit polohu (GPS)"),
                                                 QStringLiteral("Největší velikost souboru (kB) - 500"),
                                                 QStringLiteral("Rozlišení barev - plné (4:4:4)")}));
    TExtraOptions sizes;
    sizes.megapixels = QStringLiteral("2");
    sizes.existing = exSkip;
    sizes.outputs = {QStringLiteral("long-edge=2048"), QStringLiteral("long-edge=320,dir=nahledy")};
    EXPECT_EQ(ExtraOpeningLines(sizes), (QStringList{QStringLiteral("Nejvýše megapixelů - 2"),
                                                     QStringLiteral("Existující cíl - přeskočit"),
                                                     QStringLiteral("Výstup - long-edge=2048"),
                                                     QStringLiteral("Výstup - long-edge=320,dir=nahledy")}));
}

TEST(ExtraOptions, SettingsKeepThemInTheirOwnSectionAndIgnoreBadValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velorin.ini"));
    const TSettings settings(path, QString());
    EXPECT_EQ(settings.ReadExtraOptions(), TExtraOptions{});
    settings.WriteMethod(3);
    TExtraOptions o;
    o.recursive = o.keepDates = true;
    o.maxSizeKB = 250;
    o.chroma = cc420;
    o.pad = QStringLiteral("#102030");
    o.nameTemplate = QStringLiteral("{date}_{name}");
    o.existing = exRename;
    o.outputs = {QStringLiteral("fill=1080x1080,name={name}_sq"), QStringLiteral("long-edge=320,dir=nahledy")};
    settings.WriteExtraOptions(o);
    EXPECT_EQ(settings.ReadExtraOptions(), o);
    EXPECT_EQ(settings.ReadMethod(), 3);
    // A hand-edited file: a bad value keeps that option's default, the others stand.
    TIniFile(path).WriteString(QString::fromLatin1(kExtraSection), QStringLiteral("max-size"), QStringLiteral("lots"));
    TExtraOptions expected = o;
    expected.maxSizeKB = 0;
    EXPECT_EQ(settings.ReadExtraOptions(), expected);
}
