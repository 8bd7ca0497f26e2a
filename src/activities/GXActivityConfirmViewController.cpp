/*
 * Runs the form for joining an activity: fills it, keeps the edited field clear of the keyboard,
 * checks the input and sends it. loadView builds the form and wires its fields and buttons, so
 * viewDidLoad can fill in the cost and the participant's details. Keyboard events set the scroll
 * room and the offset, and a change of field reuses the height they stored. confirm sends the join
 * request and, on success, runs the callback and schedules close; cancel reaches close only
 * through the alert's answer.
 */
#include "activities/GXActivityConfirmViewController.h"

#include "activities/ActivitiesService.h"
#include "activities/GXActivityConfirmView.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "services/ServiceFailure.h"
#include "session/GXUserCenterModel.h"

GXActivityConfirmViewController::GXActivityConfirmViewController(QObject* parent)
    : GXActivityCommonViewController(parent) {}

// Each progress shown is matched by one hide. If the screen goes while a join is still running,
// the remaining ones are hidden here.
GXActivityConfirmViewController::~GXActivityConfirmViewController() {
    while (_progressShown > 0) {
        --_progressShown;
        GXActivity::hide(true);
    }
}

// The whole text must be a number above zero: "12.5" is paid, while an empty text, "0" or a number
// followed by a unit is not.
bool GXActivityConfirmViewController::isPaid() const {
    bool ok = false;
    const double cost = _moneyCosts.toDouble(&ok);
    return ok && cost > 0;
}

void GXActivityConfirmViewController::loadView() {
    GXActivityCommonViewController::loadView();
    _viewConfirm = new GXActivityConfirmView(contentRect());
    view()->addSubview(_viewConfirm);
    for (pf::TextField* field :
         {_viewConfirm->txtfName(), _viewConfirm->txtfContactWay(), _viewConfirm->txtfAddress()})
        field->setDelegate(this);
    _viewConfirm->btnConfirm()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { confirm(); });
    _viewConfirm->btnCancel()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { cancel(); });
}

void GXActivityConfirmViewController::viewDidLoad() {
    GXActivityCommonViewController::viewDidLoad();
    setStrPageName(QStringLiteral("确认加入活动"));
    setTitle(QStringLiteral("确认"));
    if (navbar()) navbar()->setTitle(QStringLiteral("确认"));
    _viewConfirm->setCost(_moneyCosts, isPaid());
    _viewConfirm->txtfName()->setText(_modelParticipant.mdlRealName);
    _viewConfirm->txtfContactWay()->setText(_modelParticipant.mdlTel);
    _viewConfirm->txtfAddress()->setText(_modelParticipant.mdlAddress);
    // The keyboard is watched for as long as the form lives.
    pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            if (event == pf::Keyboard::Event::WillShow) keyboardWillShow(info.endFrame.height());
            if (event == pf::Keyboard::Event::WillHide) keyboardWillHide();
        },
        this);
}

// The content grows by the keyboard's height so the buttons can be scrolled clear of it: with them
// ending at 330 and a keyboard of 216, it becomes 330 + 10 + 216 = 556.
void GXActivityConfirmViewController::keyboardWillShow(double height) {
    if (!_viewConfirm) return;
    _keyboardHeight = height;
    pf::ScrollView* scroll = _viewConfirm->scrvConfirm();
    scroll->setContentSize(
        QSizeF(scroll->bounds().width(), _viewConfirm->btnConfirm()->frame().bottom() + 10 + height));
    makeWayForEditedField();
}

// Finds the container of the field in use and scrolls just as far as the keyboard covers it. With
// a keyboard of 216 and a form 416 high, the address row ending at 270 has 146 below it, so the
// offset is 70; the name row ending at 170 has 246, and the offset stays 0.
void GXActivityConfirmViewController::makeWayForEditedField() {
    if (!_viewConfirm) return;
    pf::View* editing = nullptr;
    for (pf::View* container :
         {_viewConfirm->viewName(), _viewConfirm->viewContactWay(), _viewConfirm->viewAddress()}) {
        for (pf::TextField* field : container->findChildren<pf::TextField*>())
            if (field->isEditing() || field == pf::Keyboard::shared().firstResponder()) editing = container;
    }
    // The edited field's container just clears the keyboard; with none, the form goes back to its top.
    const double offset =
        editing
            ? std::max(0.0, _keyboardHeight - (_viewConfirm->frame().height() - editing->frame().bottom()))
            : 0.0;
    _viewConfirm->scrvConfirm()->setContentOffset(QPointF(0, offset), true);
}

void GXActivityConfirmViewController::keyboardWillHide() {
    if (!_viewConfirm) return;
    // Zeroed at once, so that a field entered later waits for the next keyboard event instead of
    // using an old height.
    _keyboardHeight = 0;
    // The animation may outlast the form, so its steps hold a guarded pointer. The content shrinks
    // only after the scroll back, not during it.
    QPointer<pf::ScrollView> scroll(_viewConfirm->scrvConfirm());
    pf::View::animate(
        0.3,
        [scroll] {
            if (scroll) scroll->setContentOffset(QPointF(0, 0));
        },
        [scroll](bool) {
            if (scroll) scroll->setContentSize(scroll->frame().size());
        });
}

void GXActivityConfirmViewController::textFieldDidBeginEditing(pf::TextField*) {
    // Another field while the keyboard stays up: it is made way for too.
    if (pf::Keyboard::shared().isVisible() && _keyboardHeight > 0) makeWayForEditedField();
}

void GXActivityConfirmViewController::confirm() {
    const QString name = _viewConfirm->txtfName()->text();
    const QString contact = _viewConfirm->txtfContactWay()->text();
    const QString address = _viewConfirm->txtfAddress()->text();
    // Only empty fields are refused.
    if (name.isEmpty()) return void(GXTipView::showWithTitle(QStringLiteral("请输入真实姓名")));
    if (contact.isEmpty()) return void(GXTipView::showWithTitle(QStringLiteral("请输入联系方式")));
    if (address.isEmpty()) return void(GXTipView::showWithTitle(QStringLiteral("请输入联系地址")));
    view()->endEditing(true);
    ++_progressShown;
    GXActivity::show(true);
    // JoinForm is filled by position: address comes before contact, unlike the order on screen.
    ActivitiesService::join(this, _activityId, ActivitiesService::JoinForm{name, address, contact},
                            [this](bool, const ServiceFailure& failure) {
                                --_progressShown;
                                GXActivity::hide(true);
                                // Tested ahead of the general failure so that a transport failure
                                // gets its own text.
                                if (failure.isTransport())
                                    return void(GXTipView::showWithTitle(QStringLiteral("服务器连接失败")));
                                if (failure) {
                                    const QString message = ActivitiesService::refusalText(failure);
                                    return void(GXTipView::showWithTitle(
                                        message.isEmpty() ? QStringLiteral("加入失败！") : message));
                                }
                                GXTipView::showWithTitle(QStringLiteral("加入成功！"));
                                // The callback is taken out of the member before it is called, so
                                // it runs at most once.
                                if (auto callBack = std::exchange(_callBack, nullptr)) callBack();
                                if (GXUserCenterModel* me = GXUserCenterModel::current())
                                    me->numberActivities += 1;
                                pf::Clock::shared().schedule(
                                    1000, [this] { close(); }, this);
                            });
}

void GXActivityConfirmViewController::cancel() {
    auto* alert = new pf::AlertView(QStringLiteral("放弃正在编辑的内容？"), QString(), this, QString(),
                                    {QStringLiteral("是"), QStringLiteral("否")});
    alert->show();
}

// Index 0 is 是, the first title in the list; 否 leaves the form as it was.
void GXActivityConfirmViewController::clickedButtonAtIndex(pf::AlertView*, int index) {
    if (index == 0) close();
}

void GXActivityConfirmViewController::close() {
    view()->endEditing(true);
    if (navigationController()) navigationController()->popViewController(true);
}

bool GXActivityConfirmViewController::textFieldShouldReturn(pf::TextField* textField) {
    textField->resignFirstResponder();
    return true;
}

#include "moc_GXActivityConfirmViewController.cpp"
