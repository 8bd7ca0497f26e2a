#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
}  // namespace pf

// The join form's elements: the fee notice, the two titles, name, mobile number and address
// fields, and the confirm and cancel buttons.
class GXActivityConfirmView final : public pf::View {
    Q_OBJECT
public:
    explicit GXActivityConfirmView(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::ScrollView* scrvConfirm() const { return _scrvConfirm; }
    pf::ImageView* imgvCostTip() const { return _imgvCostTip; }
    pf::Label* lblCostTip() const { return _lblCostTip; }
    pf::Label* lblTitle() const { return _lblTitle; }
    pf::Label* lblSubtitle() const { return _lblSubtitle; }
    pf::View* viewName() const { return _viewName; }
    pf::TextField* txtfName() const { return _txtfName; }
    pf::View* viewContactWay() const { return _viewContactWay; }
    pf::TextField* txtfContactWay() const { return _txtfContactWay; }
    pf::View* viewAddress() const { return _viewAddress; }
    pf::TextField* txtfAddress() const { return _txtfAddress; }
    pf::Button* btnConfirm() const { return _btnConfirm; }
    pf::Button* btnCancel() const { return _btnCancel; }

    // Shows or hides the fee notice; without it the titles move up.
    void setCost(const QString& cost, bool paid);

private:
    pf::View* field(double y, pf::TextField*& text, const QString& placeholder);

    pf::ScrollView* _scrvConfirm = nullptr;
    pf::ImageView* _imgvCostTip = nullptr;
    pf::Label* _lblCostTip = nullptr;
    pf::Label* _lblTitle = nullptr;
    pf::Label* _lblSubtitle = nullptr;
    pf::View* _viewName = nullptr;
    pf::TextField* _txtfName = nullptr;
    pf::View* _viewContactWay = nullptr;
    pf::TextField* _txtfContactWay = nullptr;
    pf::View* _viewAddress = nullptr;
    pf::TextField* _txtfAddress = nullptr;
    pf::Button* _btnConfirm = nullptr;
    pf::Button* _btnCancel = nullptr;
};
