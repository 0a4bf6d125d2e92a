#pragma once
// An up-down spinner bound to an edit box: the edit shows the position; a valid number typed
// into the edit becomes the position when it is next read. The arrow keys step it, in the edit
// as on the spinner itself.
#include <QLineEdit>
#include <QWidget>

namespace velorin {

class TArrowButton;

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
    // A mouse button was released over an arrow, after the step that release made.
    void MouseReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int direction);
    bool StepByKey(int key);
    void ShowFocus(bool focused);

    QLineEdit* buddy_;
    TArrowButton* up_;
    TArrowButton* down_;
    int min_, max_, step_, position_;
};

}  // namespace velorin
