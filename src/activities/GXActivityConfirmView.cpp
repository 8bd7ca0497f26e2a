/*
 * Builds the join form inside a scroll view, with its parts at fixed places for a page 320 wide.
 * The constructor creates them from top to bottom, using formLabel for the texts and field for
 * each input row. setCost then settles the top part, where the notice is shown or hidden and the
 * titles are placed; the rows and buttons below keep their places. The controls are handed out
 * through accessors, so input texts and button actions are wired from outside.
 */
#include "activities/GXActivityConfirmView.h"

#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"

#include <cmath>

namespace {

constexpr double kFieldX = 20;
constexpr double kFieldWidth = 280;
constexpr double kFieldHeight = 40;
// The pictures stretch only between their caps: ends and corners keep their size.
const pf::EdgeInsets kCostTipCaps{20, 90, 20, 90};
const pf::EdgeInsets kFieldCaps{9, 10, 9, 10};
const pf::EdgeInsets kButtonCaps{11, 10, 11, 10};

// A label as high as its text at its width.
void fitHeight(pf::Label* label) {
    // Font and text must be set before, as both are measured at the label's current width.
    // Rounding up keeps a fraction from cutting the last line: 19.1 becomes 20.
    QRectF frame = label->frame();
    frame.setHeight(std::ceil(
        pf::Font::sizeOfText(label->text(), label->font(), QSizeF(frame.width(), pf::Font::kUnbounded))
            .height()));
    label->setFrame(frame);
}

pf::Label* formLabel(double size, const QColor& colour, const QRectF& frame) {
    auto* label = new pf::Label(frame);
    label->setFont(pf::Font::systemFont(size));
    label->setTextColor(colour);
    label->setBackgroundColor(Qt::transparent);
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

GXActivityConfirmView::GXActivityConfirmView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _scrvConfirm = new pf::ScrollView(bounds());
    addSubview(_scrvConfirm);
    _imgvCostTip = new pf::ImageView(QRectF(10, 8, 300, 40));
    _imgvCostTip->setImage(pf::Image::named(QStringLiteral("circle_bg_nosignal")).resizable(kCostTipCaps));
    _scrvConfirm->addSubview(_imgvCostTip);
    _lblCostTip = formLabel(14, Qt::red, QRectF(20, 8, 280, 40));
    _scrvConfirm->addSubview(_lblCostTip);
    _lblTitle = formLabel(16, Qt::black, QRectF(kFieldX, 60, kFieldWidth, 20));
    _lblTitle->setText(QStringLiteral("请填写或确认您的个人资料"));
    fitHeight(_lblTitle);
    _scrvConfirm->addSubview(_lblTitle);
    _lblSubtitle = formLabel(10, Qt::red, QRectF(kFieldX, 90, kFieldWidth, 28));
    _lblSubtitle->setText(QStringLiteral("注意：该信息将作为身份确认，请确保填写的信息真实有效"));
    fitHeight(_lblSubtitle);
    _scrvConfirm->addSubview(_lblSubtitle);
    _viewName = field(130, _txtfName, QStringLiteral("真实姓名"));
    _viewContactWay = field(180, _txtfContactWay, QStringLiteral("手机"));
    _viewAddress = field(230, _txtfAddress, QStringLiteral("联系地址"));
    _btnConfirm = new pf::Button(QRectF(kFieldX, 290, 135, 40));
    const pf::Image confirm = pf::Image::named(QStringLiteral("com_bt_a1_normal")).resizable(kButtonCaps);
    _btnConfirm->setBackgroundImage(confirm);
    _btnConfirm->setBackgroundImage(confirm, pf::Control::Highlighted);
    _btnConfirm->setTitle(QStringLiteral("确定"));
    _btnConfirm->setTitleColor(Qt::white);
    _scrvConfirm->addSubview(_btnConfirm);
    // Two buttons of 135 with a gap of 10 fill the fields' width of 280: 20 to 155 and 165 to 300.
    _btnCancel = new pf::Button(QRectF(kFieldX + 145, 290, 135, 40));
    _btnCancel->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bt_a2_normal")).resizable(kButtonCaps));
    _btnCancel->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bt_a2_pressed")).resizable(kButtonCaps),
        pf::Control::Highlighted);
    _btnCancel->setTitle(QStringLiteral("取消"));
    _btnCancel->setTitleColor(Qt::white);
    _scrvConfirm->addSubview(_btnCancel);
}

// Builds one input row in the scroll view and returns its container, whose frame is in scroll
// coordinates; the text field goes out through the reference. Rows are placed 50 apart and are 40
// high, which leaves a gap of 10. The background is added first so that the text lies over it.
pf::View* GXActivityConfirmView::field(double y, pf::TextField*& text, const QString& placeholder) {
    auto* container = new pf::View(QRectF(kFieldX, y, kFieldWidth, kFieldHeight));
    auto* background = new pf::ImageView(container->bounds());
    background->setImage(pf::Image::named(QStringLiteral("com_inputbox_normal")).resizable(kFieldCaps));
    container->addSubview(background);
    text = new pf::TextField(container->bounds().adjusted(8, 0, -8, 0));
    text->setFont(pf::Font::systemFont(16));
    text->setTextColor(Qt::black);
    text->setPlaceholder(placeholder);
    container->addSubview(text);
    _scrvConfirm->addSubview(container);
    return container;
}

void GXActivityConfirmView::setCost(const QString& cost, bool paid) {
    _imgvCostTip->setHidden(!paid);
    _lblCostTip->setHidden(!paid);
    if (paid) {
        // The two-argument arg fills both places in one pass, so a percent sign in the cost is not
        // taken for a marker.
        _lblCostTip->setText(QStringLiteral("%1%2").arg(QStringLiteral("注意：需要收取费用，金额："), cost));
    } else {
        // Without the notice the titles move up.
        QRectF title = _lblTitle->frame();
        title.moveTop(52);
        _lblTitle->setFrame(title);
    }
    // The subtitle follows the title in both cases: with a title 20 high moved to 52, it lands at
    // 52 + 20 + 10 = 82.
    QRectF subtitle = _lblSubtitle->frame();
    subtitle.moveTop(_lblTitle->frame().bottom() + 10);
    _lblSubtitle->setFrame(subtitle);
}

#include "moc_GXActivityConfirmView.cpp"
