/*
 * Builds a picture thumbnail whose delete button reports the view's index to a delegate.
 */
#include "sharing/shareImageView.h"

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "sharing/MenuActionView.h"

#include <QPointer>

// The button overhangs the frame: at width 80 it spans x 65 to 85 and y -10 to 10.
shareImageView::shareImageView(const QRectF& frame)
    : pf::View(frame),
      _mainImage(new pf::ImageView(QRectF(0, 0, frame.width() - 5, frame.height() - 5))),
      _deleBtn(new pf::Button(QRectF(frame.width() - 15, -10, 20, 20))) {
    _mainImage->setContentMode(pf::ContentMode::AspectFit);
    addSubview(_mainImage);
    _deleBtn->setImage(MenuActionView::imageNamed(QStringLiteral("share_bt_close_normal.png")));
    _deleBtn->setImage(MenuActionView::imageNamed(QStringLiteral("share_bt_close_select.png")),
                       pf::Control::Highlighted);
    // Index and delegate are read at the tap, so both may be set after construction; without a
    // delegate nothing happens.
    QPointer<shareImageView> self(this);
    _deleBtn->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self && self->_delegate) self->_delegate->ClickDeleBtn(self->_index);
    });
    addSubview(_deleBtn);
}

#include "moc_shareImageView.cpp"
