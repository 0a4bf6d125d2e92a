#pragma once
// The folder-history pick list: a frameless modal window that opens under its folder field.
#include <QDialog>

class QListWidget;
class QPushButton;

namespace velorin {

class THlavni;

class TSeznam : public QDialog {
    Q_OBJECT
public:
    explicit TSeznam(THlavni* main);

    QListWidget* ListBox1;
    QPushButton* Tl_Ok;
    QPushButton* Tl_Storno;

    void FormCreate();
    void ListBox1Click();
    void ListBox1DblClick();
    void Tl_OkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THlavni* main_;
};

}  // namespace velorin
