#include "app/VelorinApplication.h"

#include <QIcon>
#include <QLibraryInfo>

#include <exception>

#include "app/AppMessages.h"
#include "app/VelorinStyle.h"
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/MessageBoxes.h"
#include "batch/log/Language.h"

namespace velorin {

namespace {
QString lastError;

void ShowError(const QString& text)
{
    lastError = text;
    Dialogs().Message(QApplication::activeWindow(), QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text);
}
}  // namespace

TVelorinApplication::TVelorinApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // No display name: the platform would append it to every window's and box's title.
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    // The installed desktop entry and icon are named by the application id; desktops match the
    // window to its menu entry by it.
    setDesktopFileName(QString::fromLatin1(kApplicationId));
    setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kApplicationId)));
    setStyle(new TVelorinStyle);
    LoadQtTranslations(QLocale::system());
}

bool TVelorinApplication::LoadQtTranslations(const QLocale& locale)
{
    removeTranslator(&qtTexts_);
    if (!qtTexts_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installTranslator(&qtTexts_);
    return true;
}

void TVelorinApplication::LoadLanguage(const QString& chosen)
{
    const QString language = ChooseLanguage(chosen);
    InstallInterfaceLanguage(language);
    if (language == chosen) LoadQtTranslations(QLocale(language));
}

bool TVelorinApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(TProgramTexts::UnknownError());
    }
    return false;
}

QString TVelorinApplication::LastError() { return lastError; }

}  // namespace velorin
