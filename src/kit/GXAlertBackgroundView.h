#pragma once

#include "platform/View.h"

namespace pf {
class ImageView;
}
class GXLineView;

// The white card of dialogs: at least 156 high, 250 wide unless a width is set, with a hairline
// under a 39-point title row.
class GXAlertBackgroundView : public pf::View {
    Q_OBJECT
public:
    // (0, 0, 250, 156).
    GXAlertBackgroundView();
    explicit GXAlertBackgroundView(const QRectF& frame, QWidget* parent = nullptr);

    pf::View* container() const { return _container; }
    pf::ImageView* ivbg() const { return _ivbg; }
    GXLineView* ivSeparator() const { return _ivSeparator; }
    // 0 means the default width 250.
    double cardWidth() const { return _width; }
    void setWidth(double width);

    void layoutSubviews() override;

private:
    pf::View* _container;
    pf::ImageView* _ivbg;
    GXLineView* _ivSeparator;
    double _width = 0;
};
