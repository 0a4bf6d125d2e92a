#pragma once
// An up-down spinner bound to an edit box: the edit shows the position; a valid number typed
// into the edit becomes the position when it is next read.
#include <QLineEdit>
#include <QWidget>

class QToolButton;

namespace velorin {

class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* buddy, int minimum, int maximum, int step, int position, QWidget* parent = nullptr);

    int Position();
    void SetPosition(int value);  // raises Changing first, also when the value does not change
    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    QLineEdit* Buddy() const { return buddy_; }

signals:
    void Changing();
    void MouseReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int direction);

    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int min_, max_, step_, position_;
};

}  // namespace velorin
