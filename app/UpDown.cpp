#include "app/UpDown.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>

namespace velorin {

TUpDown::TUpDown(QLineEdit* buddy, int minimum, int maximum, int step, int position, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(minimum), max_(maximum), step_(step), position_(position)
{
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
    buddy_->setText(QString::number(position_));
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

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == up_ || watched == down_) && event->type() == QEvent::MouseButtonRelease) emit MouseReleased();
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent*)
{
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
}

}  // namespace velorin
