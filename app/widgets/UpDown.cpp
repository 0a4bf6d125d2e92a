#include "app/widgets/UpDown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>

#include <functional>

namespace velorin {

// An arrow that reports a mouse release only after the button has handled it: the click, and
// with it the step, comes from that same release.
class TArrowButton : public QToolButton {
public:
    TArrowButton(Qt::ArrowType arrow, const char* name, QWidget* parent) : QToolButton(parent)
    {
        setObjectName(QString::fromLatin1(name));
        setArrowType(arrow);
        setAutoRepeat(true);
        setFocusPolicy(Qt::NoFocus);
    }
    std::function<void()> onReleased;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QToolButton::mouseReleaseEvent(event);
        if (onReleased) onReleased();
    }
};

TUpDown::TUpDown(QLineEdit* buddy, int minimum, int maximum, int step, int position, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(minimum), max_(maximum), step_(step), position_(position)
{
    setFocusPolicy(Qt::TabFocus);
    up_ = new TArrowButton(Qt::UpArrow, "Tl_Nahoru", this);
    down_ = new TArrowButton(Qt::DownArrow, "Tl_Dolu", this);
    for (TArrowButton* b : {up_, down_}) b->onReleased = [this] { emit MouseReleased(); };
    connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
    buddy_->setText(QString::number(position_));
    buddy_->installEventFilter(this);
}

int TUpDown::Position()
{
    bool ok = false;
    const int typed = buddy_->text().toInt(&ok, 10);
    if (ok && typed >= min_ && typed <= max_) position_ = typed;
    return position_;
}

void TUpDown::SetPosition(int value)
{
    emit Changing();
    position_ = std::clamp(value, min_, max_);
    buddy_->setText(QString::number(position_));
}

void TUpDown::Step(int direction) { SetPosition(Position() + direction * step_); }

bool TUpDown::StepByKey(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    Step(key == Qt::Key_Up ? +1 : -1);
    return true;
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == buddy_ && event->type() == QEvent::KeyPress && StepByKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TUpDown::keyPressEvent(QKeyEvent* event)
{
    if (!StepByKey(event->key())) QWidget::keyPressEvent(event);
}

// The arrows cover the whole control, so they carry the focus highlight themselves.
void TUpDown::ShowFocus(bool focused)
{
    QPalette p = palette();
    if (focused) p.setColor(QPalette::Button, p.color(QPalette::Highlight).lighter(170));
    for (QToolButton* b : {static_cast<QToolButton*>(up_), static_cast<QToolButton*>(down_)}) b->setPalette(p);
}

void TUpDown::focusInEvent(QFocusEvent* event)
{
    ShowFocus(true);
    QWidget::focusInEvent(event);
}

void TUpDown::focusOutEvent(QFocusEvent* event)
{
    ShowFocus(false);
    QWidget::focusOutEvent(event);
}

void TUpDown::resizeEvent(QResizeEvent*)
{
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
}

}  // namespace velorin
