/*
 * Builds and lays out a settings row whose badge follows directly after the title text. The views
 * are created once, and the badge's place is worked out again in each layout pass.
 */
#include "account/CellForUserCenterSettings.h"

#include "account/SettingsMetrics.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QFontMetricsF>

namespace M = SettingsMetrics;

CellForUserCenterSettings::CellForUserCenterSettings(QWidget* parent)
    : CellForUserCenter(QString::fromLatin1(kReuseIdentifier), parent),
      _labTitle(new pf::Label({}, contentView())),
      _ivNew(new pf::ImageView(QRectF(), contentView())) {
    _labTitle->setFont(pf::Font::systemFont(M::kTitleFont));
    _labTitle->setTextColor(Qt::black);
    _labTitle->setBackgroundColor(Qt::transparent);
    _ivNew->setImage(pf::Image::namedWithoutCache(QStringLiteral("com_tip_new")));
    // The badge starts hidden and nothing in this class shows it; the code that fills the row does
    // so through `ivNew()`.
    _ivNew->setHidden(true);
}

void CellForUserCenterSettings::layoutSubviews() {
    CellForUserCenter::layoutSubviews();
    const QRectF row = bounds().adjusted(M::kRowInset, 0, -M::kRowInset, 0);
    if (backgroundView()) backgroundView()->setFrame(row);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(row);
    const QRectF title = row.adjusted(M::kTitleInset, 0, -M::kTitleInset, 0);
    _labTitle->setFrame(title);
    // Measures the text itself, as the label's frame spans the row. With a title starting at 20
    // and a text 64 wide, the badge starts at 84 plus the gap. A text changed later moves the
    // badge only at the next layout.
    const double textWidth = QFontMetricsF(_labTitle->font()).horizontalAdvance(_labTitle->text());
    _ivNew->setFrame(
        QRectF(title.x() + textWidth + M::kBadgeGap, M::kBadgeTop, M::kBadgeWidth, M::kBadgeHeight));
}

#include "moc_CellForUserCenterSettings.cpp"
