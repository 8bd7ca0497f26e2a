#include "chat/FriendCell.h"

#include "chat/ChatMetrics.h"
#include "chat/ChatterHead.h"
#include "chat/HeaderClicking.h"
#include "kit/NSDateExtend.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/TapGestureRecognizer.h"
#include "services/GXFileManager.h"

#include <QPointer>
#include <QUrl>

FriendCell::FriendCell(Style style, const QString& reuseIdentifier)
    : pf::TableViewCell(style, reuseIdentifier) {
    setBackgroundColor(Qt::white);
    auto* selected = new pf::View();
    selected->setBackgroundColor(UIColorHex::hexChangeFloat(chat::kRowSelectedColor));
    setSelectedBackgroundView(selected);
    _avatar = new pf::ImageView();
    _avatar->setFrame(QRectF(10, 10, 50, 50));
    _avatar->setCornerRadius(5);
    _avatar->setClipsToBounds(true);
    _avatar->setUserInteractionEnabled(true);
    _avatar->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { onTap(); }));
    contentView()->addSubview(_avatar);
    textLabel()->setFont(pf::Font::systemFont(16));
    textLabel()->setBackgroundColor(Qt::transparent);
    detailTextLabel()->setFont(pf::Font::systemFont(14));
    detailTextLabel()->setTextColor(UIColorHex::hexChangeFloat(chat::kRowDetailColor));
    detailTextLabel()->setBackgroundColor(Qt::transparent);
    _labTime = new pf::Label();
    _labTime->setFont(pf::Font::systemFont(10));
    _labTime->setTextColor(Qt::gray);
    _labTime->setTextAlignment(pf::TextAlignment::Right);
    contentView()->addSubview(_labTime);
    _btnUnread = new pf::Button();
    _btnUnread->titleLabel()->setFont(pf::Font::boldSystemFont(12));
    _btnUnread->setUserInteractionEnabled(false);
    _btnUnread->setHidden(true);
    contentView()->addSubview(_btnUnread);
    _ivCertification = new pf::ImageView(pf::Image::named(QStringLiteral("com_ic_vip_1")));
    _ivCertification->setHidden(true);
    contentView()->addSubview(_ivCertification);
    // A partner's certification arrived: its row shows the badge exactly when it has an address.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("fcertchanged"), [this](const pf::Notification& note) {
            if (!_mchatter) return;
            if (note.userInfo.value(QStringLiteral("userid")).toString() == _mchatter->f_id)
                showCertification();
        });
    _lineView = new pf::View();
    _lineView->setBackgroundColor(UIColorHex::hexChangeFloat(chat::kRowLineColor));
    addSubview(_lineView);
}

FriendCell::~FriendCell() = default;

QString FriendCell::badgeText(int unreadCount) {
    if (unreadCount <= 0) return {};
    return unreadCount < 10 ? QString::number(unreadCount) : QStringLiteral("N");
}

QString FriendCell::detailText(const std::optional<LatterstMsg>& summary) {
    if (!summary) return {};
    if (summary->m_msgType == QLatin1String("2")) return QStringLiteral("图片消息");
    if (summary->m_msgType == QLatin1String("3")) return QStringLiteral("录音消息");
    return summary->m_msgContent;
}

void FriendCell::setMchatter(const std::shared_ptr<Chatter>& chatter,
                             const std::optional<LatterstMsg>& summary) {
    _mchatter = chatter;
    _summary = summary;
    showCertification();
    refresh();
}

void FriendCell::showCertification() {
    const QString address = _mchatter ? _mchatter->f_certifyURL : QString();
    _ivCertification->setHidden(address.isEmpty());
    if (address.isEmpty()) return;
    const QUrl url(address);
    if (GXFileManager::isFileExist(url)) {
        const QString path = GXFileManager::filePathForURL(url);
        const QImage image(path);
        if (!image.isNull()) {
            _ivCertification->setImage(pf::Image(image));
            GXFileManager::noteRead(path);
        }
        return;
    }
    QPointer<FriendCell> self(this);
    GXFileManager::downloadToCache(url, GXFileManager::Folder::FileCache, this, [self](const QString& path) {
        if (!self || path.isEmpty()) return;
        const QImage image(path);
        if (!image.isNull()) self->_ivCertification->setImage(pf::Image(image));
    });
}

void FriendCell::setFeedRow(const QString& image, const QString& title, const QString& detail, bool dot) {
    _mchatter.reset();
    _avatar->setImage(pf::Image::named(image));
    _avatar->setUserInteractionEnabled(false);
    textLabel()->setText(title);
    detailTextLabel()->setText(detail);
    _labTime->setText({});
    _btnUnread->setTitle({});
    _btnUnread->setBackgroundImage(pf::Image::named(QStringLiteral("com_tip_new_1")));
    _btnUnread->setHidden(!dot);
    _ivCertification->setHidden(true);
    setNeedsLayout();
}

void FriendCell::refresh() {
    if (!_mchatter) return;
    const QString id = _mchatter->f_id;
    const bool fixed =
        id == QLatin1String(Chatter::kSystemUser) || id == QLatin1String(Chatter::kFeedbackUser);
    if (id == QLatin1String(Chatter::kSystemUser)) {
        _avatar->setImage(pf::Image::named(QStringLiteral("friends_ic_systemmessages")));
    } else if (id == QLatin1String(Chatter::kFeedbackUser)) {
        _avatar->setImage(pf::Image::named(QStringLiteral("friends_ic_feedback")));
    } else {
        _avatar->setImage(chatterHead(*_mchatter));
        if (!_mchatter->f_iconUrl.isEmpty() && !GXFileManager::isChatFileExist(QUrl(_mchatter->f_iconUrl)))
            pf::Clock::shared().schedule(
                200, [this] { downloadHead(); }, this);
    }
    _avatar->setUserInteractionEnabled(!fixed);
    textLabel()->setText(_mchatter->f_name.isEmpty() ? id : _mchatter->f_name);
    detailTextLabel()->setText(detailText(_summary));
    const bool timed = _summary && _summary->m_msgTime && _summary->m_recvTime;
    _labTime->setText(timed ? NSDateExtend::relativeTimeString(*_summary->m_msgTime / 1000.0) : QString());
    const QString badge = badgeText(_mchatter->f_unreadCount);
    _btnUnread->setHidden(badge.isEmpty());
    _btnUnread->setTitle(badge);
    _btnUnread->setBackgroundImage(pf::Image::named(QStringLiteral("com_tip_bg")));
    _btnUnread->setTitleEdgeInsets({0, 0.5, 0, 0});
    setNeedsLayout();
}

void FriendCell::downloadHead() {
    if (!_mchatter) return;
    const QString id = _mchatter->f_id;
    if (id == QLatin1String(Chatter::kSystemUser) || id == QLatin1String(Chatter::kFeedbackUser)) return;
    const QUrl url(_mchatter->f_iconUrl);
    if (GXFileManager::isChatFileExist(url)) return;
    QPointer<FriendCell> self(this);
    GXFileManager::downloadToCache(url, GXFileManager::Folder::Chat, this, [self](const QString& path) {
        if (!self || path.isEmpty()) return;
        const QImage image(path);
        if (!image.isNull()) self->_avatar->setImage(pf::Image(image));
    });
}

void FriendCell::onTap() {
    if (!_mchatter || !_delegate) return;
    const QString id = _mchatter->f_id;
    if (id == QLatin1String(Chatter::kSystemUser) || id == QLatin1String(Chatter::kFeedbackUser)) return;
    _delegate->onHeaderClicked(id);
}

void FriendCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    if (!_lineView) return;
    const QRectF b = bounds();
    _avatar->setFrame(QRectF(10, 10, 50, 50));
    _ivCertification->setFrame(QRectF(47, 46, 21, 21));
    const QFont titleFont = textLabel()->font();
    const double titleWidth = std::min(120.0, pf::Font::widthOfText(textLabel()->text(), titleFont));
    textLabel()->setFrame(QRectF(70, 15, titleWidth, pf::Font::lineHeight(titleFont)));
    const double unreadX = textLabel()->frame().right();
    _btnUnread->setFrame(QRectF(unreadX, 5, 20, 21));
    const double timeX = _btnUnread->frame().right();
    _labTime->setFrame(QRectF(timeX, 15, b.width() - timeX - 10, pf::Font::lineHeight(_labTime->font())));
    const double detailLine = pf::Font::lineHeight(detailTextLabel()->font());
    detailTextLabel()->setFrame(QRectF(70, 60 - detailLine - 5, b.width() - 90, detailLine));
    _lineView->setFrame(QRectF(0, b.height() - 0.5, b.width(), 0.5));
}

#include "moc_FriendCell.cpp"
