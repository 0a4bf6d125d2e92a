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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        TExtraOptions o;
        const QString error = SetExtraOption(Row(c.key), QString::fromUtf8(c.value), o);
        EXPECT_EQ(error.isEmpty(), c.accepted) << error.toStdString();
        if (c.accepted) EXPECT_EQ(ExtraOptionValue(Row(c.key), o), QString::fromUtf8(c.stored));
        else EXPECT_TRUE(error.contains(QStringLiteral("--") + Row(c.key).key));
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
    settings.WriteExtraOptions(o);
    EXPECT_EQ(settings.ReadExtraOptions(), o);
    EXPECT_EQ(settings.ReadMethod(), 3);
    // A hand-edited file: a bad value keeps that option's default, the others stand.
    TIniFile(path).WriteString(QString::fromLatin1(kExtraSection), QStringLiteral("max-size"), QStringLiteral("lots"));
    TExtraOptions expected = o;
    expected.maxSizeKB = 0;
    EXPECT_EQ(settings.ReadExtraOptions(), expected);
}
