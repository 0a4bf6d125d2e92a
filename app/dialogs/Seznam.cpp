#include "app/dialogs/Seznam.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

#include "app/AppMessages.h"
#include "app/dialogs/MessageBoxes.h"
#include "app/window/Hlavni.h"
#include "app/window/WindowHost.h"
#include "batch/options/Settings.h"

namespace velorin {

TSeznam::TSeznam(THlavni* main) : QDialog(main, Qt::Dialog | Qt::FramelessWindowHint), main_(main)
{
    setObjectName(QStringLiteral("Seznam"));
    setModal(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(0, 0, 338, 324);
    ListBox1 = new QListWidget(panel);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 8, 297, 273);
    Tl_Ok = new QPushButton(THistoryTexts::Ok(), panel);
    Tl_Ok->setObjectName(QStringLiteral("Tl_Ok"));
    Tl_Ok->setDefault(true);
    Tl_Storno = new QPushButton(THistoryTexts::Cancel(), panel);
    Tl_Storno->setObjectName(QStringLiteral("Tl_Storno"));
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TSeznam::ListBox1Click);
    // A double click anywhere in the list, below its lines or on an empty one too, is a click on "Ok".
    ListBox1->viewport()->installEventFilter(this);
    connect(Tl_Ok, &QPushButton::clicked, this, &TSeznam::Tl_OkClick);
    connect(Tl_Storno, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TSeznam::FormCreate()
{
    const bool source = main_->HistoryKind == QLatin1String(kHistorySource);
    setWindowTitle(source ? THistoryTexts::SourceTitle() : THistoryTexts::DestinationTitle());
    const QRect anchor = main_->FolderFieldGeometry(source);
    const int w = anchor.width(), h = 324;
    resize(w, h);
    findChild<QFrame*>(QStringLiteral("Panel1"))->setGeometry(0, 0, w, h);
    const QPoint frame = main_->frameGeometry().topLeft();
    move(frame.x() + anchor.x() + 8, frame.y() + anchor.y() + 54);
    ListBox1->setGeometry(8, 8, w - 16, 273);
    Tl_Ok->setGeometry(w - 338 + 160, 288, 75, 25);
    Tl_Storno->setGeometry(w - 338 + 240, 288, 75, 25);
    for (const QString& folder : TSettings(main_->SettingsPath()).ReadHistory(main_->HistoryKind)) ListBox1->addItem(folder);
    Tl_Ok->setEnabled(false);
}

bool TSeznam::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ListBox1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSeznam::ListBox1DblClick() { Tl_OkClick(); }

void TSeznam::ListBox1Click() { Tl_Ok->setEnabled(ListBox1->currentRow() >= 0 && !ListBox1->selectedItems().isEmpty()); }

void TSeznam::Tl_OkClick()
{
    if (ListBox1->selectedItems().isEmpty()) {
        InfoBox(THistoryTexts::NoItemSelected());
        return;
    }
    const QString d = ListBox1->selectedItems().first()->text();
    if (!QFileInfo(d).isDir()) {
        InfoBox(THistoryTexts::FolderMissing(d));
        main_->ClearPreview();
        accept();
        return;
    }
    TWindowHost& fields = main_->Host();
    if (main_->HistoryKind != QLatin1String(kHistorySource)) {
        main_->ChooseDestinationFolder(d);
    } else {
        fields.SetSourceFolder(d);
        if (fields.DestinationFolder().isEmpty()) fields.SetDestinationFolder(d);
        main_->ShowFolder(d);
    }
    accept();
}

}  // namespace velorin
