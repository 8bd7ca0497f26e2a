/*
 * Shows a circle as icon, title, description and a line of three counters. The host creates the
 * row, calls configureCellBasicInfo for fonts and colours, then loadCircleListData for each
 * circle, which asks for a new layout. layoutSubviews measures the texts with the labels' fonts,
 * so the fonts must be in place before the layout for the sizes to be right. Positions and limits
 * come from CircleTabMetrics.
 */
#include "circles/CellForCircleList.h"

#include "circles/CircleTabMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {
namespace M = CircleTabMetrics;

QRectF listRect(const double (&r)[4]) { return QRectF(r[0], r[1], r[2], r[3]); }

// The text's width is capped before the pad is added, so a very long count can't push the counters
// after it out of the row.
double counterWidth(const pf::Label* label) {
    return std::min(M::kListCounterMeasure, QFontMetricsF(label->font()).horizontalAdvance(label->text())) +
           M::kListCounterPad;
}
}  // namespace

CellForCircleList::CellForCircleList(const QString& reuseIdentifier, QWidget* parent)
    : CellForCircle(reuseIdentifier, parent),
      _imgvIcon(new pf::ImageView(listRect(M::kListIcon), contentView())),
      _lblTitle(new pf::Label(listRect(M::kListTitle), contentView())),
      _lblDescription(new pf::Label({}, contentView())),
      _lblPost(new pf::Label({}, contentView())),
      _lblEssence(new pf::Label({}, contentView())),
      _lblMember(new pf::Label({}, contentView())),
      _seperatorView(new pf::View({}, contentView())),
      _seperatorView2(new pf::View({}, contentView())),
      _icon(this, _imgvIcon, {QStringLiteral("circle_ic_defaultavatar_140"), {}, {}, true, true}) {
    // Layout later reads x, y and width back from this frame and replaces only the height, so the
    // values set here are the lasting ones.
    _lblDescription->setFrame(QRectF(M::kListTitle[0], M::kListDescriptionTop, M::kListTitle[2], 0));
    _lblDescription->setNumberOfLines(0);
    const QColor line = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kListCounterColor));
    _seperatorView->setBackgroundColor(line);
    _seperatorView2->setBackgroundColor(line);
}

// Virtual and left to the host, since a call from this constructor would not reach a subclass's
// override.
void CellForCircleList::configureCellBasicInfo() {
    setBackgroundColor(Qt::transparent);
    _imgvIcon->setCornerRadius(M::kListIconRadius);
    _imgvIcon->setClipsToBounds(true);
    _lblTitle->setFont(pf::Font::systemFont(16));
    _lblTitle->setTextColor(Qt::black);
    // The highlighted colours equal the normal ones, so the texts look the same while the row is
    // selected.
    _lblTitle->setHighlightedTextColor(Qt::black);
    const QColor description = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kListDescriptionColor));
    _lblDescription->setFont(pf::Font::systemFont(14));
    _lblDescription->setTextColor(description);
    _lblDescription->setHighlightedTextColor(description);
    const QColor counter = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kListCounterColor));
    for (pf::Label* label : {_lblPost, _lblEssence, _lblMember}) {
        label->setFont(pf::Font::systemFont(10));
        label->setTextColor(counter);
        label->setHighlightedTextColor(counter);
    }
}

void CellForCircleList::loadCircleListData(const GXCirclePtr& circle) {
    // Called even for a null circle, so the icon is told that there is none; the texts then stay
    // as they were.
    _icon.show(circle);
    if (!circle) return;
    _lblTitle->setText(circle->mdlName);
    _lblDescription->setText(circle->mdlDescription);
    _lblPost->setText(QStringLiteral("帖子 %1").arg(circle->mdlNumberPost.toString()));
    _lblEssence->setText(QStringLiteral("精华 %1").arg(circle->mdlNumberEssence.toString()));
    _lblMember->setText(QStringLiteral("成员 %1").arg(circle->mdlNumberMember.toString()));
    setNeedsLayout();
}

void CellForCircleList::layoutSubviews() {
    CellForCircle::layoutSubviews();
    // The base class has just applied its own 4-point inset to these views. This must come after
    // that call for the list's inset to win.
    const QRectF inset = bounds().adjusted(M::kListBackgroundInset, 0, -M::kListBackgroundInset, 0);
    if (backgroundView()) backgroundView()->setFrame(inset);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(inset);

    // The description keeps its place and width; its height follows its text, at most 40 pt.
    const QRectF description = _lblDescription->frame();
    double height = 0;
    if (!_lblDescription->text().isEmpty()) {
        const QRectF needed = QFontMetricsF(_lblDescription->font())
                                  .boundingRect(QRectF(0, 0, description.width(), 1000), Qt::TextWordWrap,
                                                _lblDescription->text());
        // A text needing 51 points gets 40 and one needing 17 gets 17; an empty text keeps the 0
        // from above.
        height = std::min(M::kListDescriptionMax, needed.height());
    }
    _lblDescription->setFrame(QRectF(description.x(), description.y(), description.width(), height));

    // The counters are placed from the bottom edge, with one point left free below them.
    const double bottom = bounds().height() - 1;
    const double top = bottom - M::kListCounterHeight;
    double x = _lblTitle->frame().x();
    // Places a label at x and moves x past it by its width and the gap, so the order of the calls
    // is the order on screen.
    const auto place = [&](pf::Label* label) {
        const double width = counterWidth(label);
        label->setFrame(QRectF(x, top, width, M::kListCounterHeight));
        x += width + M::kListCounterGap;
    };
    place(_lblPost);
    // x already points at the next counter here, so the line is set back from it by the pad and
    // falls between the two. It has to be placed before the next place call moves x on.
    _seperatorView->setFrame(
        QRectF(x - M::kListCounterPad, top + M::kListCounterPad, M::kListSeparator[0], M::kListSeparator[1]));
    place(_lblEssence);
    _seperatorView2->setFrame(
        QRectF(x - M::kListCounterPad, top + M::kListCounterPad, M::kListSeparator[0], M::kListSeparator[1]));
    place(_lblMember);
}

#include "moc_CellForCircleList.cpp"
