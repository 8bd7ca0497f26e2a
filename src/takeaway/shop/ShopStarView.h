#pragma once

#include "platform/View.h"

// A row of whole stars, side by side without gaps and centred vertically, placed at the left
// (alignment 1), the centre (2) or the right (3); any other alignment places them at the left.
class ShopStarView final : public pf::View {
    Q_OBJECT
public:
    explicit ShopStarView(const QRectF& frame = {}, QWidget* parent = nullptr);

    int alignment() const { return _alignment; }
    void setAlignment(int alignment) { _alignment = alignment; }
    // Shows n stars in place of the ones shown (none for n below 1).
    void setStarCount(int n);

private:
    int _alignment = 1;
};
