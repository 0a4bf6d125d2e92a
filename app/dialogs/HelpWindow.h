#pragma once
// The help page in a window of the program's own, for a desktop where no browser opens it. Not
// modal: it stays open beside the main window, and a second request shows it again.
#include <QWidget>

class QTextBrowser;

namespace velorin {

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* owner);

    void ShowPage(const QString& path);
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace velorin
