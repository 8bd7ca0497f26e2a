#pragma once

#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/View.h"

#include <functional>
#include <memory>
#include <vector>

class GXPullRefreshTableView;
class GXPullRefreshTableViewDelegate;

// A plain table of fixed sections for screens that show what they already have: no pull-down, no
// paging, no load-more footer (paged lists use GXPagedList). Each section gives its row count, a
// cell maker, the rows' height, what a tap does and an optional header; the table asks them again
// on reload(). A tapped row is deselected before its tap runs.
//
// GXRefreshTable builds on it for a list that comes whole in one answer and is pulled down to load
// again: its table then sits in a pull list (pullList()), whose pull-down calls pulledDown().
class GXSectionedTable : public pf::View, private pf::TableViewDataSource, private pf::TableViewDelegate {
    Q_OBJECT
public:
    struct Section {
        // Rows now; none when unset.
        std::function<int()> rows;
        // The row's cell, usually from the table's reuse pool; a blank cell when unset or null.
        std::function<pf::TableViewCell*(pf::TableView* table, int row)> cell;
        // The row's height.
        std::function<double(int row)> height;
        // The row was tapped; optional.
        std::function<void(int row)> tap;
        // The section's header view (the table takes it) and its height; no header when unset.
        std::function<pf::View*(pf::TableView* table)> header;
        double headerHeight = 0;
        // The header's height asked at every read, for a header that changes between reloads of
        // the same sections; takes the place of headerHeight when set.
        std::function<double()> headerHeightNow;
    };

    explicit GXSectionedTable(const QRectF& frame = {},
                              pf::TableView::Style style = pf::TableView::Style::Plain,
                              QWidget* parent = nullptr);
    ~GXSectionedTable() override;

    pf::TableView* table() const { return _table; }
    const std::vector<Section>& sections() const { return _sections; }
    // Replaces the sections; the table asks them at its next layout or read.
    void setSections(std::vector<Section> sections);
    // Asks the sections again.
    void reload();
    // `count` sections that pass the table's questions and taps on to a screen that answers them
    // itself (rows, cells, heights, headers), asked at every read.
    std::vector<Section> sectionsAnsweredBy(GXPullRefreshTableViewDelegate* screen, int count);
    // Told whenever the table scrolls (a screen closes its keyboard); optional.
    void setDidScroll(std::function<void()> didScroll) { _didScroll = std::move(didScroll); }
    // Told when the finger leaves the table after dragging it; optional.
    void setDidEndDragging(std::function<void(bool willDecelerate)> didEnd) {
        _didEndDragging = std::move(didEnd);
    }

    void layoutSubviews() override;

    // The table's questions and its taps, as the table asks them.
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    double heightForFooter(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    struct WithPullList {};
    // The table inside a pull list (pull-down header; no load-more footer).
    GXSectionedTable(const QRectF& frame, pf::TableView::Style style, WithPullList);
    // The pull list around the table; null for a plain table.
    GXPullRefreshTableView* pullList() const { return _pullList; }
    // The user pulled the table down (a table in a pull list).
    virtual void pulledDown() {}

private:
    // Answers the pull list's questions for a table in a pull list.
    class Pull;
    // Makes the table ask its questions again at its next layout or read.
    void askAgain();
    const Section* section(int index) const;

    void scrollViewDidScroll(pf::ScrollView* scrollView) override;

    pf::TableView* _table = nullptr;
    GXPullRefreshTableView* _pullList = nullptr;
    std::unique_ptr<Pull> _pull;
    std::vector<Section> _sections;
    std::function<void()> _didScroll;
    std::function<void(bool)> _didEndDragging;
};
