/*
 * Builds and fills the row of one recommended circle: icon, name, description and counters. All
 * subviews sit at fixed rectangles in the content view from construction on, and setCircleModel
 * passes the circle to the icon helper and its texts to the labels.
 */
#include "circles/GXRecommendCell.h"

#include "circles/CircleTabMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
namespace M = CircleTabMetrics;
// Takes x, y, width and height in that order, from an array of exactly four numbers.
QRectF recommendRect(const double (&r)[4]) { return QRectF(r[0], r[1], r[2], r[3]); }
const QString kRecommendDefault = QStringLiteral("circle_ic_defaultavatar_24hot");
}  // namespace

// _icon receives _ivIcon, so the class must keep declaring the image view first; declaration order
// decides initialisation order.
GXRecommendCell::GXRecommendCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent),
      _ivIcon(new pf::ImageView(recommendRect(M::kRowIcon), contentView())),
      _labTitle(new pf::Label(recommendRect(M::kRecommendTitle), contentView())),
      _labDesc(new pf::Label(recommendRect(M::kRecommendDescription), contentView())),
      _labNumber(new pf::Label(recommendRect(M::kRecommendNumber), contentView())),
      _icon(this, _ivIcon, {kRecommendDefault, kRecommendDefault, {}}) {
    _ivIcon->setCornerRadius(M::kRowIconRadius);
    _ivIcon->setClipsToBounds(true);
    // Gives the row a picture before any circle is bound.
    _ivIcon->setImage(pf::Image::named(kRecommendDefault));
    _labTitle->setFont(pf::Font::systemFont(16));
    _labDesc->setFont(pf::Font::systemFont(14));
    _labDesc->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kRecommendDescriptionColor)));
    _labNumber->setFont(pf::Font::systemFont(12));
    _labNumber->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kListCounterColor)));
}

void GXRecommendCell::setCircleModel(const GXCirclePtr& circle) {
    if (circle && circle == _circleModel) return;
    _circleModel = circle;
    _icon.show(circle);
    // The icon helper is given the null circle as well; the labels need a real one, so the method
    // stops here.
    if (!circle) return;
    _labTitle->setText(circle->mdlName);
    _labDesc->setText(circle->mdlDescription);
    // The three strings are filled in together, in the order posts, essence posts, members: 8, 2
    // and 30 give "帖子 8  |  精华 2  |  成员 30".
    _labNumber->setText(QStringLiteral("帖子 %1  |  精华 %2  |  成员 %3")
                            .arg(circle->mdlNumberPost.toString(), circle->mdlNumberEssence.toString(),
                                 circle->mdlNumberMember.toString()));
}

#include "moc_GXRecommendCell.cpp"
