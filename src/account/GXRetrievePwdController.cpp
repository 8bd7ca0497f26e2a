/*
 * Builds the page in two passes: loadView places the views from the navigation bar down, and
 * viewDidLoad fills in the help text and moves the button once the text's height is known. A press
 * on the button checks the typed address and hands it to the service, whose reply ends as a toast.
 * _running counts the requests still waiting; each holds one GXActivity show, taken back by its
 * reply or by the destructor.
 */
#include "account/GXRetrievePwdController.h"

#include "account/AccountChecks.h"
#include "account/AccountMetrics.h"
#include "account/AccountService.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIImageExtend.h"
#include "kit/UITextFieldExtend.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"

using namespace AccountMetrics;

GXRetrievePwdController::GXRetrievePwdController(QObject* parent) : GXController(parent) {}

// Takes back one show for each request still waiting. Leaving the page with two requests out calls
// hide twice, so the indicator does not outlive the page.
GXRetrievePwdController::~GXRetrievePwdController() {
    for (; _running > 0; --_running) GXActivity::hide(true);
}

void GXRetrievePwdController::loadView() {
    GXController::loadView();
    if (navbar()) navbar()->setTitle(QStringLiteral("密码找回"));
    const double t = navbar() ? navbar()->frame().bottom() : 0;
    _ivTextFieldBG = new pf::ImageView(QRectF(kRetrieveX, t + 20, kRetrieveWidth, 29));
    _ivTextFieldBG->setImage(pf::Image::named(QStringLiteral("com_messagebox_inputbox")));
    view()->addSubview(_ivTextFieldBG);
    // The field spans x 60 to 246 and the clear button starts at 248, so typed text does not run
    // under the button.
    _tfEmail = UITextFieldExtend::textFieldWithFrame(QRectF(60, t + 21, 186, 29), pf::Font::systemFont(14),
                                                     QStringLiteral("请输入您注册的邮箱"));
    _tfEmail->setKeyboardType(pf::TextField::KeyboardType::EmailAddress);
    view()->addSubview(_tfEmail);
    _backgroundTap =
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { _tfEmail->resignFirstResponder(); });
    view()->addGestureRecognizer(_backgroundTap);
    _btnClear = new pf::Button(QRectF(248, t + 20, 29, 30));
    _btnClear->setImage(pf::Image::named(QStringLiteral("logon_ic_close_normal")));
    _btnClear->setImage(pf::Image::named(QStringLiteral("logon_ic_close_pressed")), pf::Control::Highlighted);
    _btnClear->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { clearButtonClicked(); });
    view()->addSubview(_btnClear);
    // The height stays 0 until viewDidLoad sets the text. With a bar bottom of 44, the clear
    // button ends at 94, this label starts at 108 and the retrieve button gets a provisional top
    // of 138.
    _labDesc = new pf::Label(QRectF(kRetrieveX, _btnClear->frame().bottom() + 14, kRetrieveWidth, 0));
    _labDesc->setFont(pf::Font::systemFont(14));
    _labDesc->setBackgroundColor(Qt::transparent);
    _labDesc->setNumberOfLines(0);
    view()->addSubview(_labDesc);
    _btnRetrieve = new pf::Button(QRectF(114, _labDesc->frame().bottom() + 30, 92, 33));
    _btnRetrieve->setTitle(QStringLiteral("找回密码"));
    _btnRetrieve->setTitleColor(Qt::white);
    _btnRetrieve->setTitleColor(Qt::white, pf::Control::Highlighted);
    _btnRetrieve->titleLabel()->setFont(pf::Font::systemFont(16));
    const pf::EdgeInsets caps(11, 10, 11, 10);
    _btnRetrieve->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_normal")).resizable(caps));
    _btnRetrieve->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_pressed")).resizable(caps),
        pf::Control::Highlighted);
    _btnRetrieve->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { retrieveButtonClicked(); });
    view()->addSubview(_btnRetrieve);
}

void GXRetrievePwdController::viewDidLoad() {
    GXController::viewDidLoad();
    const QString mail = QString::fromLatin1(kSupportMail);
    // One arg call fills both markers, because QString replaces every occurrence of the
    // lowest-numbered one.
    _labDesc->setText(QStringLiteral("如果您忘记注册邮箱，请直接联系客服找回密码。\n\n"
                                     "如果您长时间未收到找回密码邮件，请在邮箱中将%1设置成白名单再试。\n\n"
                                     "联系邮箱：%1")
                          .arg(mail));
    // The width is kept and 10000 is just a generous height limit, so the text wraps and reports
    // the height it needs. If that is 150 under a top of 108, the label ends at 258 and the button
    // moves to 288.
    QRectF frame = _labDesc->frame();
    frame.setHeight(_labDesc->sizeThatFits(QSizeF(frame.width(), 10000)).height());
    _labDesc->setFrame(frame);
    QRectF button = _btnRetrieve->frame();
    button.moveTop(frame.bottom() + 30);
    _btnRetrieve->setFrame(button);
}

void GXRetrievePwdController::clearButtonClicked() { _tfEmail->setText(QString("")); }

void GXRetrievePwdController::retrieveButtonClicked() {
    const QString text = _tfEmail->text();
    // The check gets the text as typed, and an empty answer means it passed. Surrounding spaces
    // are cut afterwards, for the address that is sent.
    const QString problem = AccountChecks::retrievalAddress(text);
    if (!problem.isEmpty()) {
        GXTipView::showWithTitle(problem);
        return;
    }
    _tfEmail->resignFirstResponder();
    sendRequest(text.trimmed());
}

void GXRetrievePwdController::sendRequest(const QString& address) {
    AccountService::retrievePassword(this, address, [this](QString message, const ServiceFailure& failure) {
        if (_running > 0) {
            --_running;
            GXActivity::hide(true);
        }
        if (failure.isTransport()) {
            GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
            return;
        }
        // The server words both the success and the refusal; an unreadable reply shows the
        // toast's own fallback.
        GXTipView::showWithTitle(message);
    });
    ++_running;
    GXActivity::show(true);
}

#include "moc_GXRetrievePwdController.cpp"
