#include "app/dialogs/Dialogs.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QUrl>

#include "app/AppMessages.h"
#include "app/dialogs/ExtraOptionsDialog.h"

namespace velorin {

namespace {

class TQtDialogs : public IDialogs {
public:
    void Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) override
    {
        QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }
    QMessageBox::StandardButton Question(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                         const QString& text, QMessageBox::StandardButtons buttons) override
    {
        QMessageBox box(icon, caption, text, buttons, parent);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
    QString ChooseFolder(QWidget* parent, const QString& caption, const QString& start) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
    }
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& fileName,
                         const QString& filter, const QString& defaultSuffix, bool confirmOverwrite) override
    {
        QFileDialog dialog(parent, caption, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.selectFile(fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().first();
    }
    QString SaveImageFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& fileName,
                              const QString& filter, const QImage& preview) override
    {
        QFileDialog dialog(parent, caption, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);  // so the preview can stand beside the list
        dialog.selectFile(fileName);
        auto* shown = new QLabel(&dialog);
        shown->setFrameShape(QFrame::StyledPanel);
        shown->setAlignment(Qt::AlignCenter);
        shown->setMinimumSize(200, 160);
        shown->setPixmap(QPixmap::fromImage(preview.scaled(200, 160, Qt::KeepAspectRatio, Qt::FastTransformation)));
        auto* shadow = new QGraphicsDropShadowEffect(shown);
        shadow->setBlurRadius(8);
        shadow->setOffset(3, 3);
        shown->setGraphicsEffect(shadow);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(shown, 0, grid->columnCount(), grid->rowCount(), 1);
        dialog.setSizeGripEnabled(true);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        // A name typed without an extension takes the one of the chosen format.
        QString path = dialog.selectedFiles().first();
        if (QFileInfo(path).suffix().isEmpty()) {
            QString pattern = dialog.selectedNameFilter().section(QLatin1Char('*'), 1, 1).section(QLatin1Char(' '), 0, 0);
            path += pattern.remove(QLatin1Char(')'));
        }
        return path;
    }
    bool PrintSetup(QWidget* parent, QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    bool OpenDocument(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
    bool ExtraOptions(QWidget* parent, TExtraOptions& options, QString& language) override
    {
        TExtraOptionsDialog dialog(options, language, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        options = dialog.Options();
        language = dialog.Language();
        return true;
    }
    QString PresetName(QWidget* parent, const QStringList& existing) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(TPresetTexts::SaveTitle());
        dialog.setLabelText(TPresetTexts::NameLabel());
        dialog.setComboBoxItems(existing);
        dialog.setComboBoxEditable(true);
        dialog.setTextValue(QString());
        if (dialog.exec() != QDialog::Accepted) return {};
        return dialog.textValue();
    }
    // The freedesktop trash in the user's data folder: a desktop session offers it, and a trash
    // already in use is one too. Elsewhere (no desktop) nothing would ever empty it.
    bool HasTrash() override
    {
        if (!qEnvironmentVariableIsEmpty("XDG_CURRENT_DESKTOP")) return true;
        return QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash")).isDir();
    }
    bool MoveToTrash(const QString& path) override { return QFile::moveToTrash(path); }
};

TQtDialogs qtDialogs;
IDialogs* current = &qtDialogs;

}  // namespace

IDialogs& Dialogs() { return *current; }
void SetDialogs(IDialogs* dialogs) { current = dialogs ? dialogs : &qtDialogs; }

}  // namespace velorin
