#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class Label;
class TextField;
}  // namespace pf

// The campus card login of the running count: card number, password and the login button.
class HeraldLoginView final : public pf::View {
    Q_OBJECT
public:
    explicit HeraldLoginView(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::TextField* txdName() const { return _txdName; }
    pf::TextField* txdPwd() const { return _txdPwd; }
    pf::Button* btnLogin() const { return _btnLogin; }

private:
    pf::View* _viewInput;
    pf::View* _viewLineH;
    pf::View* _viewLineV;
    pf::Label* _labNameTitle;
    pf::TextField* _txdName;
    pf::Label* _labPwdTitle;
    pf::TextField* _txdPwd;
    pf::Button* _btnLogin;
};
