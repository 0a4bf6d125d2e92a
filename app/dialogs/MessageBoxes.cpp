#include "app/dialogs/MessageBoxes.h"

#include <QApplication>
#include <QStringList>

#include "app/dialogs/Dialogs.h"
#include "batch/SystemInfo.h"

namespace velorin {

const char* const kApplicationTitle = "Velorin";

namespace {
QString Caption(const QString& caption) { return caption.isEmpty() ? QString::fromUtf8(kApplicationTitle) : caption; }
QWidget* Owner() { return QApplication::activeWindow(); }
}  // namespace

void InfoBox(const QString& text) { InfoBoxCaption(QString(), text); }

void InfoBoxCaption(const QString& caption, const QString& text)
{
    Dialogs().Message(Owner(), QMessageBox::Information, Caption(caption), text);
}

int AskBox(const QString& caption, const QString& text, int kind)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    QMessageBox::Icon icon = QMessageBox::Question;
    switch (kind) {
    case YesNoQuestion: break;
    case YesNoWarning: icon = QMessageBox::Warning; break;
    case YesNoCancelQuestion: buttons |= QMessageBox::Cancel; break;
    case YesNoCancelWarning: buttons |= QMessageBox::Cancel; icon = QMessageBox::Warning; break;
    default: return AskNone;
    }
    switch (Dialogs().Question(Owner(), icon, Caption(caption), text, buttons)) {
    case QMessageBox::Yes: return AskYes;
    case QMessageBox::Cancel: return AskCancel;
    default: return AskNo;
    }
}

bool ShellOpen(const QString& document, const QString&) { return Dialogs().OpenDocument(document); }

QString AboutText(const QString& programName, const QString& buildDate)
{
    const QStringList lines = {
        QStringLiteral("Název programu : ") + programName,
        QStringLiteral("Verze programu :  ") + ProgramVersionText(),
        QStringLiteral("Sestavení :  ") + buildDate,
        QString(),
        QStringLiteral("Hromadné zmenšování fotografií JPEG"),
        QStringLiteral("se zachováním EXIF, IPTC, XMP a ICC."),
        QString(),
        QStringLiteral("Knihovny: libjpeg-turbo, lcms2, zlib, Qt"),
        QStringLiteral("Tiskový profil CMYK: Coated FOGRA39"),
        QStringLiteral("(z volně šiřitelných charakterizačních dat)"),
        QString(),
        QStringLiteral("Uživatel: ") + CurrentUserName(),
        QString(),
        QStringLiteral("_______________________________       "),
    };
    return lines.join(QStringLiteral("\r\n"));
}

void ShowAbout(const QString& programName, const QString& buildDate)
{
    InfoBoxCaption(QStringLiteral("O programu"), AboutText(programName, buildDate));
}

}  // namespace velorin
