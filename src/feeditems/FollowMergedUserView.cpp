/*
 * Shows one user as avatar, badge, name and department, and reports a tap with the stored user.
 * setUser() copies the user, fills the labels, asks for the pictures and requests a layout. A
 * loaded avatar is also written into the stored copy, so the user a tap reports may carry a
 * picture that setUser() was not given.
 */
#include "feeditems/FollowMergedUserView.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"

FollowMergedUserView::FollowMergedUserView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _ivHead(FeedCellParts::pictureView()),
      _ivCertification(new pf::ImageView()),
      _labName(FeedCellParts::label(15, "000000")),
      _labSchool(FeedCellParts::label(11, "9c9c9c")) {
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
    if (!user.head().isNull()) {
        // Keeps a late avatar of the previous user from replacing this one.
        FeedImages::forget(_ivHead);
        _ivHead->setImage(pf::Image(user.head()));
    } else {
        // Set before load(), which may put a cached avatar in place before it returns.
        _ivHead->setImage(pf::Image::named(user.defaultHead()));
        FeedImages::load(_ivHead, user.urlHead(), GXFileManager::Folder::Head, [this](const QImage& image) {
            // Lets user() and the delegate hand on the avatar together with the user.
            _user.setHead(image);
            _ivHead->setImage(pf::Image(image));
        });
    }
    _ivCertification->setHidden(user.urlAuthIcon().isEmpty());
    // Called for an empty address too: that makes the view forget the previous user's badge, whose
    // download could still be running.
    FeedImages::load(_ivCertification, QUrl(user.urlAuthIcon()), GXFileManager::Folder::FileCache,
                     [this](const QImage& image) { _ivCertification->setImage(pf::Image(image)); });
    setNeedsLayout();
}

void FollowMergedUserView::tapped() {
    if (_delegate) _delegate->didClickUser(_user);
}

void FollowMergedUserView::didMoveToSuperview() {
    // Leaving the row: the avatar download's picture is no longer wanted.
    if (!superview()) FeedImages::forget(_ivHead);
}

void FollowMergedUserView::layoutSubviews() {
    const QRectF b = bounds();
    _ivHead->setFrame(QRectF(5, 5, 30, 30));
    // The avatar ends at 35 both ways, so the badge starts at (21, 19) and reaches 7 points past
    // its right edge and 5 below.
    const QRectF head = _ivHead->frame();
    // The badge over the avatar's lower right corner.
    _ivCertification->setFrame(QRectF(head.right() - 14, head.bottom() - 16, 21, 21));
    _labName->setFrame(QRectF(40, 5, b.width() - 45, pf::Font::lineHeight(_labName->font())));
    const double school = pf::Font::lineHeight(_labSchool->font());
    // Stands on the avatar's bottom line: a line height of 13 puts its top at 22.
    _labSchool->setFrame(QRectF(40, head.bottom() - school, b.width() - 45, school));
}

#include "moc_FollowMergedUserView.cpp"
