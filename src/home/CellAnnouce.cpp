/*
 * Shows one announcement as a row: title, up to two lines of summary, online time and view count
 * above a thin line. setAnnounce() fills in the texts and asks for a layout, and layoutSubviews()
 * then measures the summary to place it. The read state comes from AnnounceManager when the row is
 * filled.
 */
#include "home/CellAnnouce.h"

#include "home/AnnounceItem.h"
#include "home/AnnounceManager.h"
#include "home/IconTextView.h"
#include "kit/NSDateExtend.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

CellAnnouce::CellAnnouce(const QString& reuseIdentifier)
    : GXCell(Style::Default, reuseIdentifier),
      _labTitle(new pf::Label()),
      _labContent(new pf::Label()),
      _viewITTime(new IconTextView()),
      _viewITCount(new IconTextView()),
      _viewLine(new pf::View()) {
    setBackgroundColor(Qt::transparent);
    _labTitle->setFont(pf::Font::systemFont(16));
    _labTitle->setTextColor(UIColorHex::hexChangeFloat("2a2a2a"));
    _labContent->setFont(pf::Font::systemFont(12));
    _labContent->setTextColor(UIColorHex::hexChangeFloat("666666"));
    _labContent->setNumberOfLines(2);
    _labContent->setLineBreakMode(pf::LineBreakMode::CharWrap);
    _viewITTime->ivIcon()->setImage(pf::Image::named("com_ic_time"));
    _viewITCount->ivIcon()->setImage(pf::Image::named("com_ic_view"));
    _viewLine->setBackgroundColor(UIColorHex::hexChangeFloat("e2e2e2"));
    // The casts give the list a single element type, which the compiler could not deduce from the
    // different pointers.
    for (pf::View* v : {static_cast<pf::View*>(_labTitle), static_cast<pf::View*>(_labContent),
                        static_cast<pf::View*>(_viewITTime), static_cast<pf::View*>(_viewITCount), _viewLine})
        contentView()->addSubview(v);
}

// A null announcement is stored but leaves the texts as they are.
void CellAnnouce::setAnnounce(std::shared_ptr<AnnounceItem> announce) {
    _announce = std::move(announce);
    if (!_announce) return;
    _labTitle->setText(_announce->title);
    _labContent->setText(_announce->summary);
    const bool read = AnnounceManager::isAnnounceRead(QString::number(_announce->id));
    // Set for both states, since a reused row may still have the other colour. An announcement
    // opened later turns grey at the next setAnnounce().
    _labTitle->setTextColor(UIColorHex::hexChangeFloat(read ? "666666" : "2a2a2a"));
    // Rows of a page asked without the detail part have no online time: they show none.
    const bool timed = _announce->onlineTime > 0;
    // The empty text also removes the time a reused row showed before.
    _viewITTime->labText()->setText(
        timed ? NSDateExtend::stringWithTimestamp(double(_announce->onlineTime), "MM-dd HH:mm") : QString());
    _viewITCount->labText()->setText(QString::number(_announce->viewCount));
    // The summary's height depends on its text, so new text needs a new layout even at the same
    // size.
    setNeedsLayout();
}

void CellAnnouce::layoutSubviews() {
    GXCell::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    _labTitle->setFrame(QRectF(10, 10, w - 20, pf::Font::lineHeight(_labTitle->font())));
    const double twoLines = 2 * pf::Font::lineHeight(_labContent->font());
    // The label gets only the height its text needs, up to two lines, which keeps a short summary
    // close under the title. With 14 pt lines, one line gives 14 and a longer text at most 28.
    const double needed = pf::Font::sizeOfText(_labContent->text(), _labContent->font(),
                                               QSizeF(w - 20, twoLines), pf::LineBreakMode::CharWrap)
                              .height();
    _labContent->setFrame(QRectF(10, _labTitle->frame().bottom() + 5, w - 20, qMin(needed, twoLines)));
    // Time and count are placed from the bottom edge, whatever the summary's height: in a 90 pt
    // row they span y 68 to 80.
    _viewITTime->setFrame(QRectF(10, h - 22, 100, 12));
    _viewITCount->setFrame(QRectF(110, h - 22, 100, 12));
    _viewLine->setFrame(QRectF(0, h - 1, w, 1));
}

#include "moc_CellAnnouce.cpp"
