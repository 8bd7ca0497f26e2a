/*
 * Lays out one settings row whose subviews are all created up front, whatever the row shows. The
 * constructor puts them in the content view and passes switch changes on to the delegate. Frames
 * are worked out only in the layout pass, from the current bounds, icon and label text, so a
 * change to any of these shows its effect on positions at the next pass.
 */
#include "account/AccountCell.h"

#include "account/SettingsMetrics.h"
#include "kit/GXCell.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Switch.h"
#include "platform/TextField.h"

namespace M = SettingsMetrics;

namespace {
constexpr double kIconSize = 34;
constexpr double kIconLeft = 14;
constexpr double kLabelGap = 10;
constexpr double kLabelWidthWithIcon = 130;
constexpr double kLabelWidth = 80;
constexpr double kFieldRightInset = 10;
// The offset runs from the cell's right edge to the view's left edge, so the arrow ends 27 - 7 =
// 20 short of the edge. The badge uses the same order and also ends at 41 - 21 = 20.
constexpr double kArrow[3] = {27, 7, 10};  // right offset, width, height
constexpr double kBadge[3] = {41, 21, 22};
// Compared with the label's whole text during layout: a row whose wording differs at all gets the
// normal width.
const QString kWideLabel = QStringLiteral("关注好友推荐");
}  // namespace

AccountCell::AccountCell(QWidget* parent)
    : pf::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent),
      _imgview(new pf::ImageView(QRectF(), contentView())),
      _labText(new pf::Label({}, contentView())),
      _tfText(new pf::TextField({}, contentView())),
      _swtch(new pf::Switch({}, contentView())),
      _ivAccessory(new pf::ImageView(QRectF(), contentView())),
      _ivVIP(new pf::ImageView(QRectF(), contentView())) {
    setBackgroundColor(Qt::transparent);
    _labText->setBackgroundColor(Qt::transparent);
    _tfText->setBackgroundColor(Qt::transparent);
    _ivAccessory->setImage(pf::Image::named(QStringLiteral("com_arrows_right")));
    _ivVIP->setImage(pf::Image::named(QStringLiteral("circle_ic_vip")));
    _swtch->addAction(pf::Control::ValueChanged, [this](pf::Control*) {
        // The delegate receives the cell, not the switch, and may be unset.
        if (_delegate) _delegate->accountCellSwitchChanged(this);
    });
}

void AccountCell::setBgtype(int type) {
    _bgtype = type;
    // Each slot gets a background from its own call; their frames are set in layoutSubviews.
    setBackgroundView(GXCell::cellBGForType(type, false));
    setSelectedBackgroundView(GXCell::cellBGForType(type, false));
}

void AccountCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    const QRectF row(M::kRowInset, 0, w - 2 * M::kRowInset, h);
    if (backgroundView()) backgroundView()->setFrame(row);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(row);
    // Without an image the icon's frame is empty and the label moves left to the plain margin.
    const bool icon = !_imgview->image().isNull();
    _imgview->setFrame(icon ? QRectF(kIconLeft, (h - kIconSize) / 2, kIconSize, kIconSize) : QRectF());
    const double labelX = icon ? kIconLeft + kIconSize + kLabelGap : M::kCellLabelLeft;
    // The wide label wins over the icon case. Otherwise, with an icon in a cell 320 wide, the
    // label starts at 14 + 34 + 10 = 58, the field at 58 + 130 = 188, and the field is 320 - 10 -
    // 188 = 122 wide.
    const double labelWidth = _labText->text() == kWideLabel ? M::kCellLabelWideWidth
                              : icon                         ? kLabelWidthWithIcon
                                                             : kLabelWidth;
    _labText->setFrame(QRectF(labelX, 0, labelWidth, h));
    const double fieldX = labelX + labelWidth;
    _tfText->setFrame(QRectF(fieldX, 0, w - kFieldRightInset - fieldX, h));
    // The switch decides its own size; only its right inset and vertical centring are set here.
    const QSizeF size = _swtch->sizeThatFits({});
    _swtch->setFrame(QRectF(w - M::kSwitchCellRightInset - size.width(), (h - size.height()) / 2,
                            size.width(), size.height()));
    _ivAccessory->setFrame(QRectF(w - kArrow[0], (h - kArrow[2]) / 2, kArrow[1], kArrow[2]));
    _ivVIP->setFrame(QRectF(w - kBadge[0], (h - kBadge[2]) / 2, kBadge[1], kBadge[2]));
}

#include "moc_AccountCell.cpp"
