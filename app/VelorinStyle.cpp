#include "app/VelorinStyle.h"

#include <QPainter>
#include <qdrawutil.h>
#include <QStyleOptionGroupBox>

namespace velorin {

namespace {
constexpr int kCaptionGap = 3;  // free space either side of a caption on the frame
}

TVelorinStyle::TVelorinStyle() = default;

int TVelorinStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    if (hint == SH_GroupBox_TextLabelVerticalAlignment) return Qt::AlignVCenter;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect TVelorinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                    const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control == CC_GroupBox && box && sub == SC_GroupBoxFrame && !box->text.isEmpty()) {
        QRect frame = option->rect;
        frame.setTop(option->rect.top() + box->fontMetrics.height() / 2);
        return frame;
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

void TVelorinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box || box->text.isEmpty() || !(box->subControls & SC_GroupBoxFrame)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QRegion around(box->rect);
    around -= subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget).adjusted(-kCaptionGap, 0, kCaptionGap, 0);
    if (box->subControls & SC_GroupBoxCheckBox)
        around -= subControlRect(CC_GroupBox, box, SC_GroupBoxCheckBox, widget).adjusted(-kCaptionGap, 0, kCaptionGap, 0);
    painter->save();
    painter->setClipRegion(around, Qt::IntersectClip);
    // An etched line of our own: the platform's frame keeps its own distance below the caption.
    qDrawShadeRect(painter, subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget), box->palette, true, 1, 0);
    painter->restore();
    QStyleOptionGroupBox rest = *box;
    rest.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(CC_GroupBox, &rest, painter, widget);
}

}  // namespace velorin
