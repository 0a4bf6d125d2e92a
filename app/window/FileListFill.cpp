// The source folder however it comes (its dialog, a drop, the program's arguments), the
// destination, and the list of photos the window shows, with the preview of the selected one.
#include "app/window/Hlavni.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <algorithm>

#include "app/AppMessages.h"
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/MessageBoxes.h"
#include "app/widgets/ImageView.h"
#include "app/window/HlavniUi.h"
#include "app/window/WindowHost.h"
#include "batch/photo/AspectRatio.h"
#include "batch/files/FileIdentity.h"
#include "batch/files/FileNameBytes.h"
#include "batch/options/Settings.h"
#include "batch/files/SourceFiles.h"
#include "imageio/ImageProbe.h"
#include "imaging/ImageTurn.h"

namespace velorin {

namespace {

// The folder a drag brings: the first local folder or file of it, a file standing for its folder.
QString DraggedFolder(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir()) return info.absoluteFilePath();
        if (info.isFile()) return info.absolutePath();
    }
    return {};
}

// A folder dialog opens at the folder of its field, or at the other field's.
QString DialogStart(const QString& own, const QString& other) { return own.isEmpty() ? other : own; }

}  // namespace

void THlavni::Dir1Click()
{
    const QString f = Dialogs().ChooseFolder(this, TMainWindowTexts::ChooseFolder(),
                                             DialogStart(ui_->Ed_AdresarZdroj->text(), ui_->Ed_AdresarCil->text()));
    if (!f.isEmpty()) ChooseSourceFolder(f);
}

void THlavni::ChooseSourceFolder(const QString& f, const QStringList& selection)
{
    ui_->Ed_AdresarZdroj->setText(f);
    if (ui_->Ed_AdresarCil->text().isEmpty()) ui_->Ed_AdresarCil->setText(f);
    TSettings(settingsPath_).RememberFolder(f, QLatin1String(kHistorySource));
    host_->ClearLog();
    ShowFolder(f, selection);
}

void THlavni::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFolder(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void THlavni::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DraggedFolder(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void THlavni::dropEvent(QDropEvent* event)
{
    const QString folder = DraggedFolder(event->mimeData());
    if (folder.isEmpty()) return;
    event->acceptProposedAction();
    ChooseSourceFolder(folder);
}

void THlavni::Dir2Click()
{
    const QString f = Dialogs().ChooseFolder(this, TMainWindowTexts::ChooseFolder(),
                                             DialogStart(ui_->Ed_AdresarCil->text(), ui_->Ed_AdresarZdroj->text()));
    if (f.isEmpty()) return;
    ChooseDestinationFolder(f);
    TSettings(settingsPath_).RememberFolder(f, QLatin1String(kHistoryDestination));
}

void THlavni::ChooseDestinationFolder(const QString& folder)
{
    ui_->Ed_AdresarCil->setText(folder);
    if (ListsTree()) RelistKeepingSelected();
}

void THlavni::OpenSourcePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        InfoBox(TMainWindowTexts::PathMissing(path));
        return;
    }
    ChooseSourceFolder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    if (info.isDir()) return;
    for (int i = 1; i < ui_->FLBox1->count(); ++i) {  // the first one is already shown
        if (ui_->FLBox1->item(i)->text() != info.fileName()) continue;
        {
            const QSignalBlocker block(ui_->FLBox1);
            ui_->FLBox1->setCurrentRow(i);
        }
        FLBox1Click();
        break;
    }
}

void THlavni::OpenSourcePaths(const QStringList& paths, bool selection)
{
    const auto first = std::find_if(paths.begin(), paths.end(), [](const QString& p) { return QFileInfo::exists(p); });
    if (first == paths.end()) return;
    const QFileInfo info(*first);
    if (info.isDir() || (paths.size() == 1 && !selection)) {
        OpenSourcePath(*first);
        return;
    }
    const QString folder = info.absolutePath();
    QStringList names;
    for (const QString& path : paths) {
        const QFileInfo photo(path);
        if (photo.isFile() && SameFile(photo.absolutePath(), folder) && !names.contains(photo.fileName())) names << photo.fileName();
    }
    ChooseSourceFolder(folder, names);
}

void THlavni::OpenCommandLine(const QStringList& arguments)
{
    QStringList paths;
    bool selection = false, options = true;
    for (const QString& argument : arguments) {
        if (options && argument == QLatin1String("--selection")) selection = true;
        else if (options && argument == QLatin1String("--")) options = false;
        else paths << argument;
    }
    if (!paths.isEmpty()) OpenSourcePaths(paths, selection);
}
// With the further option "Včetně podsložek", once a source is chosen (the list the program starts
// with, of the working folder, stays that folder's own) and unless a selection of photos is listed.
bool THlavni::ListsTree() const
{
    return ui_->Extra.recursive && selection_.isEmpty() && !ui_->Ed_AdresarZdroj->text().isEmpty();
}

// The folder's photos, those of its whole tree as paths in it (the target's subtree left out), or
// the photos of the selection that the folder's list holds.
QStringList THlavni::ListedNames() const
{
    ui_->UnlistedFolders.clear();
    if (ListsTree()) return ListSourceTree(listFolder_, QStringLiteral("*.jpg"), ui_->Ed_AdresarCil->text(), &ui_->UnlistedFolders);
    QStringList names = ListSourceFiles(listFolder_, PhotoMask(), &ui_->UnlistedFolders);
    if (!selection_.isEmpty()) {
        const QSet<QString> chosen(selection_.begin(), selection_.end());
        names.removeIf([&](const QString& name) { return !chosen.contains(name); });
    }
    return names;
}

void THlavni::RereadList(const QString& select)
{
    const QSignalBlocker block(ui_->FLBox1);
    ui_->FLBox1->clear();
    ui_->FLBox1->addItems(ListedNames());
    if (!select.isEmpty())
        for (int i = 0; i < ui_->FLBox1->count(); ++i)
            if (ui_->FLBox1->item(i)->text() == select) ui_->FLBox1->setCurrentRow(i);
}

void THlavni::ShowFolder(const QString& folder, const QStringList& selection)
{
    listFolder_ = folder;
    selection_ = selection;
    const QString said = selection_.isEmpty() ? QString() : TMainWindowTexts::SelectionListed();
    ui_->La_Vyber->setText(said);
    ui_->Ed_AdresarZdroj->setToolTip(said);
    RereadList();
    PreviewSelectedOrFirst();
}

void THlavni::RelistKeepingSelected()
{
    const QListWidgetItem* item = ui_->FLBox1->currentItem();
    RereadList(item ? item->text() : QString());
    PreviewSelectedOrFirst();
}

void THlavni::PreviewSelectedOrFirst()
{
    if (ui_->FLBox1->count() == 0) {
        ClearPreview();
        return;
    }
    if (ui_->FLBox1->currentRow() < 0) {
        const QSignalBlocker block(ui_->FLBox1);
        ui_->FLBox1->setCurrentRow(0);
    }
    FLBox1Click();
}

void THlavni::ClearPreview()
{
    ui_->ImageView1->Clear();
    ui_->La_Rozmery->clear();
}

QString THlavni::ListFileName() const
{
    const QListWidgetItem* item = ui_->FLBox1->currentItem();
    if (!item || ui_->FLBox1->currentRow() < 0) return {};
    return QDir(listFolder_).filePath(item->text());
}

void THlavni::FLBox1Click()
{
    TImageIO& io = ui_->ImageView1->IO();
    // The EXIF thumbnail serves a preview of the designed size; a larger one shows the picture.
    io.IOParams().SetLoadThumbnail(ui_->ImageView1->width() <= THlavniUi::kDesignPreview.width() &&
                                   ui_->ImageView1->height() <= THlavniUi::kDesignPreview.height());
    try {
        io.LoadFile(PathBytes(ListFileName()));
    } catch (const EFileError&) {
        ui_->La_Rozmery->clear();
        ui_->ImageView1->Clear();
        return;
    }
    if (io.Aborted()) {
        // A file that does not read (empty, cut short, not what its name says) leaves no picture of
        // the photo before it behind, and the line says so.
        ui_->ImageView1->Clear();
        ui_->La_Rozmery->setText(TMainWindowTexts::ImageUnreadable(ui_->FLBox1->currentRow() + 1, ui_->FLBox1->count()));
        return;
    }
    const TIOParams& p = io.IOParams();
    // The size as the photo is seen, the one the box applies to; the view has already turned its
    // picture upright and marked it so, and the header still says how it is stored.
    const bool sideways = TurnSwapsSides(ProbeImageFile(PathBytes(ListFileName())).Orientation);
    const int w = sideways ? p.ImageHeight : p.ImageWidth, h = sideways ? p.ImageWidth : p.ImageHeight;
    ui_->La_Rozmery->setText(TMainWindowTexts::ImageSummary(ui_->FLBox1->currentRow() + 1, ui_->FLBox1->count(), w, h,
                                                           FormatAspectRatio(w, h), p.HorizontalDpi));
}

}  // namespace velorin
