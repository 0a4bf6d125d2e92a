#include "app/dialogs/HelpWindow.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AppMessages.h"

namespace velorin {

THelpWindow::THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("Napoveda"));
    setWindowTitle(TMainWindowTexts::HelpWindowTitle());
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("Prohlizec"));
    // Links out of the page go to whatever the desktop has for them; the page's own stay here.
    browser_->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(TMainWindowTexts::CloseButton(), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Tl_Zavrit"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(900, 680);  // the picture of the window fits beside the page's margins
}

void THelpWindow::ShowPage(const QString& path)
{
    browser_->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
}

}  // namespace velorin
