// The Start and Test buttons: a run started on its own thread, pressed while it goes, and stopped
// when the window closes.
#include "app/window/Hlavni.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/AppMessages.h"
#include "app/dialogs/MessageBoxes.h"
#include "app/window/HlavniUi.h"
#include "app/window/RunThread.h"
#include "app/window/WindowHost.h"
#include "batch/log/BatchMessages.h"
#include "batch/options/RunOutputs.h"
#include "batch/photo/OutputFormat.h"
#include "batch/photo/OutputName.h"
#include "batch/run/BatchRun.h"
#include "batch/files/FileIdentity.h"
#include "batch/files/SourcePhotos.h"
#include "batch/run/TargetPath.h"

namespace velorin {

bool THlavni::RunGoing() const { return run_->Running(); }

// A run works on its own thread and leaves the window free. A press of a run's button while it
// goes reaches the engine within the run's next call to the window, as it would while the window
// let pending events run; it does nothing while the run is only ending (its progress hidden).
void THlavni::PressRunButton(void (*click)(IBatchHost&, int))
{
    if (!run_->Running()) {
        const int jobs = Jobs;
        run_->Start([click, jobs](IBatchHost& host) { click(host, jobs); });
    } else {
        run_->Press([this, click] {
            if (host_->ProgressVisible()) click(*host_, Jobs);
        });
    }
}

void THlavni::Tl_StartClick()
{
    if (!run_->Running()) {
        CommitSizes();
        if (!ConfirmOverwrite()) return;
    }
    PressRunButton(StartClick);
}

void THlavni::Tl_TestClick()
{
    if (!run_->Running()) CommitSizes();
    PressRunButton(TestClick);
}

bool THlavni::ConfirmOverwrite()
{
    const QString source = ui_->Ed_AdresarZdroj->text(), target = ui_->Ed_AdresarCil->text();
    // A press while a test run goes does nothing, and the engine answers missing folders itself.
    if (ui_->Tl_Test->text() == TBatchMessages::StopCaption() || !QFileInfo(source).isDir() || !QFileInfo(target).isDir())
        return true;
    const TRunOptions o = host_->RunOptions();
    QList<TOutputRecipe> outputs;
    // Skipped or renamed, nothing is replaced; wrong outputs the engine refuses itself.
    if (o.extra.existing != exOverwrite || !RunOutputs(o, outputs).isEmpty()) return true;
    // A photo whose target is another source photo is refused by the run and replaces nothing.
    QStringList paths;
    for (int i = 0; i < host_->FileCount(); ++i) paths << QDir(source).filePath(host_->FileName(i));
    const TSourcePhotos sources(paths);
    const QString folder = target.endsWith(QLatin1Char('/')) ? target : target + QLatin1Char('/');
    int count = 0;
    for (int i = 0; i < host_->FileCount(); ++i) {
        if (sources.ReplacedBy(i, TargetPathFor(folder, host_->FileName(i), o)) >= 0) continue;
        const QFileInfo listed(host_->FileName(i));
        for (const TOutputRecipe& output : outputs) {
            // A template names its targets only once each photo is read.
            if (!output.nameTemplate.isEmpty()) continue;
            // An output without a format of its own is written in the run's: a HEIC photo as .jpg,
            // beside the original rather than over it.
            QString name = OutputRelativePath(output, o, listed.fileName(), TNameFacts{});
            if (output.format.isEmpty()) name = TargetNameFor(name, o.extra.format);
            if (QFileInfo(QDir(target).filePath(listed.dir().filePath(name))).isFile()) ++count;
        }
    }
    if (count == 0) return true;
    const QString question = SameFile(source, target)
                                 ? TMainWindowTexts::OverwriteQuestion(QDir::toNativeSeparators(source), count)
                                 : TMainWindowTexts::ReplaceQuestion(QDir::toNativeSeparators(target), count);
    return AskBox(TMainWindowTexts::OverwriteCaption(), question, YesNoWarning) == AskYes;
}

// Stops the run as soon as it goes (hiding its progress, without a line); asked again at the
// run's next call to the window while the run is still starting.
void THlavni::StopForClosing()
{
    run_->Press([this] {
        if (host_->ProgressVisible()) host_->SetProgressVisible(false);
        else StopForClosing();
    });
}

void THlavni::Akce_ZpracovatVybraneExecute()
{
    const QStringList names = SelectedNames();
    if (names.isEmpty() || run_->Running() || !ui_->Tl_Start->isEnabled()) return;
    host_->RunOnly(names);
    Tl_StartClick();
    if (!run_->Running()) host_->RunWholeList();  // not started: asked No before overwriting
}

void THlavni::RunEnded()
{
    host_->LogSummary();
    host_->RunWholeList();
    if (host_->WindowClosing()) QTimer::singleShot(0, this, &QWidget::close);
}

}  // namespace velorin
