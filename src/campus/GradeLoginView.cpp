/*
 * Lays out the login box with frames computed from the given width: name, password and captcha
 * rows stacked in one input box, the login button below. The constructor creates every part once,
 * the captcha row included; configHasCode() afterwards only hides or shows that row and resizes
 * the box.
 */
#include "campus/GradeLoginView.h"

#include "campus/CampusMetrics.h"
#include "campus/InputBox.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TextField.h"

namespace M = CampusMetrics;

GradeLoginView::GradeLoginView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    const double w = frame.width();
    const double row = M::kInputRow;
    // Three rows high from the start, matching _hasCode, which begins as true.
    _viewInput = InputBox::box(QRectF(10, 10, w - 20, 3 * row), this);
    _viewLineH = InputBox::line(QRectF(0, row, w - 20, 0.5), _viewInput);
    _viewLineV = InputBox::line(QRectF(M::kInputTitleW, 0, 0.5, 3 * row), _viewInput);
    _viewLineV->setHidden(true);
    _labNameTitle = InputBox::title(QStringLiteral("帐号"), 0, _viewInput);
    _txdName = InputBox::field(0, w - 94, _viewInput);
    _labPwdTitle = InputBox::title(QStringLiteral("密码"), row, _viewInput);
    _txdPwd = InputBox::field(row, w - 94, _viewInput);
    _txdPwd->setSecureTextEntry(true);
    for (pf::TextField* field : {_txdName, _txdPwd})
        field->setClearButtonMode(pf::TextField::ViewMode::WhileEditing);
    // Caps of the button pictures as drawn here (30 x 30).
    _btnLogin = InputBox::loginButton(QRectF(10, 180, w - 20, 37), 11, 10, this);
    _viewLineH2 = InputBox::line(QRectF(0, 2 * row, w - 20, 0.5), _viewInput);
    _labCodeTitle = InputBox::title(QStringLiteral("验证码"), 2 * row, _viewInput);
    _txdCode = InputBox::field(2 * row, w - 194, _viewInput);
    _txdCode->setClearButtonMode(pf::TextField::ViewMode::WhileEditing);
    // The picture takes the 100 pt by which the captcha field is narrower than the other two: at a
    // width of 320 they are 226 wide, the captcha field 126.
    const QRectF picture(M::kInputFieldX + w - 194, 2 * row, 100, row);
    _ivCode = new pf::ImageView(picture, _viewInput);
    _ivCode->setContentMode(pf::ContentMode::AspectFit);
    // Created after the picture with the same frame and parent, so it lies on top of it.
    _btnRefreshCode = new pf::Button(picture, _viewInput);
    _btnRefreshCode->setTitle(QStringLiteral("获取验证码"));
    _btnRefreshCode->setTitleColor(Qt::gray);
    _btnRefreshCode->titleLabel()->setFont(pf::Font::systemFont(15));
    _btnRefreshCode->setHidden(true);
}

void GradeLoginView::configHasCode(bool hasCode) {
    _hasCode = hasCode;
    _viewLineH2->setHidden(!hasCode);
    _labCodeTitle->setHidden(!hasCode);
    _txdCode->setHidden(!hasCode);
    _ivCode->setHidden(!hasCode);
    // The refresh button is only ever hidden here; showing the captcha row leaves it as it was.
    if (!hasCode) _btnRefreshCode->setHidden(true);
    QRectF box = _viewInput->frame();
    // The login button does not move: it stays at y 180, below even the three-row box, which ends
    // at 160.
    box.setHeight((hasCode ? 3 : 2) * M::kInputRow);
    _viewInput->setFrame(box);
}

#include "moc_GradeLoginView.cpp"
