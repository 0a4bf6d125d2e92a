// Which language the interface speaks: the environment's, Czech where it names none, English for
// a language without a translation; --lang and the window's setting before all of it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <QProcessEnvironment>

#include "batch/log/BatchMessages.h"
#include "batch/log/Language.h"

using namespace velorin;

namespace {

struct EnvironmentCase {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
};

QProcessEnvironment Environment(const EnvironmentCase& c)
{
    QProcessEnvironment env;
    const std::pair<const char*, const char*> values[] = {
        {"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
    for (const auto& [name, value] : values)
        if (value) env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return env;
}

}  // namespace

TEST(Language, FollowsTheEnvironmentInTheUsualOrder)
{
    const EnvironmentCase cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "cs"},             // nothing set: the C locale
        {nullptr, "C.UTF-8", nullptr, "en_US.UTF-8", "cs"},      // LC_ALL before LANG; C names no language
        {nullptr, "POSIX", nullptr, nullptr, "cs"},
        {nullptr, nullptr, nullptr, "cs_CZ.UTF-8", "cs"},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "en"},         // no German translation
        {nullptr, nullptr, "cs_CZ.UTF-8", "en_US.UTF-8", "cs"},  // LC_MESSAGES before LANG
        {nullptr, "en_US.UTF-8", "cs_CZ.UTF-8", nullptr, "en"},  // LC_ALL before LC_MESSAGES
        {nullptr, "", nullptr, "sk_SK.UTF-8", "en"},             // an empty variable counts as unset
        {"en", nullptr, nullptr, "cs_CZ.UTF-8", "en"},            // LANGUAGE first
        {"de:cs", nullptr, nullptr, "de_DE.UTF-8", "cs"},         // its first language that has texts
        {"de:fr", nullptr, nullptr, "cs_CZ.UTF-8", "en"},         // none of them has: English
        {"en", "C", nullptr, nullptr, "cs"},                      // LANGUAGE does not count in the C locale
        {"cs_CZ@euro", nullptr, nullptr, "en_US", "cs"},
        {"", nullptr, nullptr, "en_US", "en"},
    };
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "LANGUAGE=" << (c.language ? c.language : "-") << " LC_ALL="
                                        << (c.lcAll ? c.lcAll : "-") << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "-")
                                        << " LANG=" << (c.lang ? c.lang : "-"));
        EXPECT_EQ(LanguageFromEnvironment(Environment(c)), QString::fromLatin1(c.expected));
    }
}

TEST(Language, AChosenLanguageOverridesTheEnvironment)
{
    EXPECT_EQ(ChooseLanguage(QStringLiteral("en")), QStringLiteral("en"));
    EXPECT_EQ(ChooseLanguage(QStringLiteral("cs")), QStringLiteral("cs"));
    // Anything else leaves the choice to the environment.
    EXPECT_EQ(ChooseLanguage(QStringLiteral("xx")), LanguageFromEnvironment());
    EXPECT_EQ(ChooseLanguage(QString()), LanguageFromEnvironment());
    EXPECT_EQ(LanguageName(QStringLiteral("cs")), QStringLiteral("čeština"));
    EXPECT_EQ(LanguageName(QStringLiteral("en")), QStringLiteral("English"));
}

TEST(Language, TheTranslationsLieBesideTheProgramInstalledOrBuilt)
{
    EXPECT_EQ(TranslationsFolder(QStringLiteral("/nowhere/bin")), QStringLiteral("/nowhere/translations"));
    QTemporaryDir prefix;
    QDir(prefix.path()).mkpath(QStringLiteral("share/velorin/translations"));
    EXPECT_EQ(TranslationsFolder(prefix.filePath(QStringLiteral("bin"))), prefix.filePath(QStringLiteral("share/velorin/translations")));
}
TEST(Language, InstallingEnglishReplacesTheTextsAndCzechBringsThemBack)
{
    int argc = 1;
    char name[] = "batch_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    ASSERT_TRUE(InstallInterfaceLanguage(QStringLiteral("en")));
    EXPECT_EQ(InterfaceLanguage(), QStringLiteral("en"));
    EXPECT_EQ(TBatchMessages::FileCopied(QStringLiteral("a.jpg")), QStringLiteral("File \"a.jpg\" was copied without resizing"));
    EXPECT_EQ(TBatchMessages::LogTitle(), QStringLiteral("Process log"));

    EXPECT_TRUE(InstallInterfaceLanguage(QStringLiteral("cs")));
    EXPECT_EQ(InterfaceLanguage(), QStringLiteral("cs"));
    EXPECT_EQ(TBatchMessages::FileCopied(QStringLiteral("a.jpg")), QStringLiteral("Soubor \"a.jpg\" byl zkopírován bez změny rozměrů"));

    // A language whose file is not there keeps the Czech texts.
    EXPECT_FALSE(InstallInterfaceLanguage(QStringLiteral("xx")));
    EXPECT_EQ(InterfaceLanguage(), QStringLiteral("cs"));
    EXPECT_EQ(TBatchMessages::LogTitle(), QStringLiteral("Výpis procesu"));
}
