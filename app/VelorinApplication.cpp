#include "app/VelorinApplication.h"

#include <QIcon>

#include <exception>

#include "app/Dialogs.h"
#include "app/Nastroje.h"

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
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    // The installed desktop entry and icon are named by the application id; desktops match the
    // window to its menu entry by it.
    setDesktopFileName(QString::fromLatin1(kApplicationId));
    setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kApplicationId)));
}

bool TVelorinApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("Neznámá chyba"));
    }
    return false;
}

QString TVelorinApplication::LastError() { return lastError; }

}  // namespace velorin
