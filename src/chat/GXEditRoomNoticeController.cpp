/*
 * Lets the user edit a chat room notice: its text, a show flag, and a start and end time. _notice
 * takes the changes as they are made, while _originalNotice is the baseline that back() compares
 * with before leaving. viewDidLoad fills both, from a notice handed in or from a blank one that
 * downloadNotice then updates, and refresh() copies _notice into the controls. Finishing goes
 * through saveProblem and then uploadNotice, which announces the saved notice and leaves. Both
 * alerts share one callback and both date buttons another, so _flagAlert or _flagDatePicker must
 * be set before anything is shown.
 */
#include "chat/GXEditRoomNoticeController.h"

#include "chat/ChatRoomMetrics.h"
#include "chat/GXChatRoomService.h"
#include "circlemodels/GXRoomNoticeChanged.h"
#include "kit/GXActivity.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/Font.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextView.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNoticeEditor, "campus.chat.notice")

using namespace chatroom;

namespace {

// Values of _flagAlert. clickedButtonAtIndex gets no other hint about which question was answered,
// as it ignores the alert it is handed.
constexpr int kClearAlert = 0;
constexpr int kBackAlert = 1;

pf::Label* blackLabel(const QRectF& frame, const QString& text) {
    auto* label = new pf::Label(frame);
    label->setText(text);
    label->setFont(pf::Font::systemFont(kEditorFontSize));
    label->setTextColor(Qt::black);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

const QColor kBorder(255, 255, 255, 128);

// The button starts without a title; configDateButtons writes the date into it.
pf::Button* dateButton(const QRectF& frame) {
    auto* button = new pf::Button(frame);
    button->setBackgroundColor(Qt::white);
    button->setBorder(0.5, kBorder);
    button->setCornerRadius(3);
    button->titleLabel()->setFont(pf::Font::systemFont(kEditorFontSize));
    button->setTitleColor(UIColorHex::hexChangeFloat(kEditorDateColor));
    return button;
}

}  // namespace

// The observer is registered before any view exists, so a keyboard event can arrive before
// viewDidLoad. The _tvNotice test here and the _scroll test in keyboardChanged cover that time.
GXEditRoomNoticeController::GXEditRoomNoticeController(QObject* parent) : GXController(parent) {
    _keyboardObserver = pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            // The keyboard is shared by the whole program, so a show event counts only while this
            // notice's text view is being edited. A hide event is taken whoever caused it, since
            // it merely puts the resting layout back.
            if (event == pf::Keyboard::Event::WillShow && _tvNotice && _tvNotice->isEditing())
                keyboardChanged(true, info.endFrame.height(), info.duration);
            else if (event == pf::Keyboard::Event::WillHide)
                keyboardChanged(false, 0, 0.3);
        },
        this);
}

// The text view hides the keyboard while the screen goes: nothing of the screen is moved then.
GXEditRoomNoticeController::~GXEditRoomNoticeController() {
    pf::Keyboard::shared().removeObserver(_keyboardObserver);
}

// Builds the controls at fixed positions inside the scroll view, then sets up the two notice
// copies, and calls refresh() last because it writes into the controls built here.
void GXEditRoomNoticeController::viewDidLoad() {
    GXController::viewDidLoad();
    const QRectF area = contentRect();
    const double w = area.width();
    _scroll = new pf::ScrollView(area);
    _scroll->setContentSize(area.size());
    view()->addSubview(_scroll);
    auto* head = new pf::View(QRectF(0, 0, w, 40));
    head->setBackgroundColor(UIColorHex::hexChangeFloat(kEditorHeadColor));
    _scroll->addSubview(head);
    _btnCheck = new pf::Button(QRectF(0, 0, 155, 40));
    _btnCheck->setTitle(QStringLiteral("显示聊天室公告"));
    _btnCheck->titleLabel()->setFont(pf::Font::systemFont(kEditorFontSize));
    _btnCheck->setTitleColor(Qt::black);
    _btnCheck->setImage(pf::Image::named(QStringLiteral("com_checkbox_normal")));
    // The pressed state uses the ticked picture too, so the box looks ticked from the moment it is
    // touched.
    _btnCheck->setImage(pf::Image::named(QStringLiteral("com_checkbox_selected")), pf::Control::Highlighted);
    _btnCheck->setImage(pf::Image::named(QStringLiteral("com_checkbox_selected")), pf::Control::Selected);
    _btnCheck->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { checkButtonClicked(); });
    _scroll->addSubview(_btnCheck);
    _labNotice = blackLabel(QRectF(10, 60, 100, 16), QStringLiteral("公告"));
    _scroll->addSubview(_labNotice);
    // The delegate link brings each edit to textViewDidChange, which keeps _notice in step with
    // the text shown.
    _tvNotice = new pf::TextView(QRectF(5, 86, w - 10, 130));
    _tvNotice->setFont(pf::Font::systemFont(kEditorFontSize));
    _tvNotice->setBorder(0.5, kBorder);
    _tvNotice->setCornerRadius(3);
    _tvNotice->setDelegate(this);
    _scroll->addSubview(_tvNotice);
    _labTip = new pf::Label(QRectF(12, 92, w - 24, 40));
    _labTip->setText(QStringLiteral("请输入内容，可以公告聊天室主题或聊天室规范等"));
    _labTip->setFont(pf::Font::systemFont(kEditorFontSize));
    _labTip->setTextColor(UIColorHex::hexChangeFloat(kEditorTipColor));
    _labTip->setNumberOfLines(2);
    _labTip->setBackgroundColor(Qt::transparent);
    // The hint lies on top of the text view, so it must not take touches; otherwise a tap on it
    // would not reach the field to start editing.
    _labTip->setUserInteractionEnabled(false);
    _scroll->addSubview(_labTip);
    // Placed over the lower right part of the text view, which spans 86 to 216 vertically. It is
    // both the clear button and the counter of characters left.
    _btnClear = new pf::Button(QRectF(w - 65, 184, kEditorClearW, kEditorClearH));
    _btnClear->titleLabel()->setFont(pf::Font::systemFont(12));
    _btnClear->setTitleColor(UIColorHex::hexChangeFloat(kEditorCounterColor));
    // Both parts are placed from the left edge: the glyph at its own place, the counter after the
    // glyph's width taken back, its right edge held short of the glyph.
    _btnClear->setContentHorizontalAlignment(pf::Button::ContentHorizontalAlignment::Left);
    _btnClear->setImageEdgeInsets({2, kEditorGlyphLeft, 2, 4});
    _btnClear->setBackgroundImage(pf::Image::named(QStringLiteral("circle_wordnumber_bg")));
    _btnClear->setImage(pf::Image::named(QStringLiteral("logon_ic_close_normal")));
    _btnClear->setImage(pf::Image::named(QStringLiteral("logon_ic_close_pressed")), pf::Control::Highlighted);
    _btnClear->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { clearButtonClicked(); });
    // The layout is forced now because the next line reads the glyph's width from the image view's
    // frame, and the title's left inset is worked out from that width.
    _btnClear->layoutSubviews();
    const double glyph = _btnClear->imageView()->frame().width();
    _btnClear->setTitleEdgeInsets(
        {1, kEditorCounterLeft - glyph, 0, kEditorClearW - kEditorGlyphLeft + kEditorCounterGap});
    _scroll->addSubview(_btnClear);
    _scroll->addSubview(
        blackLabel(QRectF(10, 226, w - 20, 16), QStringLiteral("时间（聊天室的主要话题时间段）")));
    // The date row runs from 252 to 302: the start button ends at 5 + 131 = 136, where the label
    // between the two dates begins. keyboardChanged uses this button's bottom edge as the end of
    // the form.
    _btnDateStart = dateButton(QRectF(5, 252, 131, 50));
    _btnDateStart->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { dateStartButtonClicked(); });
    _scroll->addSubview(_btnDateStart);
    auto* to = blackLabel(QRectF(136, 252, 50, 50), QStringLiteral("至"));
    to->setTextAlignment(pf::TextAlignment::Center);
    _scroll->addSubview(to);
    _btnDateEnd = dateButton(QRectF(185, 252, 131, 50));
    _btnDateEnd->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { dateEndButtonClicked(); });
    _scroll->addSubview(_btnDateEnd);
    // A touch on the background ends text editing.
    _scroll->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_tvNotice) _tvNotice->resignFirstResponder();
    }));

    if (navbar()) {
        navbar()->setTitle(QStringLiteral("聊天室公告"));
        auto* finish = new pf::Button(QRectF(0, 0, 44, 44));
        finish->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_normal")));
        finish->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_pressed")),
                                   pf::Control::Highlighted);
        finish->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { finishButtonClicked(); });
        navbar()->setRighView(finish);
    }
    // Both copies start out equal in either branch, so back() leaves without a question until
    // something is changed. A notice handed in is used as it is, with no download.
    if (_given) {
        _notice = *_given;
        _originalNotice = *_given;
    } else {
        _notice = GXChatRoomNotice::blank(_circleid, pf::Clock::shared().wallSeconds());
        _originalNotice = _notice;
        // The request starts with the blank notice in place; refresh() below shows that one, and
        // the reply calls refresh() again.
        downloadNotice();
    }
    refresh();
}

// The keyboard goes with the screen, while the screen's views are still there to follow it.
void GXEditRoomNoticeController::viewWillDisappear(bool animated) {
    GXController::viewWillDisappear(animated);
    if (_tvNotice) _tvNotice->resignFirstResponder();
    // Removed only after the text view has given up the keyboard, so a hide event raised by that
    // still reaches keyboardChanged. The id is cleared because the destructor passes it to
    // removeObserver once more.
    pf::Keyboard::shared().removeObserver(_keyboardObserver);
    _keyboardObserver = 0;
}

bool GXEditRoomNoticeController::isTextFieldEditing() const { return _tvNotice && _tvNotice->isEditing(); }

// A transport failure shows a tip and leaves the form untouched. A refused reply shows the
// server's message and redraws the form from the unchanged _notice.
void GXEditRoomNoticeController::downloadNotice() {
    GXActivity::show(true);
    GXChatRoomService::loadNotice(
        this, _circleid, [this](const GXChatRoomService::Reply& reply, const ServiceFailure& failure) {
            GXActivity::hide(true);
            if (failure) {
                GXTipView::tipNetworkFail();
                return;
            }
            if (reply.hasEnvelope && reply.accepted) {
                // The baseline is replaced first and the working copy is then synchronised from
                // it, so back() measures later edits against the loaded notice and not against the
                // blank one.
                _originalNotice =
                    GXChatRoomNotice::fromLoadReply(reply.data, _circleid, pf::Clock::shared().wallSeconds());
                _notice.synchronizeWithNotice(_originalNotice);
            } else {
                GXTipView::showWithTitle(reply.msg);
            }
            refresh();
        });
}

// On a failure or a refusal the editor stays open with its edits, so the user can try again.
void GXEditRoomNoticeController::uploadNotice() {
    GXActivity::show(true);
    QPointer<GXEditRoomNoticeController> self(this);
    GXChatRoomService::saveNotice(
        this, _notice,
        [self, sent = _notice](const GXChatRoomService::Reply& reply, const ServiceFailure& failure) {
            GXActivity::hide(true);
            if (!self) return;
            if (failure) {
                GXTipView::tipNetworkFail();
                return;
            }
            if (reply.hasEnvelope && reply.accepted) {
                GXTipView::showWithTitle(QStringLiteral("保存成功"));
                // What was saved is what the circle's page and its room show from now on.
                GXChangeNotice<GXRoomNoticeChanged>::post(
                    {sent.circleid.value_or(self->_circleid), sent.content.value_or(QString()), sent.show});
                // Checked a second time because receivers of the notice run arbitrary code that
                // may have destroyed this screen.
                if (!self) return;
                // The base class is called directly: _originalNotice still holds the state before
                // saving, so this class's own back() would find a difference and ask whether to
                // discard it.
                self->GXController::back(nullptr);
            } else {
                GXTipView::showWithTitle(reply.msg);
            }
        });
}

// Does nothing until viewDidLoad has made the controls. The hint and counter are updated
// explicitly after setText, without relying on a change callback from the text view.
void GXEditRoomNoticeController::refresh() {
    if (!_btnCheck) return;
    _btnCheck->setSelected(_notice.show);
    _tvNotice->setText(_notice.content.value_or(QString()));
    configViewWhenTextChanged();
    configDateButtons();
}

// The counter is the limit minus QString::size(), which counts UTF-16 units, so many emoji use up
// two. Nothing here cuts the text, so the number goes below zero once the limit is passed: three
// units too many show as -3.
void GXEditRoomNoticeController::configViewWhenTextChanged() {
    const QString text = _tvNotice ? _tvNotice->text() : QString();
    if (_labTip) _labTip->setHidden(!text.isEmpty());
    if (_btnClear)
        _btnClear->setTitle(QString::number(GXChatRoomNotice::kContentLimit - static_cast<int>(text.size())));
}

void GXEditRoomNoticeController::configDateButtons() {
    if (_btnDateStart) _btnDateStart->setTitle(_notice.strStartTime());
    if (_btnDateEnd) _btnDateEnd->setTitle(_notice.strEndTime());
}

void GXEditRoomNoticeController::textViewDidChange(pf::TextView* textView) {
    const QString text = textView->text();
    // Empty text is stored as no content at all, the same state that clearButtonClicked leaves, so
    // deleting by hand and clearing give equal results.
    _notice.content = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    configViewWhenTextChanged();
}

void GXEditRoomNoticeController::checkButtonClicked() {
    _btnCheck->setSelected(!_btnCheck->isSelected());
    _notice.show = _btnCheck->isSelected();
}

void GXEditRoomNoticeController::clearButtonClicked() {
    _flagAlert = kClearAlert;
    auto* alert = new pf::AlertView(QString(), QStringLiteral("确定清除内容？"), this, QString(),
                                    {QStringLiteral("确定"), QStringLiteral("取消")});
    alert->show();
}

// Index 0 is taken as consent, matching the first title listed in each alert; any other index
// changes nothing. Leaving goes to the base class, because this class's back() would only ask
// again.
void GXEditRoomNoticeController::clickedButtonAtIndex(pf::AlertView*, int index) {
    if (index != 0) return;
    if (_flagAlert == kClearAlert) {
        _tvNotice->setText(QString());
        _notice.content.reset();
        configViewWhenTextChanged();
    } else {
        GXController::back(nullptr);
    }
}

// Offers the stored start time, or the first second of today when none is set. The picker gets no
// bounds, so a start later than the stored end can be chosen here; saveProblem receives both times
// when the user finishes.
void GXEditRoomNoticeController::dateStartButtonClicked() {
    _tvNotice->resignFirstResponder();
    _flagDatePicker = 0;
    const QDateTime start = _notice.dateStart();
    showDatePickerWithDate(
        start.isValid() ? start
                        : QDateTime::fromSecsSinceEpoch(
                              qint64(GXChatRoomNotice::firstSecondOfDay(pf::Clock::shared().wallSeconds()))),
        {}, {});
}

// Offers the stored end time, or the last minute of today when none is set. The start time is the
// earliest date on offer; if it is unset, its invalid date means no lower bound.
void GXEditRoomNoticeController::dateEndButtonClicked() {
    _tvNotice->resignFirstResponder();
    _flagDatePicker = 1;
    const QDateTime end = _notice.dateEnd();
    showDatePickerWithDate(
        end.isValid() ? end
                      : QDateTime::fromSecsSinceEpoch(
                            qint64(GXChatRoomNotice::lastMinuteOfDay(pf::Clock::shared().wallSeconds()))),
        _notice.dateStart(), {});
}

// An invalid minDate or maxDate means no bound on that side. The picker goes on the navigation
// controller's view when there is one, so it can lie over the navigation bar as well as the form.
void GXEditRoomNoticeController::showDatePickerWithDate(const QDateTime& date, const QDateTime& minDate,
                                                        const QDateTime& maxDate) {
    pf::View* host = navigationController() ? navigationController()->view() : view();
    QRectF frame = host->bounds();
    frame.translate(0, 20);
    _picker = new WQDatePicker(frame);
    _picker->setTouchToRemove(true);
    _picker->setDelegate(this);
    _picker->picker()->setMode(pf::DatePicker::Mode::DateAndTime);
    if (minDate.isValid()) _picker->picker()->setMinimumDate(minDate);
    if (maxDate.isValid()) _picker->picker()->setMaximumDate(maxDate);
    _picker->picker()->setDate(date);
    host->addSubview(_picker);
}

void GXEditRoomNoticeController::didFinishPicking(WQDatePicker* picker) {
    // Dividing by 1000.0 keeps the fraction of a second: 1500 ms becomes 1.5, where integer
    // division would give 1.
    const double seconds = picker->picker()->date().toMSecsSinceEpoch() / 1000.0;
    if (_flagDatePicker == 0)
        _notice.startTime = seconds;
    else
        _notice.endTime = seconds;
    configDateButtons();
}

// saveProblem answers with the text to show the user, and an empty answer lets the upload go
// ahead. The check reads the controls while the upload sends _notice, so every handler that
// changes a control has to update _notice too.
void GXEditRoomNoticeController::finishButtonClicked() {
    const QString problem = GXChatRoomNotice::saveProblem(_tvNotice->text(), _btnCheck->isSelected(),
                                                          _notice.startTime, _notice.endTime);
    if (!problem.isEmpty()) {
        GXTipView::showWithTitle(problem);
        return;
    }
    uploadNotice();
}

// Leaves at once when nothing differs from the baseline; otherwise the screen stays until
// clickedButtonAtIndex hears the answer.
void GXEditRoomNoticeController::back(pf::Control* sender) {
    if (_notice.isEqualToNotice(_originalNotice)) {
        GXController::back(sender);
        return;
    }
    _flagAlert = kBackAlert;
    auto* alert = new pf::AlertView(QString(), QStringLiteral("放弃正在编辑的内容？"), this, QString(),
                                    {QStringLiteral("是"), QStringLiteral("否")});
    alert->show();
}

void GXEditRoomNoticeController::keyboardChanged(bool showing, double keyboardHeight, double duration) {
    if (!_scroll || !_btnDateStart) return;
    QPointer<GXEditRoomNoticeController> self(this);
    // While the keyboard is up, its height is added below the date row so the form can scroll
    // clear of it: a row ending at 302 and a keyboard of 216 give 518. When it hides, the content
    // shrinks back to the frame's height.
    const double height =
        showing ? _btnDateStart->frame().bottom() + keyboardHeight : _scroll->frame().height();
    // A keyboard that covers nothing (the desktop's) leaves the notice where it is.
    const double offset = showing && keyboardHeight > 0 && _labNotice ? _labNotice->frame().y() : 0;
    // The scroll offset becomes the y of the notice label, 60, which moves the show checkbox out
    // above the top edge and brings the text field up. The guarded pointer is tested inside
    // because the block may run after the screen has gone.
    pf::View::animate(duration, [self, height, offset] {
        if (!self || !self->_scroll) return;
        self->_scroll->setContentSize(QSizeF(self->_scroll->frame().width(), height));
        self->_scroll->setContentOffset(QPointF(0, offset));
    });
}

#include "moc_GXEditRoomNoticeController.cpp"
