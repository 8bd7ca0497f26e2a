/*
 * Lets the user rate a goods item with stars and text and choose where the rating is shared. On
 * load it asks which platforms are bound; a switch for an unbound platform starts an
 * authorisation, whose credential is then bound on the server before the switch turns on.
 * Publishing stores the two platform switches, sends the rating, then tells the delegate and the
 * success block and leaves the screen. The binding setters write to labels and buttons made in
 * loadView(), so they may be called only after it.
 */
#include "takeaway/order/GoodsCommentController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "sharing/ShareManager.h"
#include "takeaway/TakeawayBinding.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/order/TakeawayOrderLook.h"
#include "takeaway/order/TakeawayOrderRules.h"
#include "takeaway/order/ZuzOraCommentStarView.h"

#include <cmath>

namespace L = TakeawayOrderLook;

namespace {

QString ratingKey(const char* key) { return QString::fromLatin1(key); }

}  // namespace

GoodsCommentController::GoodsCommentController(QObject* parent) : ZuzOraCommenController(parent) {}

GoodsCommentController::~GoodsCommentController() {
    while (_progressShown > 0) hideProgress();
}

void GoodsCommentController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GoodsCommentController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// Needs _scrollView to exist. The three share switches use one handler, which tells them apart by
// the captured button pointer.
pf::Button* GoodsCommentController::makeSwitch(double y, bool on) {
    auto* button = new pf::Button(QRectF(18, y, 18, 18), _scrollView);
    button->setImage(L::picture(QStringLiteral("com_bt_radio_normal.png")));
    button->setImage(L::picture(QStringLiteral("com_bt_radio_pressed.png")), pf::Control::Selected);
    button->setSelected(on);
    button->addAction(pf::Control::TouchUpInside, [this, button](pf::Control*) { checkButtonClick(button); });
    return button;
}

void GoodsCommentController::loadView() {
    ZuzOraCommenController::loadView();
    view()->setBackgroundColor(L::hex("efeeec"));
    navbar()->setTitle(QStringLiteral("我要点评"));
    _publishButton = new pf::Button(QRectF(276, 3.5, 43, 36.5), navbar());
    _publishButton->setImage(L::picture(QStringLiteral("com_bt_forwarding_normal.png")));
    _publishButton->setImage(L::picture(QStringLiteral("com_bt_forwarding_pressed.png")),
                             pf::Control::Highlighted);
    _publishButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { publishButtonClick(); });

    _scrollView = new pf::ScrollView(contentRect(), view());
    auto* notice = L::label(_scrollView, QRectF(7, 8, 306, 30), 13, "9b958a");
    notice->setText(QStringLiteral("点评发布后不可修改，请认真评价。"));
    L::label(_scrollView, QRectF(7, 52, 70, 21), 16, "7d7a73")->setText(QStringLiteral("打星 :"));
    _starView = new ZuzOraCommentStarView(QRectF(47, 79, 125, 30), _scrollView);
    _starView->setStarCount(1);
    L::imageView(_scrollView, QRectF(8, 106, 304, 1), L::picture(QStringLiteral("com_bg_line.png")));
    L::label(_scrollView, QRectF(7, 121, 70, 21), 16, "7d7a73")->setText(QStringLiteral("评论 :"));
    L::imageView(_scrollView, QRectF(49, 145, 260, 119),
                 L::stretched(QStringLiteral("com_bg_input_box.png"), 3));
    // Has the same rectangle as the input box picture beneath it and a transparent background, so
    // the picture shows through as its frame.
    _textView = new pf::TextView(QRectF(49, 145, 260, 119), _scrollView);
    _textView->setFont(pf::Font::systemFont(15));
    _textView->setBackgroundColor(Qt::transparent);
    _textView->setDelegate(this);
    // A child of the text view, so it moves with it; textViewDidChange() hides it as soon as there
    // is text.
    _placeHolderLabel = new pf::Label(QRectF(10, 10, 200, 15), _textView);
    _placeHolderLabel->setFont(pf::Font::systemFont(14));
    _placeHolderLabel->setTextColor(Qt::gray);
    _placeHolderLabel->setText(QStringLiteral("请点评一下吧~"));

    // The dynamics feed needs no binding and starts switched on; the two platforms stay off until
    // their binding is known.
    _dynamicButton = makeSwitch(296, true);
    L::label(_scrollView, QRectF(53, 297, 200, 15), 14, "7d7a73")->setText(QStringLiteral("分享到动态"));
    _renrenButton = makeSwitch(330, false);
    _renrenLabel = L::label(_scrollView, QRectF(49, 332, 200, 20), 14, "7d7a73");
    _sinaButton = makeSwitch(366, false);
    _sinaLabel = L::label(_scrollView, QRectF(49, 368, 200, 20), 14, "7d7a73");
    // The "绑定" link of a caption starts the platform's authorisation.
    for (auto* caption : {_renrenLabel, _sinaLabel}) {
        // The whole caption reacts to a tap, not just the link word, and does nothing once its
        // platform is bound.
        caption->setUserInteractionEnabled(true);
        caption->addGestureRecognizer(new pf::TapGestureRecognizer([this, caption](pf::GestureRecognizer*) {
            if (caption == _renrenLabel && !_isRenRenBinded) showRenrenAuth();
            if (caption == _sinaLabel && !_isSinaBinded) showSinaAuth();
        }));
    }
    // Both platforms count as unbound until getBingList() answers.
    setCaption(_renrenLabel, QStringLiteral("分享到人人"), false);
    setCaption(_sinaLabel, QStringLiteral("分享到新浪微博"), false);
    // A tap beside the comment ends its editing (only while it is being edited).
    view()->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_textView->isEditing()) _textView->resignFirstResponder();
    }));
}

void GoodsCommentController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    getBingList();
}

void GoodsCommentController::setCaption(pf::Label* label, const QString& platform, bool bound) {
    if (bound) {
        label->setText(platform);
        // The old link run must go with the link, or its range would lie beyond the end of the
        // shorter text.
        label->setRuns({});
        return;
    }
    const QString link = QStringLiteral("绑定");
    const QString head = platform + QStringLiteral("  ");
    label->setText(head + link);
    // The run covers just the link word. For Renren the platform text has 5 characters and the two
    // spaces make 7, so the run starts at 7 and is 2 long.
    label->setRuns({L::run(head.size(), link.size(), L::hex("f34a2f"), pf::Font::systemFont(13))});
}

void GoodsCommentController::setIsRenRenBinded(bool bound) {
    _isRenRenBinded = bound;
    setCaption(_renrenLabel, QStringLiteral("分享到人人"), bound);
    const QVariant stored =
        pf::UserDefaults::standardUserDefaults().objectForKey(ratingKey(kRenrenSelectedKey));
    // Brings back the switch as it was at the last publishing. Without a stored value, or while
    // unbound, the switch keeps its state.
    if (bound && stored.isValid()) _renrenButton->setSelected(stored.toBool());
}

void GoodsCommentController::setIsSinaBinded(bool bound) {
    _isSinaBinded = bound;
    setCaption(_sinaLabel, QStringLiteral("分享到新浪微博"), bound);
    const QVariant stored =
        pf::UserDefaults::standardUserDefaults().objectForKey(ratingKey(kSinaSelectedKey));
    if (bound && stored.isValid()) _sinaButton->setSelected(stored.toBool());
}

void GoodsCommentController::getBingList() {
    showLoadingView();
    TakeawayService::boundPlatforms(
        this, [this](TakeawayService::BoundPlatforms bound, const ServiceFailure& failure) {
            hideLoadingView();
            // After a failure both platforms stay unbound on screen, so a tap on either switch
            // leads to the authorisation.
            if (failure) return;
            setIsSinaBinded(bound.sina);
            setIsRenRenBinded(bound.renren);
        });
}

void GoodsCommentController::checkButtonClick(pf::Button* button) {
    // The switch is flipped first and set back below if its platform is unbound; addBound() turns
    // it on once the binding has succeeded. The dynamics switch simply keeps the flip.
    button->setSelected(!button->isSelected());
    if (button == _renrenButton && !_isRenRenBinded) {
        button->setSelected(false);
        showRenrenAuth();
    } else if (button == _sinaButton && !_isSinaBinded) {
        button->setSelected(false);
        showSinaAuth();
    }
}

void GoodsCommentController::showRenrenAuth() {
    showAuth(kRenrenType, QStringLiteral("已取消人人网授权"), QStringLiteral("人人网授权失败"));
}

void GoodsCommentController::showSinaAuth() {
    showAuth(kSinaType, QStringLiteral("已取消新浪微博授权"), QStringLiteral("新浪微博授权失败"));
}

void GoodsCommentController::showAuth(int type, const QString& cancelled, const QString& failed) {
    // The share manager is a singleton and may answer after this screen is gone, so the callback
    // holds a weak pointer and checks it before touching anything.
    QPointer<GoodsCommentController> self(this);
    ShareManager::instance().loginTo(type, [self, cancelled, failed](const CredentialObj& credential) {
        if (!self) return;
        if (!credential.err)
            return self->addBound(credential.type, credential.userID, credential.accessToken,
                                  credential.expirationDate);
        // Error code 0 is taken as the user's own cancelling, any other code as a failed
        // authorisation.
        GXTipView::showWithTitle(credential.err->code == 0 ? cancelled : failed);
    });
}

void GoodsCommentController::addBound(int type, const QString& userId, const QString& accessToken,
                                      const QDateTime& expiration) {
    // Only the two platforms the rating offers are bound here.
    if (type != kRenrenType && type != kSinaType) return;
    const QString source = TakeawayBinding::sourceOf(type);
    // The first lambda refers to this call's own arguments and locals, so it is valid only until
    // addBound() returns. The second holds copies and may run later, when the server has answered.
    TakeawayBinding::bind(
        this,
        [&](TakeawayService::Changed done) {
            TakeawayService::addBound(this, source, userId, accessToken, QString(), QString(),
                                      TakeawayOrderRules::expiryText(expiration), std::move(done));
        },
        [this, type](const ServiceFailure& failure) {
            if (!failure) {
                if (type == kSinaType) {
                    setIsSinaBinded(true);
                    // Must follow the setter above, which may restore a stored "off" from an
                    // earlier publishing; a platform that has just been bound should end up
                    // switched on.
                    _sinaButton->setSelected(true);
                } else {
                    setIsRenRenBinded(true);
                    _renrenButton->setSelected(true);
                }
                return;
            }
            // A refused Renren binding signs out of the platform; the stored credential stays.
            if (type == kRenrenType) ShareManager::instance().loginout(kRenrenType, {});
            GXTipView::showWithTitle(failure.message());
        });
}

void GoodsCommentController::publishButtonClick() {
    _textView->resignFirstResponder();
    const auto targets = TakeawayOrderRules::shareTargets(
        _dynamicButton->isSelected(), _sinaButton->isSelected(), _renrenButton->isSelected());
    // The switches are stored before the request is sent, so the choice is remembered even if the
    // rating fails.
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setBool(_sinaButton->isSelected(), ratingKey(kSinaSelectedKey));
    defaults.synchronize();
    defaults.setBool(_renrenButton->isSelected(), ratingKey(kRenrenSelectedKey));
    defaults.synchronize();
    TakeawayService::rateGoods(
        this, _productId, _starView->starCount(), _textView->text(), targets,
        [this](std::optional<commerce::GoodsComment> saved, const ServiceFailure& failure) {
            // The screen stays open with its stars and text, and the rating can be sent again.
            if (failure) return;
            // _delegateObject is a weak pointer to the same object and turns null when that is
            // destroyed, which the raw _delegate can't show. A delegate that isn't a QObject is
            // therefore not called.
            if (_delegate && _delegateObject)
                _delegate->commentSuccess(saved ? *saved : commerce::GoodsComment());
            // Runs before the pop, while this screen is still on the navigation stack.
            if (_successBlock) _successBlock();
            GXTipView::showWithTitle(QStringLiteral("点评成功"));
            if (navigationController()) navigationController()->popViewController(true);
        });
}

void GoodsCommentController::textViewDidChange(pf::TextView* textView) {
    _placeHolderLabel->setHidden(!textView->text().isEmpty());
}

void GoodsCommentController::textViewDidBeginEditing(pf::TextView* textView) { moveView(textView, false); }

void GoodsCommentController::textViewDidEndEditing(pf::TextView* textView) { moveView(textView, true); }

// Scrolls the comment clear of the keyboard when editing begins and back to the top when it ends.
// The text view ends at 145 + 119 = 264. In a view 480 high with a keyboard of 216, free is 264
// and overlap 0, so the content moves up by 95. In a view 568 high, free is 352 and overlap -88;
// with the margin of 40 that is still below 1, and the offset stays 0.
void GoodsCommentController::moveView(pf::TextView* textView, bool leave) {
    const double keyboard = pf::Keyboard::shared().height();
    // A keyboard that covers nothing (the desktop's) needs no room.
    if (!leave && keyboard <= 0) return;
    const double free = std::floor(view()->frame().height() - keyboard);
    const double overlap = std::floor(textView->frame().y() + textView->frame().height()) - free;
    if (!leave && overlap + 40 >= 1) {
        _scrollView->setContentOffset(QPointF(0, overlap + 95), true);
    } else {
        _scrollView->setContentOffset(QPointF(0, 0), true);
    }
}

#include "moc_GoodsCommentController.cpp"
