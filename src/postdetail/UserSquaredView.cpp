/*
 * Draws one participant and fetches the pictures it lacks. The constructor builds the fixed layout
 * once; setUser then fills it and may be called again for another user. The avatar and the
 * certification icon load independently, each with its own PendingCall, and a download's callback
 * reads the picture back through GXFileManager.
 */
#include "postdetail/UserSquaredView.h"

#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

UserSquaredView::UserSquaredView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    // In a tile 93.75 wide and 131 high the box starts at (4.375, 23).
    _box = new pf::View(
        QRectF((frame.width() - kBoxSide) / 2, (frame.height() - kBoxSide) / 2, kBoxSide, kBoxSide));
    addSubview(_box);
    _btnHead = new pf::Button(QRectF(17.5, 4, kAvatarSide, kAvatarSide));
    _btnHead->setCornerRadius(3);
    // _user is read at the tap, so the delegate gets the user set last, including an avatar loaded
    // since.
    _btnHead->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_delegate) _delegate->userHeadDidTapped(_user);
    });
    _box->addSubview(_btnHead);
    _labName = new pf::Label(QRectF(0, 68, kBoxSide, 17));
    _labName->setFont(pf::Font::systemFont(16));
    _labName->setTextColor(Qt::black);
    _labName->setTextAlignment(pf::TextAlignment::Center);
    _box->addSubview(_labName);
    // The icon overlaps the avatar's lower right corner: the avatar ends at (67.5, 54), and the
    // icon starts at (54.5, 41).
    _ivAuth = new pf::ImageView(QRectF(54.5, 41, kAuthSide, kAuthSide));
    _box->addSubview(_ivAuth);
    _spinner = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray);
    _spinner->setFrame(QRectF(QPointF(), QSizeF(kSpinnerSide, kSpinnerSide)));
    _spinner->setCenter(_btnHead->frame().center());
    _box->addSubview(_spinner);
}

// The callbacks capture this, so both downloads are cancelled before the members go.
UserSquaredView::~UserSquaredView() {
    _request.cancel();
    _authRequest.cancel();
}

void UserSquaredView::setUser(const GXUser& user) {
    // Cancelling comes first, so a late picture of the previous user cannot land on the new one.
    _request.cancel();
    _authRequest.cancel();
    _spinner->stopAnimating();
    _user = user;
    _labName->setText(user.name());

    // Cleared first, because a user without an icon, or a failed download, would otherwise keep
    // the previous user's.
    _ivAuth->setImage({});
    if (const QString address = user.urlAuthIcon(); !address.isEmpty()) {
        const QUrl auth(address);
        const QByteArray cached = GXFileManager::fileWithURL(auth);
        if (!cached.isNull()) {
            _ivAuth->setImage(pf::Image::fromData(cached));
        } else {
            _authRequest = GXFileManager::download(
                auth, GXFileManager::filePathForURL(auth), GXFileManager::timeoutSeconds(), this,
                [this, auth](const ServiceFailure& failure) {
                    if (!failure) _ivAuth->setImage(pf::Image::fromData(GXFileManager::fileWithURL(auth)));
                });
        }
    }

    // A picture the user already carries wins over cache and download.
    if (!user.head().isNull()) {
        _btnHead->setImage(pf::Image(user.head()));
        return;
    }
    // The default picture stays when there is no address, the download fails or the file holds no
    // readable image.
    _btnHead->setImage(pf::Image::named(user.defaultHead()));
    const QUrl head = user.urlHead();
    if (head.isEmpty()) return;
    if (const QImage cached = GXFileManager::headWithURL(head); !cached.isNull()) {
        _user.setHead(cached);
        _btnHead->setImage(pf::Image(cached));
        return;
    }
    _spinner->startAnimating();
    _request = GXFileManager::download(head, GXFileManager::headFilePathForURL(head),
                                       GXFileManager::timeoutSeconds(), this,
                                       [this, head](const ServiceFailure& failure) {
                                           _spinner->stopAnimating();
                                           if (failure) return;
                                           const QImage image = GXFileManager::headWithURL(head);
                                           if (image.isNull()) return;
                                           // Kept in the tile's user too, so user() and later taps
                                           // carry the picture.
                                           _user.setHead(image);
                                           _btnHead->setImage(pf::Image(image));
                                       });
}

#include "moc_UserSquaredView.cpp"
