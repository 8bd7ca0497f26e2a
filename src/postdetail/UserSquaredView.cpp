#include "postdetail/UserSquaredView.h"

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

#include <QPointer>

UserSquaredView::UserSquaredView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _box = new pf::View(
        QRectF((frame.width() - kBoxSide) / 2, (frame.height() - kBoxSide) / 2, kBoxSide, kBoxSide));
    addSubview(_box);
    _btnHead = new pf::Button(QRectF(17.5, 4, kAvatarSide, kAvatarSide));
    _btnHead->setCornerRadius(3);
    _btnHead->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_delegate) _delegate->userHeadDidTapped(_user);
    });
    _box->addSubview(_btnHead);
    _labName = new pf::Label(QRectF(0, 68, kBoxSide, 17));
    _labName->setFont(pf::Font::systemFont(16));
    _labName->setTextColor(Qt::black);
    _labName->setTextAlignment(pf::TextAlignment::Center);
    _box->addSubview(_labName);
}

void UserSquaredView::setUser(const GXUser& user) {
    _user = user;
    _labName->setText(user.name());
    if (!user.head().isNull()) {
        _btnHead->setImage(pf::Image(user.head()));
        return;
    }
    _btnHead->setImage(pf::Image::named(user.defaultHead()));
    if (user.urlHead().isEmpty()) return;
    // The tile is the context: a tile that went away gets no picture.
    QPointer<UserSquaredView> self(this);
    GXFileManager::loadImage(user.urlHead(), GXFileManager::Folder::Head, this, [self](const QImage& image) {
        if (!self || image.isNull()) return;
        self->_user.setHead(image);
        self->_btnHead->setImage(pf::Image(image));
    });
}
