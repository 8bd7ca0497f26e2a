/*
 * Builds the result page of the running count once, in the constructor, from the size of the frame
 * it gets. The slogan and the badge hang from the top edge, while the card number and the logout
 * link are measured up from the bottom. The owner fills in the texts and the count through the
 * accessors.
 */
#include "campus/HeraldInfoView.h"

#include "campus/CampusMetrics.h"
#include "campus/CountView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"

namespace M = CampusMetrics;

HeraldInfoView::HeraldInfoView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    const double w = frame.width();
    const double h = frame.height();
    const QColor text = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kHeraldTextColor));
    const QColor link = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kHeraldLinkColor));
    _labSlogan = new pf::Label(QRectF(0, 0, w, 106), this);
    _labSlogan->setFont(pf::Font::systemFont(16));
    _labSlogan->setTextColor(text);
    _labSlogan->setTextAlignment(pf::TextAlignment::Center);
    _labSlogan->setNumberOfLines(0);
    _labSlogan->setBackgroundColor(Qt::transparent);
    // Starts at 106, exactly where the slogan's label ends, so the two heights must change
    // together.
    _viewCount = new CountView(QRectF((w - M::kCountSize) / 2, 106, M::kCountSize, M::kCountSize), this);
    _labCode = new pf::Label(QRectF(0, h - 70, w, 13), this);
    _labCode->setFont(pf::Font::systemFont(12));
    _labCode->setTextColor(text);
    _labCode->setTextAlignment(pf::TextAlignment::Center);
    _labCode->setBackgroundColor(Qt::transparent);
    _btnLogout = new pf::Button(QRectF((w - 112) / 2, h - 55, 112, 24), this);
    _btnLogout->setTitle(QStringLiteral("退出当前一卡通账号"));
    _btnLogout->titleLabel()->setFont(pf::Font::systemFont(12));
    _btnLogout->setTitleColor(link);
    // Underlines the button's title: the button ends at h - 31 and the line lies 7 above that, at
    // h - 38.
    _viewLine = new pf::View(QRectF((w - 112) / 2, h - 55 + 24 - 7, 112, 0.5), this);
    _viewLine->setBackgroundColor(link);
}

#include "moc_HeraldInfoView.cpp"
