/*
 * Chooses the interface's language and loads its translation. A known code passes straight through
 * ChooseLanguage, anything else falls back on the environment, and InstallInterfaceLanguage then
 * swaps the application's translator. The owned translator and its language code are shared state
 * that changes together there. The application object must exist before installing, since the
 * search for translations starts from its folder.
 */
#include "batch/log/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

#include <memory>

namespace velorin {

const char* const kSourceLanguage = "cs";

namespace {

// Null while the Czech texts are in use, which need no translator.
std::unique_ptr<QTranslator> installed;
QString installedLanguage = QString::fromLatin1(kSourceLanguage);

// "cs_CZ.UTF-8", "en@quot" and "pt_BR" name their language by the letters before any of _.@
QString LanguageOf(const QString& locale)
{
    qsizetype end = 0;
    while (end < locale.size() && locale[end] != QLatin1Char('_') && locale[end] != QLatin1Char('.') &&
           locale[end] != QLatin1Char('@'))
        ++end;
    return locale.left(end).toLower();
}

bool NamesNoLanguage(const QString& locale)
{
    const QString language = LanguageOf(locale);
    return language.isEmpty() || language == QLatin1String("c") || language == QLatin1String("posix");
}

}  // namespace

// A new language: a line here and translations/velorin_<code>.ts.
const struct {
    const char* code;
    const char* name;
} kLanguages[] = {
    {"cs", "čeština"},
    {"en", "English"},
};

QStringList InterfaceLanguages()
{
    QStringList codes;
    for (const auto& language : kLanguages) codes << QString::fromLatin1(language.code);
    return codes;
}

QString LanguageName(const QString& language)
{
    // The names are UTF-8 since they may hold letters such as "č"; an unknown code comes back as
    // its own name.
    for (const auto& known : kLanguages)
        if (language == QLatin1String(known.code)) return QString::fromUtf8(known.name);
    return language;
}

QString LanguageFromEnvironment(const QProcessEnvironment& environment)
{
    QString locale;
    // A variable set to an empty string counts as unset, and the search goes on.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment.value(QString::fromLatin1(name));
        if (!locale.isEmpty()) break;
    }
    // As gettext does: LANGUAGE counts only when the locale is not C.
    if (NamesNoLanguage(locale)) return QString::fromLatin1(kSourceLanguage);
    QStringList wanted = environment.value(QStringLiteral("LANGUAGE")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (wanted.isEmpty()) wanted << locale;
    const QStringList known = InterfaceLanguages();
    // The first usable entry wins: "de:en_GB" gives en, while "de:C:en" stops at C and gives
    // Czech.
    for (const QString& entry : wanted) {
        if (NamesNoLanguage(entry)) return QString::fromLatin1(kSourceLanguage);
        if (known.contains(LanguageOf(entry))) return LanguageOf(entry);
    }
    return QStringLiteral("en");
}

QString ChooseLanguage(const QString& chosen)
{
    return InterfaceLanguages().contains(chosen) ? chosen : LanguageFromEnvironment();
}

QString TranslationsFolder(const QString& programDir)
{
    // For a program in /usr/bin this is /usr/share/velorin/translations.
    const QString shared = QDir::cleanPath(programDir + QStringLiteral("/../share/velorin/translations"));
    if (QFileInfo(shared).isDir()) return shared;
    return QDir::cleanPath(programDir + QStringLiteral("/../translations"));
}

bool InstallInterfaceLanguage(const QString& language)
{
    // The application holds only a bare pointer, so the translator is removed before it is
    // destroyed.
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    // Set before loading, so that a failed load leaves the reported language matching the Czech
    // texts shown.
    installedLanguage = QString::fromLatin1(kSourceLanguage);
    if (language == QLatin1String(kSourceLanguage)) return true;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = TranslationsFolder(QCoreApplication::applicationDirPath());
    if (!translator->load(QStringLiteral("velorin_") + language, folder)) return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    installedLanguage = language;
    return true;
}

QString InterfaceLanguage() { return installedLanguage; }

}  // namespace velorin
