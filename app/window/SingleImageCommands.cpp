#include "app/window/SingleImageCommands.h"

#include "batch/log/BatchMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <memory>

#include "app/AppMessages.h"
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/MessageBoxes.h"
#include "app/widgets/ImageView.h"
#include "app/window/Hlavni.h"
#include "app/window/HlavniUi.h"
#include "app/window/WindowHost.h"
#include "batch/files/FileIdentity.h"
#include "batch/files/FileNameBytes.h"
#include "batch/photo/FileJob.h"
#include "batch/photo/OutputFormat.h"
#include "batch/photo/PhotoRun.h"
#include "batch/photo/PhotoSteps.h"
#include "batch/files/SourceFiles.h"
#include "batch/photo/WorkImage.h"
#include "imageio/BuiltInCodecs.h"
#include "imageio/FileFormatRegistry.h"

namespace velorin {

namespace {
QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }
}  // namespace

TSingleImageCommands::TSingleImageCommands(THlavni& window, THlavniUi& ui, TWindowHost& host)
    : window_(window), ui_(ui), host_(host)
{
}

void TSingleImageCommands::Resize()
{
    const QString sel = window_.ListFileName();
    if (sel.isEmpty()) {
        InfoBox(TSingleImageTexts::NoFileSelected());
        return;
    }
    const QString listed = ui_.FLBox1->currentItem()->text();
    const QFileInfo selInfo(sel);
    const QString name = selInfo.fileName();
    // Offered under the name a run would write it under: a HEIC photo, which cannot be written
    // again as HEIC, as .jpg; a JPEG under its own name.
    const QString offered = TargetNameFor(name, host_.RunOptions().extra.format);
    const QString target = Dialogs().SaveFileName(
        &window_, TSingleImageTexts::ResizeTitle(), selInfo.absolutePath(), offered, TSingleImageTexts::ResizeFilter(),
        QFileInfo(offered).suffix(), true);
    if (target.isEmpty()) return;
    host_.SetBusyCursor(true);
    struct Restore {
        TWindowHost& host;
        ~Restore() { host.SetBusyCursor(false); }
    } restore{host_};
    auto work = std::make_unique<TWorkImage>();
    if (!IsRegularFilePath(sel) || !IsReadableFile(PathBytes(sel))) {
        const QString text = TSingleImageTexts::NotFoundOrUnfit(sel);
        host_.LogEvent(text, Error);
        InfoBox(text + QLatin1Char('.'));
        return;
    }
    work->IO().JpegCmykThroughProfile = host_.RunOptions().extra.srgb;  // as a run loads it
    work->IO().LoadFile(PathBytes(sel));
    TFileJob job;
    job.name = name;
    job.sourcePath = PathBytes(sel);
    job.targetPath = PathBytes(target);
    job.options = host_.RunOptions();
    job.options.stripExif = job.options.stripIptc = false;  // the metadata read are written again
    job.options.extra.stripGps = false;
    job.filter = FilterFromMethodIndex(job.options.methodIndex);
    const TResizeOutcome outcome = ResizeLoadedImage(*work, job, SameFile(target, sel));
    // Each outcome goes to the log and, with a full stop or in its own words, to a box.
    QString line, box;
    LogSeverity severity = Info;
    switch (outcome.result) {
    case rrUnchanged: line = TSingleImageTexts::Unchanged(name); break;
    case rrCopied:
    case rrCopiedStripped: line = TSingleImageTexts::Copied(name); break;
    case rrCopyFailed:
    case rrCopyUnsafe:
        line = TSingleImageTexts::CopyFailed(name);
        severity = Error;
        break;
    case rrSaved:
        line = TSingleImageTexts::Resized(name, outcome.size.w, outcome.size.h) + SizeLimitNote(job, outcome);
        box = TSingleImageTexts::ResizedBox(sel, outcome.size.w, outcome.size.h);
        break;
    case rrSaveFailed:
        line = TSingleImageTexts::ResizeFailed(sel);
        severity = Error;
        break;
    }
    host_.LogEvent(line, severity);
    if (outcome.result == rrSaved) {
        if (const QString exif = TSingleImageTexts::ExifNotAsBuilt(name, work->IO().IOParams().ExifSaveOutcome); !exif.isEmpty())
            host_.LogEvent(exif, Warning);
        for (const QString& loss : TBatchMessages::FileExifLosses(name, work->IO().IOParams().ExifSaveLosses))
            host_.LogEvent(loss, Warning);
    }
    const QString warning = SizeLimitWarning(job, outcome);
    if (!warning.isEmpty()) host_.LogEvent(warning, Warning);
    InfoBox(box.isEmpty() ? line + QLatin1Char('.') : box);
    const bool written = outcome.result == rrCopied || outcome.result == rrSaved;
    if (written && SameFile(FolderOf(target), FolderOf(sel))) {
        // Listed beside the selected photo, in its subfolder when the list is a tree.
        window_.RereadList(SubfolderOf(listed) + QFileInfo(target).fileName());
        window_.FLBox1Click();
    }
}

// The selected photo in a work image of its own; none, after saying so, when nothing is selected.
std::unique_ptr<TWorkImage> TSingleImageCommands::LoadSelected()
{
    if (ui_.FLBox1->currentRow() < 0) {
        InfoBox(TSingleImageTexts::NoFileSelected());
        return nullptr;
    }
    auto work = std::make_unique<TWorkImage>();
    work->IO().LoadFile(PathBytes(QDir(window_.ListFolder()).filePath(ui_.FLBox1->currentItem()->text())));
    return work;
}

void TSingleImageCommands::SaveAs()
{
    const std::unique_ptr<TWorkImage> work = LoadSelected();
    if (!work) return;
    const QFileInfo selected(window_.ListFileName());
    // A photo of a format no writer here takes (HEIC) is offered under the name it would be written as.
    const QString suggested =
        TargetFileName(selected.fileName(), OutputTypeFor(work->IO().IOParams().LastFileType, ocAsSource));
    const QString path = Dialogs().SaveImageFileName(
        &window_, TSingleImageTexts::SaveAsTitle(), selected.absolutePath(), suggested,
        TSingleImageTexts::SaveAsFilters(), TImageView::ToQImage(work->Buffer()));
    if (path.isEmpty()) return;
    const QString name = ui_.FLBox1->currentItem()->text();
    FitAlphaTo(work->Buffer(), TypeCodeOfName(path.toStdString()));
    work->IO().SaveFile(path.toStdString());
    if (work->IO().Aborted()) host_.LogEvent(TSingleImageTexts::SaveAsFailed(name, path), Error);
    else host_.LogEvent(TSingleImageTexts::SavedAs(name, path), Info);
}

void TSingleImageCommands::CopyToClipboard()
{
    const std::unique_ptr<TWorkImage> work = LoadSelected();
    if (!work) return;
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(TImageView::ToQImage(work->Buffer()));
}

void TSingleImageCommands::Delete()
{
    const QString sel = window_.ListFileName();
    if (sel.isEmpty()) {
        InfoBox(TSingleImageTexts::NoFileSelected());
        return;
    }
    const QString name = QFileInfo(sel).fileName();
    // Into the desktop's trash where there is one, from where it can be taken back.
    const bool trash = Dialogs().HasTrash();
    const QString question = TSingleImageTexts::DeleteQuestion(name) + QStringLiteral("\r\n") +
                             (trash ? TSingleImageTexts::GoesToTrash() : TSingleImageTexts::GoesForGood());
    if (AskBox(TSingleImageTexts::DeleteCaption(), question, YesNoWarning) != AskYes) return;
    if (!(trash ? Dialogs().MoveToTrash(sel) : QFile::remove(sel))) {
        InfoBoxCaption(TSingleImageTexts::DeleteFailedCaption(), TSingleImageTexts::DeleteFailed(name));
        return;
    }
    int i = ui_.FLBox1->currentRow();
    {
        const QSignalBlocker block(ui_.FLBox1);
        delete ui_.FLBox1->takeItem(i);
        if (i > ui_.FLBox1->count() - 1) i = ui_.FLBox1->count() - 1;
        if (ui_.FLBox1->count() > 0) ui_.FLBox1->setCurrentRow(i);
        else ui_.FLBox1->setCurrentRow(-1);
    }
    window_.FLBox1Click();
    host_.LogEvent(trash ? TSingleImageTexts::MovedToTrash(sel) : TSingleImageTexts::Deleted(sel), Info);
}

}  // namespace velorin
