/*
 * Draws one option of a vote and handles its checking. setVoteItem() fills the texts and lays the
 * view out at once, since the length of the bar follows the share. Touches go to a button over the
 * whole option; click() toggles it and passes the held item to the delegate. setCanVote() decides
 * both whether that button shows and how much width the texts give up for it.
 */
#include "feeditems/GXVoteItemView.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/GXDCellHeights.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <cstdio>

GXVoteItemView::GXVoteItemView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _labDesc(FeedCellParts::label(10, "545b5e")),
      _ivbg(new pf::View()),
      _ivPercent(new pf::View()),
      _labStatistic(FeedCellParts::label(10, "545b5e")),
      _btnVote(new pf::Button()) {
    _labDesc->setNumberOfLines(0);
    _ivbg->setBackgroundColor(Qt::white);
    _ivbg->setBorder(0.5, FeedCellParts::hex("dddddd"));
    _ivbg->setCornerRadius(2);
    _ivbg->setClipsToBounds(true);
    _ivPercent->setCornerRadius(2);
    _ivPercent->setClipsToBounds(true);
    addSubview(_labDesc);
    addSubview(_ivbg);
    addSubview(_ivPercent);
    addSubview(_labStatistic);
    _labStatistic->setTextAlignment(pf::TextAlignment::Center);
    // Added last, so that it lies over the texts and the bar and gets their touches.
    addSubview(_btnVote);
    _btnVote->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { click(); });
    _btnVote->setHidden(true);
    // The setters are called for their effects: the starting values of the members alone would
    // leave the button without pictures and the bar without a colour.
    setVoteType(2);
    setColorType(0);
}

void GXVoteItemView::setCanVote(bool can) {
    _canVote = can;
    _btnVote->setHidden(!can);
    setNeedsLayout();
}

void GXVoteItemView::setVoteType(int type) {
    _voteType = type;
    const bool several = type == 2;
    const pf::Image normal = pf::Image::namedWithoutCache(several ? QStringLiteral("com_checkbox_normal")
                                                                  : QStringLiteral("com_radiobox_normal"));
    const pf::Image selected = pf::Image::namedWithoutCache(
        several ? QStringLiteral("com_checkbox_selected") : QStringLiteral("com_radiobox_selected"));
    _btnVote->setImage(normal);
    _btnVote->setImage(selected, pf::Control::Highlighted);
    _btnVote->setImage(selected, pf::Control::Selected);
}

void GXVoteItemView::click() {
    // Toggled before the delegate is told, so a delegate that reads the button sees the new state.
    // Both vote types toggle alike: nothing here unchecks the other options of a single choice.
    _btnVote->setSelected(!_btnVote->isSelected());
    if (!_delegate) return;
    if (_btnVote->isSelected())
        _delegate->didCheckVoteItem(_voteItem);
    else
        _delegate->didUnCheckVoteItem(_voteItem);
}

void GXVoteItemView::setVoteItem(const GXVoteItem& item) {
    _voteItem = item;
    _labDesc->setText(item.desc());
    _labStatistic->setText(statisticText(item));
    layoutSubviews();
}

void GXVoteItemView::setColorType(int type) {
    _colorType = type;
    _ivPercent->setBackgroundColor(colorForType(type));
}

QColor GXVoteItemView::colorForType(int type) {
    static const char* const colours[] = {"9f6ae7", "f66f13", "93c90d", "03b2f1", "ff2d87"};
    // The index is taken unsigned, so 0 wraps round to the first colour.
    const unsigned index = (static_cast<unsigned>(type) - 1u) % 5u;
    // Types 1 to 5 give indexes 0 to 4 and type 6 starts again at 0. Type 0 becomes 4294967295, a
    // multiple of 5, hence index 0.
    return FeedCellParts::hex(colours[index]);
}

QString GXVoteItemView::statisticText(const GXVoteItem& item) {
    const double percent = item.percent() < 0 ? 0 : 100.0 * item.percent();
    // The C library's formatting: halves round to the even neighbour (12.5 shows 12, 13.5
    // shows 14), as every other client of the service prints them.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f%%(%d)", percent, item.count());
    return QString::fromLatin1(text);
}

double GXVoteItemView::heightForItem(const GXVoteItem& item, double width, bool editing) {
    return GXDCellHeights::heightForVoteItem(item, width, editing);
}

void GXVoteItemView::layoutSubviews() {
    QRectF r = bounds().adjusted(2, 2, -2, -2);
    // Room for the check picture. With bounds of 204 by 43 the texts get 200 points, or 174 while
    // voting is open; the track then takes 127.02 of them and the statistic the last 44.98, after
    // a gap of 2.
    if (_canVote) r.setWidth(r.width() - 26);
    const QRectF strip(r.x(), r.bottom() - 13, r.width(), 13);
    _labDesc->setFrame(QRectF(r.x(), r.y(), r.width(), r.height() - 13));
    const QRectF track(strip.x(), strip.y(), r.width() * 0.73, 13);
    _ivbg->setFrame(track);
    _labStatistic->setFrame(QRectF(track.right() + 2, strip.y(), r.width() - track.width() - 2, 13));
    // One point is left free on each side so that the track's border stays visible; as the share
    // is within 0..1, the bar cannot run past the track.
    const QRectF bar = track.adjusted(1, 1, -1, -1);
    _ivPercent->setFrame(QRectF(bar.x(), bar.y(), bar.width() * _voteItem.percent(), bar.height()));
    // The button takes the whole option; its picture sits at the right end.
    const QRectF all = bounds();
    _btnVote->setFrame(all);
    _btnVote->setImageEdgeInsets(
        pf::EdgeInsets(all.height() / 2 - 9, all.width() - (_canVote ? 50 : 18), 0, 0));
}

#include "moc_GXVoteItemView.cpp"
