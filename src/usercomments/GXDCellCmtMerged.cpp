/*
 * Stacks a user's comments under the feed header as GXCellMyCmt rows and ends with a button for
 * all comments. setDynamic keeps the item, refresh throws away the old rows and builds new ones,
 * and layoutSubviews sizes each row with the sample form of GXCellMyCmt::heightForMyCmt, as
 * heightForDynamicCircleMerged does. A tap finds its row through the widget tree and goes out
 * through the delegate.
 */
#include "usercomments/GXDCellCmtMerged.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/GXHotButton.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "usercomments/GXCellMyCmt.h"

GXDCellCmtMerged::GXDCellCmtMerged(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent), _btnAllCmt(new pf::Button()) {
    hotButton()->setHidden(true);
    vcnt()->setHidden(true);
    _btnAllCmt->setBackgroundColor(QColor());
    _btnAllCmt->setTitle(QStringLiteral("查看所有评论>>"));
    _btnAllCmt->titleLabel()->setFont(pf::Font::systemFont(16));
    _btnAllCmt->setTitleColor(FeedCellParts::hex("41ace2"));
    _btnAllCmt->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { checkAllCmt(); });
    addSubview(_btnAllCmt);
}

double GXDCellCmtMerged::heightForDynamicCircleMerged(const GXDynamicCmtMerged& item) {
    // Without this case the gap term below would be 10 × -1. Two rows of 80 and 102 give 50 + 91 +
    // 113 + 10 + 40 = 304.
    if (item.arrCmts.isEmpty()) return 90;
    double h = 50;
    for (const GXMyCmtPtr& comment : item.arrCmts) h += GXCellMyCmt::heightForMyCmt(*comment, true) + 11;
    return h + 10 * double(item.arrCmts.size() - 1) + 40;
}

void GXDCellCmtMerged::setDynamic(const GXDynamicPtr& item) {
    // An item of another class casts to null, and refresh then only clears the rows.
    _item = std::dynamic_pointer_cast<GXDynamicCmtMerged>(item);
    refresh();
    setNeedsLayout();
}

void GXDCellCmtMerged::refresh() {
    for (GXCellMyCmt* view : _views) {
        view->removeFromSuperview();
        // deleteLater, as the tap that led here may come from a button inside one of these rows.
        view->deleteLater();
    }
    _views.clear();
    for (pf::ImageView* line : _lines) {
        line->removeFromSuperview();
        line->deleteLater();
    }
    _lines.clear();
    if (!_item) return;
    fillHeader(*_item, false);
    for (const GXMyCmtPtr& comment : _item->arrCmts) {
        auto* row = new GXCellMyCmt();
        row->setComment(comment);
        row->button()->setHidden(false);
        pf::Button* button = row->button();
        button->addAction(pf::Control::TouchUpInside,
                          [this, button](pf::Control*) { buttonClicked(button); });
        row->ivLocSub()->setHidden(true);
        row->labLocSub()->setHidden(true);
        addSubview(row);
        _views.append(row);
        auto* line = new pf::ImageView();
        line->setImage(pf::Image::named(QStringLiteral("dynamic_line_2")));
        addSubview(line);
        // _views and _lines must grow together: layoutSubviews uses one index for both.
        _lines.append(line);
    }
}

void GXDCellCmtMerged::buttonClicked(pf::Button* button) {
    if (!button || !delegate()) return;
    QWidget* parent = button->parentWidget();
    auto* row = qobject_cast<GXCellMyCmt*>(parent);
    // Looks one level further up, in case the button sits in a container inside the row.
    if (!row && parent) row = qobject_cast<GXCellMyCmt*>(parent->parentWidget());
    if (!row || !row->comment()) return;
    const GXMyCmt& comment = *row->comment();
    if (comment.type == QLatin1String("1")) {
        delegate()->didClickPost(comment.linkid);
    } else if (comment.type == QLatin1String("2")) {
        delegate()->didClickActivity(comment.linkid);
    } else if (comment.type == QLatin1String("3")) {
        delegate()->didClickSubject(comment.linkid);
    }
}

void GXDCellCmtMerged::checkAllCmt() {
    if (delegate() && _item) delegate()->didClickAllComment(_item->sponsor.code());
}

void GXDCellCmtMerged::layoutSubviews() {
    GXDCell::layoutSubviews();
    const QRectF box = viewbg()->frame();
    double y = ivFrame()->frame().bottom() + 3;
    // With y at 53 a row of 80 ends at 133, its line is at 143 and the next row starts at 154.
    for (qsizetype i = 0; i < _views.size(); ++i) {
        const GXMyCmtPtr& comment = _views[i]->comment();
        const double h = comment ? GXCellMyCmt::heightForMyCmt(*comment, true) : 0;
        _views[i]->setFrame(QRectF(box.x() - 4, y, box.width() + 8, h));
        _lines[i]->setFrame(QRectF(box.x(), y + h + 10, box.width(), 1));
        y += h + 10 + 1;
        if (i + 1 < _views.size()) y += 10;
    }
    _btnAllCmt->setFrame(QRectF(0, _views.isEmpty() ? y : y + 1, box.width(), 40));
}

#include "moc_GXDCellCmtMerged.cpp"
