#include "app/widgets/UpDown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "app/AppMessages.h"

namespace velorin {

// An arrow of the spinner: it repeats while held and leaves the focus where it is.
class TArrowButton : public QToolButton {
public:
    TArrowButton(Qt::ArrowType arrow, const char* name, QWidget* parent) : QToolButton(parent)
    {
        setObjectName(QString::fromLatin1(name));
        setArrowType(arrow);
        setAutoRepeat(true);
        setFocusPolicy(Qt::NoFocus);
    }
};

TUpDown::TUpDown(QLineEdit* buddy, int minimum, int maximum, int step, int position, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(minimum), max_(maximum), step_(step), position_(position)
{
    setFocusPolicy(Qt::TabFocus);
    up_ = new TArrowButton(Qt::UpArrow, "Tl_Nahoru", this);
    down_ = new TArrowButton(Qt::DownArrow, "Tl_Dolu", this);
    connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
    buddy_->setText(QString::number(position_));
    buddy_->installEventFilter(this);
    connect(buddy_, &QLineEdit::textChanged, this, &TUpDown::BuddyEdited);
    connect(buddy_, &QLineEdit::editingFinished, this, &TUpDown::Commit);
}

int TUpDown::Position() const { return position_; }

void TUpDown::BuddyEdited()
{
    bool ok = false;
    const int typed = buddy_->text().toInt(&ok, 10);
    const bool inForce = ok && typed >= min_ && typed <= max_;
    if (inForce && typed != position_) {
        position_ = typed;
        emit PositionChanged(position_);
    }
    buddy_->setToolTip(inForce ? QString() : TMainWindowTexts::NotInForce(min_, max_, position_));
    if (marked_ == !inForce) return;
    marked_ = !inForce;
    if (marked_) buddyPalette_ = buddy_->palette();
    QPalette p = buddyPalette_;
    if (marked_) p.setColor(QPalette::Base, QColor(0xFF, 0xD8, 0xD8));
    buddy_->setPalette(p);
}

void TUpDown::Commit()
{
    bool ok = false;
    const qlonglong typed = buddy_->text().toLongLong(&ok, 10);
    if (ok) Show(static_cast<int>(std::clamp<qlonglong>(typed, min_, max_)));
    else Show(position_);
}

void TUpDown::Show(int value)
{
    const QString text = QString::number(value);
    if (buddy_->text() != text) buddy_->setText(text);
}

void TUpDown::SetPosition(int value)
{
    emit Changing();
    Assign(value);
}

void TUpDown::Assign(int value)
{
    Show(std::clamp(value, min_, max_));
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
    // Typing into a box just entered replaces its number. After the click that entered it, which
    // would place the cursor and drop the selection.
    if (watched == buddy_ && event->type() == QEvent::FocusOut) Commit();
    if (watched == buddy_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, buddy_, [edit = buddy_] {
            if (edit->hasFocus()) edit->selectAll();
        });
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
