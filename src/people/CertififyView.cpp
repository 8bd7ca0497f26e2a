/*
 * Sets two 22 by 22 icons side by side with a gap of 1 in a 45 wide strip; only the certification
 * picture is set here, the other is left to the user of the view.
 */
#include "people/CertififyView.h"

#include "platform/Image.h"
#include "platform/ImageView.h"

CertififyView::CertififyView(QWidget* parent)
    : pf::View(QRectF(0, 8, 45, 25), parent),
      _genderIcon(new pf::ImageView(QRectF(0, 2, 22, 22), this)),
      _authIcon(new pf::ImageView(QRectF(23, 2, 22, 22), this)) {
    _authIcon->setImage(pf::Image::named(QStringLiteral("circle_ic_vip")));
}

#include "moc_CertififyView.cpp"
