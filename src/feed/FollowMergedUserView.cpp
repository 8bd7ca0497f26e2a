/*
 * Shows one user as a tappable card with a head picture, a certification badge and two lines of
 * text. setUser keeps a copy of the user, fills the labels and starts the picture loads. A head
 * that arrives later is also stored in the copy, so the delegate receives it with the user on a
 * tap.
 */
#include "feed/FollowMergedUserView.h"

#include "feed/FeedCellParts.h"
#include "feed/FeedImages.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"

FollowMergedUserView::FollowMergedUserView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _ivHead(FeedCellParts::pictureView()),
      _ivCertification(new pf::ImageView()),
      _labName(FeedCellParts::label(13, "41abbb")),
      _labSchool(FeedCellParts::label(10, "9c9c9c")) {
    setBorder(0.5, QColor::fromRgbF(0.8, 0.8, 0.8, 0.6));
    addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { tapped(); }));
    addSubview(_ivHead);
    addSubview(_ivCertification);
    addSubview(_labName);
    addSubview(_labSchool);
}

FollowMergedUserView::~FollowMergedUserView() = default;

void FollowMergedUserView::setUser(const GXUserSocial& user) {
    _user = user;
    _labName->setText(user.name());
    _labSchool->setText(user.nameDepartment());
    // A head the user already carries is shown without a load. The view is forgotten first because
    // an earlier setUser may have started a load whose callback would replace this picture.
    if (!user.head().isNull()) {
        FeedImages::forget(_ivHead);
        _ivHead->setImage(pf::Image(user.head()));
    } else {
        _ivHead->setImage(pf::Image::named(user.defaultHead()));
        FeedImages::load(_ivHead, user.urlHead(), GXFileManager::Folder::Head, [this](const QImage& image) {
            _user.setHead(image);
            _ivHead->setImage(pf::Image(image));
        });
    }
    // Hiding the badge keeps an icon set for an earlier user from showing on one without an icon
    // address.
    _ivCertification->setHidden(user.urlAuthIcon().isEmpty());
    FeedImages::load(_ivCertification, QUrl(user.urlAuthIcon()), GXFileManager::Folder::FileCache,
                     [this](const QImage& image) { _ivCertification->setImage(pf::Image(image)); });
    setNeedsLayout();
}

void FollowMergedUserView::tapped() {
    if (_delegate) _delegate->didClickUser(_user);
}

void FollowMergedUserView::layoutSubviews() {
    const QRectF b = bounds();
    _ivHead->setFrame(QRectF(5, 5, 30, 30));
    // The badge starts at 26 while the head ends at 35, so it covers the head's lower right
    // corner; it was added after the head and lies above it.
    _ivCertification->setFrame(QRectF(26, 26, 13, 13));
    // Text starts at 40 and leaves 5 points free on the right: a width of 200 gives labels of 155,
    // ending at 195.
    _labName->setFrame(QRectF(40, 4, b.width() - 45, pf::Font::lineHeight(_labName->font())));
    _labSchool->setFrame(
        QRectF(40, _labName->frame().bottom() + 2, b.width() - 45, pf::Font::lineHeight(_labSchool->font())));
}
