/*
 * Draws the parts that chat messages share: avatar with badge, the capsule with name and time, the
 * bubble background, and the failure and progress marks. The setters store a message or user and
 * call refresh(), which decides whether the message is the user's own, fills texts and pictures
 * and asks for a layout. layoutSubviews() then places the avatar and capsule on the matching side,
 * while placeMarks() arranges bubble and marks around a content frame that must be set beforehand.
 * Pictures not yet cached arrive later through callbacks. Touches on the avatar go to the head
 * delegate.
 */
#include "chat/GXChatCell.h"

#include "chat/ChatMetrics.h"
#include "chat/ChatterHead.h"
#include "chat/GXChatServices.h"
#include "chat/HeaderClicking.h"
#include "kit/NSDateExtend.h"
#include "kit/UIColorHex.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/TapGestureRecognizer.h"
#include "services/GXFileManager.h"
#include "session/GXUserCenterModel.h"
#include "users/GXUser.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcChatCell, "campus.chat.cell")

namespace {

// Name and time share this look; setMsg() and the two-argument setUser() later recolour the name.
pf::Label* capsuleLabel(pf::View* parent) {
    auto* label = new pf::Label();
    label->setFont(pf::Font::systemFont(chat::kCapsuleFontSize));
    label->setTextColor(UIColorHex::hexChangeFloat(chat::kCapsuleTextColor));
    label->setBackgroundColor(Qt::transparent);
    parent->addSubview(label);
    return label;
}

}  // namespace

GXChatCell::GXChatCell(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _ivFrame = new pf::ImageView(pf::Image::named(QStringLiteral("friends_avatar_dialogue_bg")));
    contentView()->addSubview(_ivFrame);
    _ivHead = new pf::ImageView();
    _ivHead->setCornerRadius(3.5);
    _ivHead->setClipsToBounds(true);
    // Both gestures below are attached to this view, so it has to accept touches.
    _ivHead->setUserInteractionEnabled(true);
    // A press held until the long press acted (the moderation menu) is no tap when it lifts: the
    // tap asks as the finger lifts, before the long press's end clears the mark on the next turn.
    auto* tap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { onTap(); });
    tap->setShouldBegin([this](pf::GestureRecognizer*) { return !_headLongPressed; });
    _ivHead->addGestureRecognizer(tap);
    _ivHead->addGestureRecognizer(new pf::LongPressGestureRecognizer([this](pf::GestureRecognizer* press) {
        using State = pf::GestureRecognizer::State;
        if (press->state() == State::Began) {
            // False when the long press did nothing, for example while it is disabled; lifting the
            // finger then still counts as a tap.
            _headLongPressed = onLongPress();
        } else if (press->state() == State::Ended || press->state() == State::Cancelled) {
            // With the cell as context object, the queued call is dropped if the cell is destroyed
            // first.
            QMetaObject::invokeMethod(
                this, [this] { _headLongPressed = false; }, Qt::QueuedConnection);
        }
    }));
    contentView()->addSubview(_ivHead);
    _ivCertification = new pf::ImageView(pf::Image::named(QStringLiteral("com_ic_vip_1")));
    _ivCertification->setHidden(true);
    contentView()->addSubview(_ivCertification);
    _ctnTimeName = new pf::View();
    contentView()->addSubview(_ctnTimeName);
    // The insets keep the edges of the picture unstretched while the capsule grows with its text.
    _ivbgtn = new pf::ImageView(pf::Image::named(QStringLiteral("friends_name_bg")).resizable({7, 9, 7, 9}));
    _ctnTimeName->addSubview(_ivbgtn);
    _labName = capsuleLabel(_ctnTimeName);
    _labTime = capsuleLabel(_ctnTimeName);
    _ctnContent = new pf::View();
    contentView()->addSubview(_ctnContent);
    _ivbgctt = new pf::ImageView();
    _ctnContent->addSubview(_ivbgctt);
    _failedView = new pf::Button();
    _failedView->setImage(pf::Image::named(QStringLiteral("friends_ic_warning_normal")));
    _failedView->setImage(pf::Image::named(QStringLiteral("friends_ic_warning_select")),
                          pf::Control::Highlighted);
    _failedView->setHidden(true);
    _failedView->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { btnClicked(); });
    contentView()->addSubview(_failedView);
    _loadingView = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray);
    // Lets setCellStatus() start and stop the spinner without hiding it separately.
    _loadingView->setHidesWhenStopped(true);
    contentView()->addSubview(_loadingView);
}

GXChatCell::~GXChatCell() = default;

QString GXChatCell::relativeTimeWithInterval(double x) { return NSDateExtend::relativeTimeWithInterval(x); }

// 1 and 2 have colours of their own; other values, such as 0, get the colour capsuleLabel() starts
// with.
QColor GXChatCell::nameColorForManager(int isManager) {
    switch (isManager) {
        case 1:
            return UIColorHex::hexChangeFloat(chat::kOwnerNameColor);
        case 2:
            return UIColorHex::hexChangeFloat(chat::kManagerNameColor);
        default:
            return UIColorHex::hexChangeFloat(chat::kCapsuleTextColor);
    }
}

void GXChatCell::setMsg(const ChatMsg& message) {
    _msg = message;
    // refresh() does not touch the name colour, so code that replaces _msg has to set it as well.
    _labName->setTextColor(nameColorForManager(_msg.m_isManager));
    refresh();
}

void GXChatCell::setUser(const std::shared_ptr<Chatter>& user) {
    // Compares pointers, not contents: after a change inside the same Chatter this returns without
    // redrawing. setMsg() or the overload with a message does redraw.
    if (user == _user) return;
    _user = user;
    refresh();
}

// Has no early return, since the message can differ while the user is the same. Setting both first
// means one refresh() with a matching pair.
void GXChatCell::setUser(const std::shared_ptr<Chatter>& user, const ChatMsg& message) {
    _user = user;
    _msg = message;
    _labName->setTextColor(nameColorForManager(_msg.m_isManager));
    refresh();
}

// The three known states show at most one mark at a time. Another value is stored but leaves the
// marks as they were.
void GXChatCell::setCellStatus(int status) {
    _cellStatus = status;
    switch (status) {
        case Sending:
            _failedView->setHidden(true);
            _loadingView->startAnimating();
            break;
        case Failed:
            _failedView->setHidden(false);
            _loadingView->stopAnimating();
            break;
        case Done:
            _failedView->setHidden(true);
            _loadingView->stopAnimating();
            break;
        default:
            break;
    }
}

void GXChatCell::refresh() {
    // An empty sender is not the user's own, even when currentUser() is empty as well and the two
    // would compare equal.
    _ismine = !_msg.m_senderId.isEmpty() && _msg.m_senderId == GXChatServices::currentUser();
    QString certify;
    if (_ismine) {
        _labName->setText(QStringLiteral("我"));
        _labName->setTextAlignment(pf::TextAlignment::Right);
        _labTime->setTextAlignment(pf::TextAlignment::Left);
        // Stretching from a point 20 in from the left and top keeps the bubble's corners intact at
        // any content size.
        _ivbgctt->setImage(pf::Image::named(QStringLiteral("friends_dialogue_right")).stretchable(20, 20));
        showOwnAvatar();
        if (const GXUserCenterModel* me = GXUserCenterModel::current()) certify = me->urlAuthIcon.toString();
    } else {
        _labName->setTextAlignment(pf::TextAlignment::Left);
        _labTime->setTextAlignment(pf::TextAlignment::Right);
        _ivbgctt->setImage(pf::Image::named(QStringLiteral("friends_dialogue_left")).stretchable(20, 20));
        if (_user) {
            if (_senderId == QLatin1String(Chatter::kSystemUser)) {
                _labName->setText(QStringLiteral("系统消息"));
                _ivHead->setImage(pf::Image::named(QStringLiteral("friends_ic_systemmessages")));
            } else if (_senderId == QLatin1String(Chatter::kFeedbackUser)) {
                _labName->setText(QStringLiteral("意见反馈"));
                _ivHead->setImage(pf::Image::named(QStringLiteral("friends_ic_feedback")));
            } else {
                _labName->setText(_user->f_name);
                // Gives the cell a head at once; a picture not yet in the chat cache replaces it
                // after the download.
                _ivHead->setImage(chatterHead(*_user));
                const QUrl icon(_user->f_iconUrl);
                if (!_user->f_iconUrl.isEmpty() && !GXFileManager::isChatFileExist(icon)) {
                    // The download can outlive the cell, so the callback checks this pointer
                    // before it touches a view.
                    QPointer<GXChatCell> self(this);
                    GXFileManager::downloadToCache(icon, GXFileManager::Folder::Chat, this,
                                                   [self](const QString& path) {
                                                       if (!self || path.isEmpty()) return;
                                                       const QImage image(path);
                                                       if (!image.isNull())
                                                           self->_ivHead->setImage(pf::Image(image));
                                                   });
                }
            }
            certify = _user->f_certifyURL;
        }
    }
    showCertification(certify);
    // m_msgTime is in milliseconds and the formatter takes seconds: 1500 becomes 1.5. A time of 0
    // leaves the label empty.
    _labTime->setText(_msg.m_msgTime ? NSDateExtend::relativeTimeString(_msg.m_msgTime / 1000.0) : QString());
    // The capsule's width depends on the texts and its side on _ismine, so both need a new layout
    // after any refresh.
    setNeedsLayout();
}

// An address makes the badge visible at once, with the image it already holds; a download swaps
// the picture in later. An empty address hides it.
void GXChatCell::showCertification(const QString& address) {
    _ivCertification->setHidden(address.isEmpty());
    if (address.isEmpty()) return;
    const QUrl url(address);
    if (GXFileManager::isFileExist(url)) {
        // A cached file that is no picture leaves the badge as it is.
        const QString path = GXFileManager::filePathForURL(url);
        const QImage image(path);
        if (!image.isNull()) {
            _ivCertification->setImage(pf::Image(image));
            // Reached after the file decoded as a picture; a broken file is not noted as read.
            GXFileManager::noteRead(path);
        }
        return;
    }
    QPointer<GXChatCell> self(this);
    GXFileManager::downloadToCache(url, GXFileManager::Folder::FileCache, this, [self](const QString& path) {
        if (!self || path.isEmpty()) return;
        const QImage image(path);
        if (!image.isNull()) self->_ivCertification->setImage(pf::Image(image));
    });
}

// Without a current user the photo address is empty, so the default head for gender 0 is shown and
// nothing is downloaded.
void GXChatCell::showOwnAvatar() {
    const GXUserCenterModel* me = GXUserCenterModel::current();
    const QString photo = me ? me->mdlUserPhotoUrl : QString();
    const QUrl url(photo);
    if (!photo.isEmpty() && GXFileManager::isChatFileExist(url)) {
        // A cached file that is no picture leaves the avatar empty.
        _ivHead->setImage(pf::Image(QImage(GXFileManager::chatFilePathForURL(url))));
        return;
    }
    _ivHead->setImage(pf::Image::named(GXUser::defaultHeadForSex(me ? me->gender : 0)));
    if (photo.isEmpty()) return;
    QPointer<GXChatCell> self(this);
    GXFileManager::downloadToCache(url, GXFileManager::Folder::Chat, this, [self](const QString& path) {
        // By the time the file arrives the cell may show someone else's message; the _ismine check
        // keeps the user's own photo off that avatar.
        if (!self || path.isEmpty() || !self->_ismine) return;
        const QImage image(path);
        if (!image.isNull()) self->_ivHead->setImage(pf::Image(image));
    });
}

void GXChatCell::layoutSubviews() {
    GXCell::layoutSubviews();
    // The constructor creates the spinner last, so once it exists all the views placed below exist
    // too.
    if (!_loadingView) return;
    const QFont font = pf::Font::systemFont(chat::kCapsuleFontSize);
    // Both labels get this same width and are aligned to opposite ends, so the extra 10 is the gap
    // between the texts. Widths of 30 and 50 give w = 90 and, with 5 on each side, a capsule 100
    // wide.
    const double w =
        pf::Font::widthOfText(_labName->text(), font) + pf::Font::widthOfText(_labTime->text(), font) + 10;
    const double l = pf::Font::lineHeight(font);
    const QRectF head(_ismine ? chat::kOwnAvatarX : chat::kOtherAvatarX, chat::kAvatarY, chat::kAvatarSize,
                      chat::kAvatarSize);
    _ivHead->setFrame(head);
    _ivFrame->setFrame(head.adjusted(-4, -4, 4, 4));
    // Centres the badge roughly on the avatar's lower right corner, half of it outside.
    _ivCertification->setFrame(QRectF(head.right() - 10, head.bottom() - 11, 21, 22));
    _labName->setFrame(QRectF(5, 4, w, l));
    _labTime->setFrame(QRectF(5, 4, w, l));
    // Leaves 10 between avatar and capsule on either side. For an own message with head.left() =
    // 300 and w = 90, the capsule starts at 190 and ends at 290.
    const double capsuleX = _ismine ? head.left() - 10 - (w + 10) : head.right() + 10;
    _ctnTimeName->setFrame(QRectF(capsuleX, 3, w + 10, l + 8));
    // Reads the bounds that the frame set just above defines, so it has to come after it.
    _ivbgtn->setFrame(_ctnTimeName->bounds());
}

// Call it after _ctnContent has its final frame, and again whenever that changes, since each
// position here derives from it. spinnerTop is the spinner's distance below the content's top.
void GXChatCell::placeMarks(double spinnerTop) {
    const QRectF content = _ctnContent->frame();
    _ivbgctt->setFrame(_ctnContent->bounds());
    // The failure mark sits on the inner side of the bubble: left of an own message, right of
    // another's. The spinner below stays on the left in both cases.
    _failedView->setFrame(QRectF(_ismine ? content.left() - chat::kMarkWidth : content.right(), content.top(),
                                 chat::kMarkWidth, content.height()));
    // Leaves a strip 17 high in the middle: content 57 high gets insets of 20 above and below.
    _failedView->setImageEdgeInsets({(content.height() - 17) / 2, 13, (content.height() - 17) / 2, 13});
    _loadingView->setFrame(QRectF(content.left() - chat::kMarkWidth, content.top() + spinnerTop,
                                  chat::kMarkWidth, chat::kMarkWidth));
}

// An empty result means the avatar leads to nobody, and both touch handlers then do nothing.
QString GXChatCell::tappedUserId() const {
    const QString id = _msg.m_senderId;
    if (id.isEmpty() || id == QLatin1String(Chatter::kSystemUser) ||
        id == QLatin1String(Chatter::kFeedbackUser))
        return {};
    // The relay is not the person shown, so the id comes from the cell's user; without one there
    // is no target.
    if (id == QLatin1String(Chatter::kRoomRelay)) return _user ? _user->f_id : QString();
    return id;
}

void GXChatCell::onTap() {
    const QString id = tappedUserId();
    if (_headDelegate && !id.isEmpty()) _headDelegate->onHeaderClicked(id);
}

// The result becomes _headLongPressed, so true has to mean that the delegate was really called; it
// suppresses the tap that would follow.
bool GXChatCell::onLongPress() {
    const QString id = tappedUserId();
    if (!_enableHeadLongPressed || !_headDelegate || id.isEmpty()) return false;
    _headDelegate->onHeaderLongPressed(id);
    return true;
}

#include "moc_GXChatCell.cpp"
