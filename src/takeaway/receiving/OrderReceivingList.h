#pragma once

#include "kit/GXActivity.h"
#include "kit/GXPagedList.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <utility>

// The list of a receiving screen (the persons, the addresses) and what both screens do with it.
namespace OrderReceivingList {

// A page of the screen's rows from an offset; `done` takes the service's page (its `total` and
// `items`) or the failure.
template <class Page>
using Fetch = std::function<void(int offset, TakeawayService::Done<Page> done)>;

// 15 rows a page by offset, more pages while fewer rows are held than the server counts, the
// screen's loading view while nothing is shown and its failure view when a load fails with nothing
// shown; the blank text over an empty list.
template <class Row, class Page>
GXPagedList<Row>* make(ZuzOraCommenController* screen, const QRectF& frame, Fetch<Page> fetch,
                       const QString& blankText, double rowHeight) {
    using List = GXPagedList<Row>;
    auto* list = new List(frame, GXPageCursor::Shape::Offset);
    list->setPageSize(TakeawayService::kReceivingPageSize);
    list->setShowsProgress(false);
    list->setEndsAtTotal(true);
    list->setLoader([fetch = std::move(fetch)](const GXPageCursor& at, typename List::Done done) {
        fetch(at.offset, [done](Page page, const ServiceFailure& failure) {
            if (failure) return done({}, failure, GXPageTotal());
            done(page.items, failure, GXPageTotal(page.total));
        });
    });
    QPointer<List> shown(list);
    list->setOnLoaded([screen, shown](const GXPageCursor&, const ServiceFailure& failure) {
        if (failure && shown && shown->rowCount() == 0)
            screen->showErrorView();
        else
            screen->hideLoadingView();
    });
    list->setRowHeight(rowHeight);
    list->setBlankText(blankText);
    list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    list->table()->setBackgroundColor(Qt::transparent);
    return list;
}

// The screen's frame: its background, the bar's title and the add button at the bar's right,
// which calls `add`.
inline pf::Button* dress(ZuzOraCommenController* screen, const QString& title, std::function<void()> add) {
    screen->view()->setBackgroundColor(UIColorHex::hexChangeFloat(QStringLiteral("efeeec")));
    screen->navbar()->setTitle(title);
    auto* button = new pf::Button(QRectF(276, 3.5, 43, 36.5));
    button->setImage(pf::Image::named(QStringLiteral("com_bt_add_normal.png")));
    button->setImage(pf::Image::named(QStringLiteral("com_bt_add_pressed.png")), pf::Control::Highlighted);
    button->addAction(pf::Control::TouchUpInside, [add = std::move(add)](pf::Control*) { add(); });
    screen->navbar()->addSubview(button);
    return button;
}

// Gives back the indicator shows a screen still counts (its deletions' answers reach nobody now).
inline void giveBackProgress(int* shown) {
    for (; *shown > 0; --*shown) GXActivity::hide(true);
}

// Loads the list again (fresh) or its next page; the loading view while nothing is shown. A fresh
// load overtakes whatever runs and the overtaken answer is dropped, so rows never double.
template <class Row>
void load(ZuzOraCommenController* screen, GXPagedList<Row>* list, bool fresh) {
    if (!list) return;
    if (list->rowCount() == 0) screen->showLoadingView();
    if (fresh)
        list->loadFirstPage();
    else
        list->loadOlder();
}

// A swipe row for the table row `row`, reused or made, its edit and delete buttons going to the
// screen's editButtonClick() and deleteButtonClick() and its swipes to the screen as its delegate.
template <class Cell, class Screen>
Cell* swipeCell(pf::TableView* table, const QString& reuse, Screen* screen, int row) {
    auto* cell = qobject_cast<Cell*>(table->dequeueReusableCell(reuse));
    if (!cell) {
        cell = new Cell();
        cell->setDelegate(screen);
        cell->editButton()->addAction(pf::Control::TouchUpInside,
                                      [screen, cell](pf::Control*) { screen->editButtonClick(cell); });
        cell->deleteButton()->addAction(pf::Control::TouchUpInside,
                                        [screen, cell](pf::Control*) { screen->deleteButtonClick(cell); });
    }
    cell->setIndex(row);
    return cell;
}

// The swipe rows of type Cell the list shows now.
template <class Cell, class Row>
QList<Cell*> visibleCells(const GXPagedList<Row>* list) {
    QList<Cell*> cells;
    if (!list) return cells;
    for (auto* cell : list->table()->visibleCells())
        if (auto* row = qobject_cast<Cell*>(cell)) cells.append(row);
    return cells;
}

// A swipe row opened: the other rows close.
template <class Cell, class Row>
void closeOthers(const GXPagedList<Row>* list, int index) {
    for (auto* cell : visibleCells<Cell>(list))
        if (cell->index() != index) cell->closeEdit();
}

// A row tapped: it closes.
template <class Cell, class Row>
void closeRow(const GXPagedList<Row>* list, int index) {
    for (auto* cell : visibleCells<Cell>(list))
        if (cell->index() == index) cell->closeEdit();
}

// The question before a row is deleted, shown; its answer goes to the delegate.
inline pf::AlertView* askDelete(pf::AlertViewDelegate* delegate) {
    auto* alert = new pf::AlertView(QString(), QStringLiteral("你确定要删除吗"), delegate,
                                    QStringLiteral("取消"), {QStringLiteral("确认")});
    alert->show();
    return alert;
}

// Deletes the row on the server (`remove(id, done)`) under the progress indicator (counted in
// `*progressShown`, which the screen gives back when it goes first); once deleted the row leaves
// the list and "删除成功" shows. A failure changes nothing.
template <class Row, class Remove>
void remove(GXPagedList<Row>* list, const Row& row, int* progressShown, Remove remove) {
    ++*progressShown;
    GXActivity::show(true);
    QPointer<GXPagedList<Row>> shown(list);
    remove(row.id, [shown, row, progressShown](std::monostate, const ServiceFailure& failure) {
        --*progressShown;
        GXActivity::hide(true);
        if (failure || !shown) return;
        shown->mutableRows().removeAll(row);
        shown->table()->reloadData();
        GXTipView::showWithTitle(QStringLiteral("删除成功"));
    });
}

}  // namespace OrderReceivingList
