#pragma once
// The platform's style with group boxes drawn as the window was laid out for: the frame's top
// edge runs through the middle of the caption, broken where the caption stands, so that the
// controls placed close under the caption stay inside the frame.
#include <QProxyStyle>

namespace velorin {

class TVelorinStyle : public QProxyStyle {
public:
    TVelorinStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

}  // namespace velorin
