/*
 * Builds a card from a background, two headings with a line under each, and an empty area for
 * content. The constructor creates the views without frames, and layoutSubviews then gives them
 * fixed places.
 */
#include "usercenter/CellActivityReommend.h"

#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {

pf::Label* cardLabel() {
    auto* label = new pf::Label();
    label->setBackgroundColor(Qt::transparent);
    label->setTextColor(Qt::black);
    label->setFont(pf::Font::systemFont(17));
    label->setTextAlignment(pf::TextAlignment::Center);
    return label;
}

}  // namespace

CellActivityReommend::CellActivityReommend(const QString& reuseIdentifier)
    : GXCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    // Added first, so that the later views lie above the background.
    _ivbg = new pf::ImageView();
    contentView()->addSubview(_ivbg);
    _labRecmTitle = cardLabel();
    contentView()->addSubview(_labRecmTitle);
    _ivLinetop = new pf::ImageView();
    contentView()->addSubview(_ivLinetop);
    _labRecmSubTitle = cardLabel();
    contentView()->addSubview(_labRecmSubTitle);
    _ivLinebottom = new pf::ImageView();
    contentView()->addSubview(_ivLinebottom);
    _vRecmContent = new pf::View();
    _vRecmContent->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_vRecmContent);
}

void CellActivityReommend::layoutSubviews() {
    GXCell::layoutSubviews();
    // The content area is the last view created, so once it exists the other five do too. A layout
    // pass during construction stops here.
    if (!_vRecmContent) return;
    _ivbg->setFrame(QRectF(0, 0, bounds().width(), 285));
    _labRecmTitle->setFrame(QRectF(20, 38, 280, 21));
    _ivLinetop->setFrame(QRectF(10, 90, 300, 1));
    _labRecmSubTitle->setFrame(QRectF(20, 95, 280, 21));
    _ivLinebottom->setFrame(QRectF(10, 120, 300, 1));
    // Ends at 155 + 110 = 265, which leaves 20 points of the 285-point background below it.
    _vRecmContent->setFrame(QRectF(30, 155, 260, 110));
}

#include "moc_CellActivityReommend.cpp"
