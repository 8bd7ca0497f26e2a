#pragma once

#include "platform/View.h"

namespace pf {
class Label;
}

// The bubble above a shop's pin: the shop's name and its (first) telephone number; a tap on the
// number offers the call.
class ShopMapCalloutView final : public pf::View {
    Q_OBJECT
public:
    explicit ShopMapCalloutView(const QRectF& frame, QWidget* parent = nullptr);

    pf::Label* titleLabel() const { return _titleLabel; }
    pf::Label* phoneLabel() const { return _phoneLabel; }
    pf::View* phonePanel() const { return _phonePanel; }
    void phoneTap();

private:
    pf::Label* _titleLabel;
    pf::Label* _phoneLabel;
    pf::View* _phonePanel;
};
