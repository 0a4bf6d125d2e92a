#include "app/window/Anchors.h"

#include <QWidget>

namespace velorin {

void TAnchors::Add(QWidget* control, int anchors) { tied_.push_back({control, control->geometry(), anchors}); }

void TAnchors::Apply(QSize client) const
{
    const int dx = client.width() - design_.width(), dy = client.height() - design_.height();
    for (const Tied& t : tied_) {
        QRect r = t.design;
        if (t.anchors & akRight) {
            if (t.anchors & akLeft) r.setWidth(r.width() + dx);
            else r.translate(dx, 0);
        }
        if (t.anchors & akBottom) {
            if (t.anchors & akTop) r.setHeight(r.height() + dy);
            else r.translate(0, dy);
        }
        t.control->setGeometry(r);
    }
}

}  // namespace velorin
