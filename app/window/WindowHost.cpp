#include "app/window/WindowHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <utility>

#include "app/dialogs/MessageBoxes.h"
#include "app/widgets/LogView.h"
#include "app/widgets/UpDown.h"
#include "app/window/HlavniUi.h"
#include "batch/files/FileNameBytes.h"
#include "batch/log/BatchMessages.h"
#include "batch/log/ProcessLog.h"
#include "batch/run/TargetPath.h"

namespace velorin {

TWindowHost::TWindowHost(THlavniUi& ui, std::function<void(const QString&)> showFolder)
    : ui_(ui), showFolder_(std::move(showFolder))
{
}

QString TWindowHost::SourceFolder() { return ui_.Ed_AdresarZdroj->text(); }
void TWindowHost::SetSourceFolder(const QString& folder) { ui_.Ed_AdresarZdroj->setText(folder); }
QString TWindowHost::DestinationFolder() { return ui_.Ed_AdresarCil->text(); }
void TWindowHost::SetDestinationFolder(const QString& folder) { ui_.Ed_AdresarCil->setText(folder); }
int TWindowHost::FileCount() { return only_ ? static_cast<int>(only_->size()) : ui_.FLBox1->count(); }
QStringList TWindowHost::UnlistedFolders() { return ui_.UnlistedFolders; }

QString TWindowHost::FileName(int index)
{
    if (only_) return only_->value(index);
    const QListWidgetItem* item = ui_.FLBox1->item(index);
    return item ? item->text() : QString();
}

TRunOptions TWindowHost::RunOptions()
{
    TRunOptions o;
    o.targetWidth = ui_.Sirka->Position();
    o.targetHeight = ui_.Vyska->Position();
    o.quality = ui_.Kvalita->Position();
    o.methodIndex = ui_.MetodaVyhlazovani->currentIndex();
    o.methodText = ui_.MetodaVyhlazovani->currentText();
    o.crop = ui_.VolbaOriznout->isChecked();
    o.dpi72 = ui_.VolbaRozliseni72->isChecked();
    o.stripExif = ui_.VolbaOdstranEXIF->isChecked();
    o.stripIptc = ui_.VolbaOdstranIPTC->isChecked();
    o.usePrefix = ui_.RadioButton2->isChecked();
    o.prefix = ui_.Predpona->text();
    o.extra = ui_.Extra;
    return o;
}

void TWindowHost::LogEvent(const QString& text, LogSeverity severity)
{
    AddLine(text, severity, LogTimeText());
    QCoreApplication::processEvents();
}

void TWindowHost::AddLine(const QString& text, LogSeverity severity, const QString& time)
{
    AddLogLine(ui_.VypisProcesu, {severity, time, ShownText(text)});
}

void TWindowHost::ClearLog() { ClearLogLines(ui_.VypisProcesu); }

void TWindowHost::ProcessEvents() { QCoreApplication::processEvents(); }

bool TWindowHost::ProgressVisible() { return !ui_.ProgressBar1->isHidden(); }

void TWindowHost::SetProgressVisible(bool visible)
{
    if (visible && ui_.ProgressBar1->isHidden()) {
        const bool test = ui_.Tl_Test->text() == TBatchMessages::StopCaption();
        progress_.Begin(test, FileCount());
        if (!test) lastDestination_ = DestinationFolder();
        ShowProgress();
    }
    ui_.ProgressBar1->setHidden(!visible);
}

void TWindowHost::SetProgressPosition(int percent) { ui_.ProgressBar1->setValue(percent); }

void TWindowHost::FileStarted(int index, int count)
{
    if (progress_.Going()) progress_.Started(index, count, SourcePath(index));
}

void TWindowHost::FileFinished(int done, int count, TFileOutcome outcome)
{
    if (!progress_.Going()) return;
    const int index = progress_.NextToFinish();
    const QString target = index < 0 ? QString() : TargetPathFor(DestinationFolder(), FileName(index), RunOptions());
    progress_.Finished(done, count, outcome, target);
    ShowProgress();
}

void TWindowHost::ShowProgress()
{
    ui_.ProgressBar1->setFormat(progress_.ProgressText());
    ui_.ProgressBar1->setTextVisible(true);
}

void TWindowHost::LogSummary()
{
    if (progress_.Going()) AddLine(progress_.End(), Info, LogTimeText());
}
QString TWindowHost::StartCaption() { return ui_.Tl_Start->text(); }
void TWindowHost::SetStartCaption(const QString& caption) { ui_.Tl_Start->setText(caption); }
void TWindowHost::DisableStart() { DisableRunButton(ui_.Tl_Start); }
QString TWindowHost::TestCaption() { return ui_.Tl_Test->text(); }
void TWindowHost::SetTestCaption(const QString& caption) { ui_.Tl_Test->setText(caption); }
void TWindowHost::DisableTest() { DisableRunButton(ui_.Tl_Test); }

// The focus a run's button had goes to Start where it can be pressed, else to the file list;
// never on along the tab order to "Konec", where the next Space would quit the program.
void TWindowHost::DisableRunButton(QPushButton* button)
{
    if (button->window()->focusWidget() == button) {
        QWidget* next = button != ui_.Tl_Start && ui_.Tl_Start->isEnabled() ? static_cast<QWidget*>(ui_.Tl_Start) : ui_.FLBox1;
        next->setFocus();
    }
    button->setEnabled(false);
}
void TWindowHost::ShowNewSourceFolder() { showFolder_(ui_.Ed_AdresarZdroj->text()); }

void TWindowHost::InfoBox(const QString& text) { velorin::InfoBox(text); }

bool TWindowHost::AskYesNo(const QString& text)
{
    LogSummary();
    if (windowClosing_) return false;
    return AskBox(QString(), text, YesNoQuestion) == AskYes;
}

void TWindowHost::SetBusyCursor(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);  // working, and the window still answers
        ++busy_;
    } else if (busy_ > 0) {
        QApplication::restoreOverrideCursor();
        --busy_;
    }
}

}  // namespace velorin
