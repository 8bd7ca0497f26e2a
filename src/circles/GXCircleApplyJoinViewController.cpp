#include "circles/GXCircleApplyJoinViewController.h"

#include "circles/CircleTabService.h"
#include "circles/GXCircleJoinExchange.h"
#include "kit/GXActionSheetView.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TextView.h"
#include "services/ServiceFailure.h"

namespace {
namespace Exchange = GXCircleJoinExchange;
constexpr double kPanelMargin = 7;
constexpr double kBoxHeight = 180;
constexpr double kCounter[2] = {60, 24};
}  // namespace

GXCircleApplyJoinViewController::GXCircleApplyJoinViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("申请加入%1").arg(QStringLiteral("圈子")));
}

GXCircleApplyJoinViewController::~GXCircleApplyJoinViewController() {
    if (_running) GXActivity::hide(true);
    if (_txtvApply) _txtvApply->setDelegate(nullptr);
}

void GXCircleApplyJoinViewController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _viewApply = new pf::View(content);
    _viewApply->setBackgroundColor(Qt::white);
    view()->addSubview(_viewApply);
    const double width = content.width() - 2 * kPanelMargin;
    auto* box = new pf::View(QRectF(kPanelMargin, kPanelMargin, width, kBoxHeight), _viewApply);
    box->setBorder(0.5, UIColorHex::hexChangeFloat(QStringLiteral("dddddd")));
    _txtvApply =
        new pf::TextView(QRectF(kPanelMargin + 4, kPanelMargin + 4, width - 8, kBoxHeight - 50), _viewApply);
    _txtvApply->setFont(pf::Font::systemFont(15));
    _txtvApply->setDelegate(this);
    _lblPlaceholder = new pf::Label(QRectF(kPanelMargin + 8, kPanelMargin + 8, width - 16, 20), _viewApply);
    _lblPlaceholder->setText(QStringLiteral("说点什么吧，让圈主更快通过你的申请"));
    _lblPlaceholder->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("b4b4b4")));
    _lblPlaceholder->setFont(pf::Font::systemFont(14));
    const double counterTop = _txtvApply->frame().bottom() + 3;
    _lblNum = new pf::Label(QRectF(width - kCounter[0] - 20, counterTop, kCounter[0] - 20, kCounter[1]),
                            _viewApply);
    _lblNum->setTextAlignment(pf::TextAlignment::Right);
    _lblNum->setFont(pf::Font::systemFont(13));
    _btnNum = new pf::Button(QRectF(width - 30, counterTop, kCounter[1], kCounter[1]), _viewApply);
    _btnNum->setTitle(QStringLiteral("×"));
    _btnNum->setTitleColor(Qt::gray);
    _btnNum->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { didClearButtonTouched(); });
    textViewDidChange(_txtvApply);
}

void GXCircleApplyJoinViewController::viewDidLoad() {
    GXController::viewDidLoad();
    if (GXNavigationBar* bar = navbar()) {
        bar->setTitle(QStringLiteral("申请留言"));
        bar->setLeftView(GXNavigationBar::backButtonTarget([this](pf::Control*) { didBackButtonTouched(); }));
        _btnSend = new pf::Button(QRectF(0, 0, 44, 44));
        _btnSend->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_normal")));
        _btnSend->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_pressed")),
                                     pf::Control::Highlighted);
        _btnSend->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { didSendButtonTouched(); });
        bar->setRighView(_btnSend);
    }
}

bool GXCircleApplyJoinViewController::isTextFieldEditing() const {
    return _txtvApply && _txtvApply->isEditing();
}

void GXCircleApplyJoinViewController::textViewDidChange(pf::TextView*) {
    if (!_txtvApply) return;
    const QString text = _txtvApply->text();
    _lblPlaceholder->setHidden(!text.isEmpty());
    _lblNum->setText(QString::number(Exchange::unitsLeft(text)));
}

void GXCircleApplyJoinViewController::didBackButtonTouched() {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void GXCircleApplyJoinViewController::didSendButtonTouched() {
    if (!_txtvApply) return;
    if (_txtvApply->isEditing()) _txtvApply->resignFirstResponder();
    if (Exchange::unitsLeft(_txtvApply->text()) >= 0) return sendRequestApply();
    GXTipView::showWithTitle(QStringLiteral("申请留言过长"));
}

void GXCircleApplyJoinViewController::didClearButtonTouched() {
    if (!_txtvApply || _txtvApply->text().isEmpty()) return;
    // Cleared at once, without a confirmation sheet.
    _txtvApply->setText(QString());
    textViewDidChange(_txtvApply);
}

void GXCircleApplyJoinViewController::sendRequestApply() {
    if (_running) return;
    _running = true;
    GXActivity::show(true);
    CircleTabService::joinOrQuit(
        this, _circleId, Exchange::kJoin, _txtvApply->text(),
        [this](CircleTabService::JoinReply reply, const ServiceFailure& failure) {
            _running = false;
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                GXActivity::hide(true);
                return;
            }
            GXTipView::showWithTitle(Exchange::applyReplyText(reply.accepted, reply.msg, reply.data));
            GXActivity::hide(true);
            if (!reply.accepted) return;
            if (_successBlock) _successBlock();
            pf::Clock::shared().schedule(
                kPopDelayMs, [this] { didBackButtonTouched(); }, this);
        });
}
