#pragma once
// Controls tied to edges of their window: when the window grows, a control tied to the right (or
// bottom) edge moves with it, and one tied to both left and right (top and bottom) stretches.
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace velorin {

enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

class TAnchors {
public:
    // `design` is the window's client size the controls' current geometries were laid out for.
    explicit TAnchors(QSize design) : design_(design) {}

    void Add(QWidget* control, int anchors);  // takes the control's current geometry as its design
    void Apply(QSize client) const;

private:
    struct Tied {
        QWidget* control;
        QRect design;
        int anchors;
    };
    QSize design_;
    std::vector<Tied> tied_;
};

}  // namespace velorin
