#pragma once

#include "platform/View.h"

class CountView;
namespace pf {
class Button;
class Label;
}  // namespace pf

// The running count's result: a slogan, the count badge, the card number and the logout link.
class HeraldInfoView final : public pf::View {
    Q_OBJECT
public:
    explicit HeraldInfoView(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::Label* labSlogan() const { return _labSlogan; }
    CountView* viewCount() const { return _viewCount; }
    pf::Label* labCode() const { return _labCode; }
    pf::Button* btnLogout() const { return _btnLogout; }

private:
    pf::Label* _labSlogan;
    CountView* _viewCount;
    pf::Label* _labCode;
    pf::Button* _btnLogout;
    pf::View* _viewLine;
};
