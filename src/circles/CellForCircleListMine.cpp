/*
 * Extends the circle row with a count badge, filled by the same two calls as the base row. Both
 * overrides run the base version first and then handle the badge.
 */
#include "circles/CellForCircleListMine.h"

#include "circles/CircleTabMetrics.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace M = CircleTabMetrics;

CellForCircleListMine::CellForCircleListMine(const QString& reuseIdentifier, QWidget* parent)
    : CellForCircleList(reuseIdentifier, parent),
      _viewBadge(new pf::View(QRectF(M::kListBadge[0], M::kListBadge[1], M::kListBadge[2], M::kListBadge[3]),
                              contentView())),
      _imgvBadge(new pf::ImageView(QRectF(0, 0, M::kListBadge[2], M::kListBadge[3]), _viewBadge)),
      _lblBadge(new pf::Label(QRectF(0, 0, M::kListBadge[2], M::kListBadge[3]), _viewBadge)) {
    _lblBadge->setTextAlignment(pf::TextAlignment::Center);
    _viewBadge->setHidden(true);
}

QString CellForCircleListMine::badgeText(int numberOfApply) {
    if (numberOfApply <= 0) return {};
    // 7 gives "7", 99 gives "99", and 100 or more gives "99+"; zero and negative counts have
    // already returned an empty text.
    return numberOfApply >= 100 ? QStringLiteral("99+") : QString::number(numberOfApply);
}

void CellForCircleListMine::configureCellBasicInfo() {
    CellForCircleList::configureCellBasicInfo();
    _lblBadge->setFont(pf::Font::systemFont(14));
    _lblBadge->setTextColor(Qt::white);
}

void CellForCircleListMine::loadCircleListData(const GXCirclePtr& circle) {
    CellForCircleList::loadCircleListData(circle);
    const QString text = circle ? badgeText(circle->numberOfApply()) : QString();
    // Set on every fill, so a reused row loses the badge when the new circle has no applications
    // or is null.
    _viewBadge->setHidden(text.isEmpty());
    _lblBadge->setText(text);
}

#include "moc_CellForCircleListMine.cpp"
