/*
 * Builds and lays out a settings row with a title and a switch, and passes the switch's changes on
 * to a delegate. The constructor creates both views and connects the switch once; each layout pass
 * then places them from the current bounds.
 */
#include "account/CellForUserCenterNews.h"

#include "account/SettingsMetrics.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/Switch.h"

namespace M = SettingsMetrics;

CellForUserCenterNews::CellForUserCenterNews(QWidget* parent)
    : CellForUserCenter(QString::fromLatin1(kReuseIdentifier), parent),
      _lblTitle(new pf::Label({}, contentView())),
      _swchSwitch(new pf::Switch({}, contentView())) {
    _lblTitle->setFont(pf::Font::systemFont(M::kTitleFont));
    _lblTitle->setTextColor(Qt::black);
    _lblTitle->setBackgroundColor(Qt::transparent);
    // The delegate is looked up at the moment of the change, so it may be set or replaced after
    // construction. It is not owned, so it must be cleared before it dies.
    _swchSwitch->addAction(pf::Control::ValueChanged, [this](pf::Control*) {
        if (_delegate) _delegate->newsCellSwitchDidChanged(this);
    });
}

void CellForUserCenterNews::layoutSubviews() {
    CellForUserCenter::layoutSubviews();
    const QRectF row = bounds().adjusted(M::kRowInset, 0, -M::kRowInset, 0);
    if (backgroundView()) backgroundView()->setFrame(row);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(row);
    _lblTitle->setFrame(row.adjusted(M::kTitleInset, 0, -M::kTitleInset, 0));
    // The switch keeps its own preferred size and is centred vertically: in a row 44 high, a
    // switch 30 high starts at 7.
    const QSizeF size = _swchSwitch->sizeThatFits({});
    _swchSwitch->setFrame(QRectF(row.right() - M::kSwitchRightInset - size.width(),
                                 (bounds().height() - size.height()) / 2, size.width(), size.height()));
}

#include "moc_CellForUserCenterNews.cpp"
