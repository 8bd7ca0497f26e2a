#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class Image;
class ImageView;
class Label;
class TextField;
}  // namespace pf

// The grade account's login box: student number, password and, when the service asks for one,
// the captcha row with its picture.
class GradeLoginView final : public pf::View {
    Q_OBJECT
public:
    explicit GradeLoginView(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::View* viewInput() const { return _viewInput; }
    pf::View* viewLineH2() const { return _viewLineH2; }
    pf::Label* labCodeTitle() const { return _labCodeTitle; }
    pf::TextField* txdName() const { return _txdName; }
    pf::TextField* txdPwd() const { return _txdPwd; }
    pf::TextField* txdCode() const { return _txdCode; }
    pf::ImageView* ivCode() const { return _ivCode; }
    pf::Button* btnRefreshCode() const { return _btnRefreshCode; }
    pf::Button* btnLogin() const { return _btnLogin; }

    // Shows or hides the captcha row; the box is 150 pt high with it, 100 pt without.
    void configHasCode(bool hasCode);
    bool hasCode() const { return _hasCode; }

private:
    pf::View* _viewInput;
    pf::View* _viewLineH;
    pf::View* _viewLineV;
    pf::Label* _labNameTitle;
    pf::TextField* _txdName;
    pf::Label* _labPwdTitle;
    pf::TextField* _txdPwd;
    pf::Button* _btnLogin;
    pf::View* _viewLineH2;
    pf::Label* _labCodeTitle;
    pf::TextField* _txdCode;
    pf::ImageView* _ivCode;
    pf::Button* _btnRefreshCode;
    bool _hasCode = true;
};
