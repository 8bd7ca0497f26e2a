/*
 * Builds a table row for one circle and refills it whenever another circle is bound. The
 * constructor places the icon, labels and mark at fixed rectangles inside the content view, while
 * the two hairlines belong to the cell itself. setCircleModel then sends the circle to the icon
 * helper and its texts to the labels. Whatever depends on the row's size, namely the backgrounds
 * and hairlines, gets its frame in layoutSubviews instead.
 */
#include "circles/GXCircleRootCell.h"

#include "circles/CircleTabMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
namespace M = CircleTabMetrics;
// Reads the four numbers as x, y, width and height; the reference to an array of four makes any
// other length a compile error.
QRectF rootRect(const double (&r)[4]) { return QRectF(r[0], r[1], r[2], r[3]); }
const QString kHotDefault = QStringLiteral("circle_ic_defaultavatar_24hot");
}  // namespace

// Members are initialised in the order the class declares them, so _ivIcon has to stay declared
// ahead of _icon, which receives that pointer.
GXCircleRootCell::GXCircleRootCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent),
      _ivIcon(new pf::ImageView(rootRect(M::kRowIcon), contentView())),
      _labName(new pf::Label(rootRect(M::kRootName), contentView())),
      _labDesc(new pf::Label(rootRect(M::kRootDescription), contentView())),
      _labInfo(new pf::Label(rootRect(M::kRootInfo), contentView())),
      _chatButton(new pf::Button(rootRect(M::kRootMark), contentView())),
      _ivLineTop(new pf::View({}, this)),
      _ivLineBottom(new pf::View({}, this)),
      _icon(this, _ivIcon, {QStringLiteral("circle_ic_defaultavatar_list_120"), kHotDefault, kHotDefault}) {
    _ivIcon->setCornerRadius(M::kRowIconRadius);
    _ivIcon->setClipsToBounds(true);
    _ivIcon->setImage(pf::Image::named(QStringLiteral("circle_ic_defaultavatar_list_120")));
    _labName->setFont(pf::Font::systemFont(16));
    _labName->setLineBreakMode(pf::LineBreakMode::TruncateTail);
    _labDesc->setFont(pf::Font::systemFont(13));
    _labDesc->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kListDescriptionColor)));
    _labInfo->setFont(pf::Font::systemFont(10));
    _labInfo->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kRootInfoColor)));
    _chatButton->setImage(pf::Image::named(QStringLiteral("circle_ic_info")));
    // The mark is a plain indicator, so it takes no touches; it stays hidden until a bound circle
    // has hasNewFeed set.
    _chatButton->setUserInteractionEnabled(false);
    _chatButton->setHidden(true);
    const QColor line = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kLineColor));
    _ivLineTop->setBackgroundColor(line);
    _ivLineBottom->setBackgroundColor(line);
    auto* background = new pf::View();
    background->setBackgroundColor(Qt::white);
    setBackgroundView(background);
    auto* selected = new pf::View();
    selected->setBackgroundColor(line);
    setSelectedBackgroundView(selected);
}

void GXCircleRootCell::setCircleModel(const GXCirclePtr& circle) {
    _circleModel = circle;
    _icon.show(circle);
    // A null circle has already been stored and passed to the icon; returning here guards the
    // dereferences below.
    if (!circle) return;
    _labName->setText(circle->mdlName);
    _labDesc->setText(circle->mdlNewestPostTitle);
    // One arg call with three strings substitutes them in a single pass. Counts 12, 3 and 45 read
    // "帖子 12  |  精华 3  |  成员 45".
    _labInfo->setText(QStringLiteral("帖子 %1  |  精华 %2  |  成员 %3")
                          .arg(circle->mdlNumberPost.toString(), circle->mdlNumberEssence.toString(),
                               circle->mdlNumberMember.toString()));
    _chatButton->setHidden(!circle->hasNewFeed);
}

void GXCircleRootCell::layoutSubviews() {
    GXCell::layoutSubviews();
    const QRectF b = bounds();
    if (backgroundView()) backgroundView()->setFrame(b);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(b);
    // Both lines are half a unit thick and stay inside the bounds: in a row 60 high the lower one
    // starts at 59.5.
    _ivLineTop->setFrame(QRectF(0, 0, b.width(), 0.5));
    _ivLineBottom->setFrame(QRectF(0, b.height() - 0.5, b.width(), 0.5));
}

#include "moc_GXCircleRootCell.cpp"
