// The format a photo is written in and its name, for every kind of source and --format value.
#include <gtest/gtest.h>

#include "batch/options/ExtraOptions.h"
#include "batch/photo/OutputFormat.h"
#include "imageio/FileFormatRegistry.h"

using namespace velorin;

namespace {

TEST(OutputFormat, EachSourceAndChoiceGivesItsFormat)
{
    const struct {
        int32_t source;
        int choice;
        int32_t output;
    } cases[] = {
        // Without --format: today's output, and the phones' and the web's formats as JPEG.
        {kTypeJpeg, ocAsSource, kTypeJpeg},  {kTypePng, ocAsSource, kTypePng},   {kTypeTiff, ocAsSource, kTypeTiff},
        {kTypeBmp, ocAsSource, kTypeBmp},    {kTypePnm, ocAsSource, kTypePnm},   {kTypeHeif, ocAsSource, kTypeJpeg},
        {kTypeAvif, ocAsSource, kTypeJpeg},  {kTypeWebp, ocAsSource, kTypeJpeg},
        // keep: each its own where it can be written.
        {kTypeWebp, ocKeep, kTypeWebp},      {kTypeAvif, ocKeep, kTypeAvif},     {kTypeHeif, ocKeep, kTypeJpeg},
        {kTypePng, ocKeep, kTypePng},        {kTypeJpeg, ocKeep, kTypeJpeg},
        // A chosen format for every source.
        {kTypeJpeg, ocWebp, kTypeWebp},      {kTypeHeif, ocAvif, kTypeAvif},     {kTypePng, ocJpeg, kTypeJpeg},
        {kTypeWebp, ocPng, kTypePng},        {kTypeHeif, ocWebp, kTypeWebp},
        // A source without a writer of ours.
        {2, ocAsSource, kTypeJpeg},          {2, ocKeep, kTypeJpeg},
    };
    for (const auto& c : cases) EXPECT_EQ(OutputTypeFor(c.source, c.choice), c.output) << c.source << " " << c.choice;
}

TEST(OutputFormat, TargetNamesTakeTheOutputsExtension)
{
    const struct {
        const char* name;
        int32_t output;
        const char* target;
    } cases[] = {
        {"IMG_0001.HEIC", kTypeJpeg, "IMG_0001.jpg"},  {"IMG_0001.heic", kTypeWebp, "IMG_0001.webp"},
        {"a.JPG", kTypeJpeg, "a.JPG"},                 {"a.jpeg", kTypeJpeg, "a.jpeg"},
        {"a.jpg", kTypeAvif, "a.avif"},                {"a.JPG", kTypePng, "a.png"},
        {"a.WebP", kTypeWebp, "a.WebP"},               {"a.hif", kTypeJpeg, "a.jpg"},
        {"sub/dir.x/IMG_1.HEIF", kTypeJpeg, "sub/dir.x/IMG_1.jpg"},
        {"dir.x/noext", kTypeJpeg, "dir.x/noext.jpg"}, {"a.b.heic", kTypeJpeg, "a.b.jpg"},
        {"a.tif", kTypeTiff, "a.tif"},                 {"a.webp", kTypeTiff, "a.tif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TargetFileName(QString::fromUtf8(c.name), c.output), QString::fromUtf8(c.target)) << c.name;
}

TEST(OutputFormat, TargetNamesOfSourcesByTheirNames)
{
    const struct {
        const char* name;
        int choice;
        const char* target;
    } cases[] = {
        {"IMG_0001.HEIC", ocAsSource, "IMG_0001.jpg"}, {"a.heic", ocKeep, "a.jpg"},    {"a.JPG", ocAsSource, "a.JPG"},
        {"a.webp", ocAsSource, "a.jpg"},               {"a.webp", ocKeep, "a.webp"},  {"a.png", ocAsSource, "a.png"},
        {"sub/a.jpg", ocAvif, "sub/a.avif"},           {"a.AVIF", ocWebp, "a.webp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TargetNameFor(QString::fromUtf8(c.name), c.choice), QString::fromUtf8(c.target)) << c.name;
    // a.heic and a.jpg give one target name: the run's rule for two files of one name applies.
    EXPECT_EQ(TargetNameFor(QStringLiteral("a.heic"), ocAsSource), TargetNameFor(QStringLiteral("a.jpg"), ocAsSource));
}

TEST(OutputFormat, TheFormatOptionsValuesAreTheChoices)
{
    const TExtraOption* format = nullptr;
    for (const TExtraOption& o : ExtraOptionTable())
        if (o.key == QLatin1String("format")) format = &o;
    ASSERT_NE(format, nullptr);
    const struct {
        const char* value;
        int choice;
    } cases[] = {{"", ocAsSource}, {"jpeg", ocJpeg}, {"webp", ocWebp}, {"avif", ocAvif}, {"png", ocPng}, {"keep", ocKeep}};
    for (const auto& c : cases) {
        TExtraOptions options;
        EXPECT_TRUE(SetExtraOption(*format, QString::fromUtf8(c.value), options).isEmpty()) << c.value;
        EXPECT_EQ(options.format, c.choice) << c.value;
    }
    TExtraOptions options;
    EXPECT_EQ(SetExtraOption(*format, QStringLiteral("gif"), options),
              QStringLiteral("hodnota gif u volby --format musí být jpeg|webp|avif|png|keep"));
}

// The default's label in the dialog names the formats the default writes as JPEG, and none that
// it keeps: WebP stays WebP only when chosen.
TEST(OutputFormat, TheDefaultsLabelNamesWhatBecomesJpeg)
{
    const TExtraOption* format = nullptr;
    for (const TExtraOption& o : ExtraOptionTable())
        if (o.key == QLatin1String("format")) format = &o;
    ASSERT_NE(format, nullptr);
    const QString label = format->choiceLabels.value(ocAsSource);
    const struct {
        int32_t source;
        const char* name;
    } cases[] = {{kTypeHeif, "HEIC"}, {kTypeAvif, "AVIF"}, {kTypeWebp, "WebP"}, {kTypePng, "PNG"}, {kTypeTiff, "TIFF"}};
    for (const auto& c : cases) {
        const bool asJpeg = OutputTypeFor(c.source, ocAsSource) == kTypeJpeg;
        EXPECT_EQ(label.contains(QLatin1String(c.name)), asJpeg) << c.name << ": " << label.toStdString();
    }
    EXPECT_TRUE(label.contains(QLatin1String("JPEG"))) << label.toStdString();
}

}  // namespace
