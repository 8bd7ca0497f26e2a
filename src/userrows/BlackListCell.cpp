/*
 * Fills and lays out one row of the blacklist. The constructor builds the views once, and loadUser
 * can then be called again and again as the row is reused, replacing the user, texts and pictures
 * and asking for layout. The cell changes no blacklist state itself: taps go to the delegate, and
 * the button's title follows the user last loaded.
 */
#include "userrows/BlackListCell.h"

#include "kit/GXCachedImageView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "services/GXFileManager.h"
#include "users/GXUser.h"

#include <QPointer>

namespace {

constexpr double kSignatureWidth = 140;

}  // namespace

BlackListCell::BlackListCell(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    _viewHead = new GXCachedImageView(QRectF(12, 10, 60, 60));
    _viewHead->setCornerRadius(4);
    _viewHead->setClipsToBounds(true);
    _viewHead->setUserInteractionEnabled(true);
    _viewHead->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        // _user is read at the time of the tap, so the code sent is that of the user now shown.
        // Before the first loadUser, or for a user without a code, nothing is sent.
        if (_delegate && !_user.code().isEmpty()) _delegate->onHeadClicked(_user.code());
    }));
    contentView()->addSubview(_viewHead);
    _ivCertification = new pf::ImageView(pf::Image::named(QStringLiteral("circle_ic_vip")));
    _ivCertification->setHidden(true);
    contentView()->addSubview(_ivCertification);
    _labName = new pf::Label();
    _labName->setFont(pf::Font::systemFont(16));
    _labName->setTextColor(Qt::black);
    contentView()->addSubview(_labName);
    _ivGender = new pf::ImageView();
    _ivGender->setContentMode(pf::ContentMode::AspectFit);
    contentView()->addSubview(_ivGender);
    _labSignature = new pf::Label();
    _labSignature->setFont(pf::Font::systemFont(10));
    _labSignature->setTextColor(QColor::fromRgbF(0.7, 0.7, 0.7));
    _labSignature->setNumberOfLines(2);
    _labSignature->setLineBreakMode(pf::LineBreakMode::CharWrap);
    contentView()->addSubview(_labSignature);
    _btnDefriend = new pf::Button(QRectF(229, 23, 77, 34));
    _btnDefriend->titleLabel()->setFont(pf::Font::systemFont(14));
    _btnDefriend->setTitleColor(Qt::white);
    _btnDefriend->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bt_a1_normal")).resizable({11, 10, 11, 10}));
    _btnDefriend->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bt_a1_pressed")).resizable({11, 10, 11, 10}),
        pf::Control::Highlighted);
    _btnDefriend->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { defriendButtonClicked(); });
    contentView()->addSubview(_btnDefriend);
    _ivLine = new pf::ImageView();
    _ivLine->setBackgroundColor(QColor::fromRgbF(0.87, 0.87, 0.87));
    _ivLine->setHidden(true);
    addSubview(_ivLine);
}

void BlackListCell::loadUser(const GXUserSocial& user) {
    _user = user;
    _viewHead->setDefaultImage(pf::Image::named(GXUser::defaultHeadForSex(user.sex())));
    _viewHead->setLocalFilePath(GXFileManager::headFilePathForURL(user.urlHead()));
    _viewHead->setUrl(user.urlHead());
    const QString certify = user.urlAuthIcon();
    // Set both ways on each load, since a reused row may still show the badge of the user before.
    _ivCertification->setHidden(certify.isEmpty());
    if (!certify.isEmpty()) {
        const QUrl url(certify);
        const QImage cached = GXFileManager::imageWithURL(url);
        if (!cached.isNull()) {
            _ivCertification->setImage(pf::Image(cached));
        } else {
            // The download can end after the cell is destroyed; the QPointer is null by then and
            // the result is dropped. A file that does not decode as an image leaves the badge's
            // picture as it was.
            QPointer<BlackListCell> self(this);
            GXFileManager::downloadToCache(url, GXFileManager::Folder::FileCache, this,
                                           [self](const QString& path) {
                                               const QImage image(path);
                                               if (self && !image.isNull())
                                                   self->_ivCertification->setImage(pf::Image(image));
                                           });
        }
    }
    _labName->setText(user.name());
    _ivGender->setImage(pf::Image::named(user.symbolImage()));
    _labSignature->setText(user.signature());
    _btnDefriend->setTitle(user.isDefriended() ? QStringLiteral("解除黑名单") : QStringLiteral("拉入黑名单"));
    // The name's width moves the sex symbol and the signature's text sets its height, so new texts
    // need a new layout.
    setNeedsLayout();
}

void BlackListCell::defriendButtonClicked() {
    if (_delegate) _delegate->blackListCellDidDefriendButtonClicked(this);
}

void BlackListCell::layoutSubviews() {
    GXCell::layoutSubviews();
    // _ivLine is the last view the constructor creates, so once it is set all the others used
    // below exist too. A view added to the constructor after it would break this check.
    if (!_ivLine) return;
    const QRectF b = bounds();
    const QRectF head = _viewHead->frame();
    // With the avatar at (12, 10) and 60 × 60 the badge lands at (59, 56), reaching 8 past the
    // right edge and 7 past the bottom.
    _ivCertification->setFrame(QRectF(head.right() - 13, head.bottom() - 14, 21, 21));
    // The label is only as wide as its text, up to 140, so that the sex symbol can follow the name
    // closely: a name 50 wide ends at 132 and the symbol starts at 137.
    const double nameWidth =
        std::min(kSignatureWidth, pf::Font::widthOfText(_labName->text(), _labName->font()));
    const double line = pf::Font::lineHeight(_labName->font());
    _labName->setFrame(QRectF(head.right() + 10, 12, nameWidth, line));
    // Centres the 18 high symbol on the name's line: a line height of 20 puts it at y = 13.
    _ivGender->setFrame(QRectF(_labName->frame().right() + 5, 12 + (line - 18) / 2, 15, 18));
    // Measured with the label's own wrapping and two-line limit, so the frame is as high as the
    // text that can be shown.
    const QSizeF signature =
        pf::Font::sizeOfText(_labSignature->text(), _labSignature->font(),
                             QSizeF(kSignatureWidth, pf::Font::kUnbounded), pf::LineBreakMode::CharWrap, 2);
    _labSignature->setFrame(QRectF(_labName->frame().left(), _labName->frame().bottom() + 15, kSignatureWidth,
                                   signature.height()));
    _ivLine->setFrame(QRectF(4, b.height() - 1, b.width() - 8, 1));
}

#include "moc_BlackListCell.cpp"
