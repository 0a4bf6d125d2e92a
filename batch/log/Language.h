#pragma once
// The interface's language. The texts are written in Czech; any other language is a translation
// (translations/velorin_<code>.ts, compiled to velorin_<code>.qm) installed at start.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace velorin {

extern const char* const kSourceLanguage;  // "cs": the texts as written

// The languages the interface speaks, their codes as --lang and the settings write them; and
// each one's name in itself, as a list of languages shows it.
QStringList InterfaceLanguages();
QString LanguageName(const QString& language);

// The language the environment asks for: LANGUAGE's list when a locale is set, otherwise the
// locale of LC_ALL, LC_MESSAGES or LANG, the first that is set. Czech for Czech and for a locale
// that names no language (C, POSIX, none); English for any language without a translation.
QString LanguageFromEnvironment(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// `chosen` when it is one of the interface's languages (by --lang or the window's setting),
// otherwise the environment's.
QString ChooseLanguage(const QString& chosen);

// Where the compiled translations lie: share/velorin/translations beside an installed program's
// bin/, translations/ in a build tree.
QString TranslationsFolder(const QString& programDir);

// Installs the translation into the running application, replacing one installed before, and
// keeps the language for InterfaceLanguage(). Czech needs none; a language whose file is missing
// leaves the Czech texts and returns false.
bool InstallInterfaceLanguage(const QString& language);
// The language installed last; Czech before any.
QString InterfaceLanguage();

}  // namespace velorin
