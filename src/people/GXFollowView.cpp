/*
 * Draws one user as a card with an avatar, a name and a check box that can be toggled. setUser()
 * stores the user, refresh() fills the views and requests the avatar if the user carries none, and
 * layoutSubviews() stacks the parts from top to bottom. The tick is held in the button's selected
 * state alone, and setting another user does not change it.
 */
#include "people/GXFollowView.h"

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

#include <QFontMetricsF>

namespace {
constexpr double kFrame[4] = {3, 0, 55, 55};
constexpr double kHeadInset = 5;
constexpr double kNameGap = 10;
constexpr double kCheckWidth = 60;
constexpr double kCheckHeight = 25;
constexpr double kCheckGap = 5;
}  // namespace

GXFollowView::GXFollowView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _ivFrame(new pf::ImageView(QRectF(), this)),
      _ivHead(new pf::ImageView(QRectF(), this)),
      _labName(new pf::Label({}, this)),
      _btnFollow(new pf::Button({}, this)) {
    _ivFrame->setImage(pf::Image::named(QStringLiteral("dynamic_avatar_recommend_bg")));
    _ivHead->setBackgroundColor(Qt::black);
    _ivHead->setCornerRadius(3);
    _ivHead->setClipsToBounds(true);
    _labName->setBackgroundColor(Qt::transparent);
    _labName->setFont(pf::Font::systemFont(14));
    _labName->setTextColor(Qt::black);
    _labName->setTextAlignment(pf::TextAlignment::Center);
    _btnFollow->setImage(pf::Image::named(QStringLiteral("com_checkbox_normal")));
    // Pressed and selected share one picture, so an empty box already looks ticked while the
    // finger is down.
    _btnFollow->setImage(pf::Image::named(QStringLiteral("com_checkbox_selected")), pf::Control::Highlighted);
    _btnFollow->setImage(pf::Image::named(QStringLiteral("com_checkbox_selected")), pf::Control::Selected);
    _btnFollow->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { check(); });
}

void GXFollowView::setUser(const GXUserSocial& user) {
    _user = user;
    refresh();
    setNeedsLayout();
}

void GXFollowView::refresh() {
    // Replaced before anything else, so the request of an earlier refresh loses its owner even
    // when the new user needs no download.
    delete _load.data();
    _load = new QObject(this);
    _labName->setText(_user.name());
    if (!_user.head().isNull()) {
        _ivHead->setImage(pf::Image(_user.head()));
        return;
    }
    // Stands in until the download arrives, and remains if the URL is unusable or the load fails.
    _ivHead->setImage(pf::Image::named(_user.defaultHead()));
    const QUrl url = _user.urlHead();
    if (url.isEmpty() || !url.isValid() || url.isRelative()) return;
    GXFileManager::loadImage(url, GXFileManager::Folder::Head, _load, [this](const QImage& image) {
        if (image.isNull()) return;
        // Kept in the card's own user, so a later refresh() finds the picture and makes no
        // request.
        _user.setHead(image);
        _ivHead->setImage(pf::Image(image));
    });
}

void GXFollowView::check() { _btnFollow->setSelected(!_btnFollow->isSelected()); }

void GXFollowView::layoutSubviews() {
    pf::View::layoutSubviews();
    const QRectF frame(kFrame[0], kFrame[1], kFrame[2], kFrame[3]);
    _ivFrame->setFrame(frame);
    // Insets the avatar by 5 on each side: the frame at (3, 0) with size 55 by 55 leaves (8, 5)
    // with 45 by 45.
    _ivHead->setFrame(frame.adjusted(kHeadInset, kHeadInset, -kHeadInset, -kHeadInset));
    const double lineHeight = QFontMetricsF(_labName->font()).height();
    // Each part hangs on the one above. The frame ends at 55, so the name starts at 65; with a
    // line height of 17 it ends at 82 and the check box starts at 87.
    _labName->setFrame(QRectF(0, frame.bottom() + kNameGap, bounds().width(), lineHeight));
    _btnFollow->setFrame(QRectF((bounds().width() - kCheckWidth) / 2, _labName->frame().bottom() + kCheckGap,
                                kCheckWidth, kCheckHeight));
}

#include "moc_GXFollowView.cpp"
