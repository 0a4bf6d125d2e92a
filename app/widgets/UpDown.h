#pragma once
// An up-down spinner bound to an edit box: the edit shows the position; a valid number typed
// into the edit becomes the position at once. What the edit holds that is not in force (5000 for
// at most 4000, a half-typed number) is marked, and replaced by the value in force, a number out
// of range by the nearest limit, when the edit is left or committed. The arrow keys step it, in
// the edit as on the spinner itself; entering the edit selects its text.
#include <QLineEdit>
#include <QWidget>

namespace velorin {

class TArrowButton;

class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* buddy, int minimum, int maximum, int step, int position, QWidget* parent = nullptr);

    int Position() const;
    void SetPosition(int value);  // raises Changing first, also when the value does not change
    void Assign(int value);       // the same without Changing: a kept or preset value shown
    // The edit shows what is in force: a number out of range becomes the nearest limit, any
    // other text the position.
    void Commit();
    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    QLineEdit* Buddy() const { return buddy_; }

signals:
    void Changing();
    // The position in force changed, however it was changed.
    void PositionChanged(int position);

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
    void BuddyEdited();  // takes a valid number, marks any other text
    void Show(int value);

    QLineEdit* buddy_;
    TArrowButton* up_;
    TArrowButton* down_;
    int min_, max_, step_, position_;
    QPalette buddyPalette_;  // the edit's own, while it is marked
    bool marked_ = false;
};

}  // namespace velorin
