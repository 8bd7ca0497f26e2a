#pragma once

#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/Label.h"
#include "platform/View.h"
#include "services/ServiceFailure.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Which end of a paged list a load fills: newer rows on top (the first page, a pull-down) or older
// rows below (scrolling beyond the end, the load-more footer).
enum class GXPageDirection { Newer, Older };

// The count of all rows a page's server announces beside the page; unknown when it announces none.
using GXPageTotal = std::optional<qint64>;

// What a loader knows of the end of paging from the reply itself, beyond the page's size: the page
// is the last, more pages follow, or the reply says nothing of it and paging stays as it was (a
// first page whose own count ended it, a further page that held no entries).
enum class GXPageEnd { Last, More, Unchanged };

// How a page that replaces the rows (a first page, a pull-down with setRefreshFromStart()) decides
// the end of paging, before what the reply itself says (a total, a next path, a GXPageEnd).
enum class GXFirstPageEnd {
    // By its size: a short page ends paging, a full one lets it go on.
    BySize,
    // By its size, but a page that brings nothing changes nothing: the rows and the end of paging
    // stay as they were.
    BySizeUnlessEmpty,
    // Only a full page and an empty list decide: paging goes on after a full page, and ends when a
    // page brings nothing to an empty list; any other page leaves the end as it was.
    FullOrEmptyOnly,
};

// Where a page starts, in the shape the list's service pages by.
struct GXPageCursor {
    enum class Shape {
        // The rows carry time stamps: a newer page starts at the newest row's stamp, an older one
        // at the oldest row's; "0" when there are no rows.
        TimeStamp,
        // Numbered pages: the first page (firstPageNumber()) again for a newer load, the next one
        // for an older load.
        PageNumber,
        // Rows skipped: 0 for a newer load, the rows received so far for an older load.
        Offset,
        // The server names the next page: a newer load is the first page (no path), an older one
        // the path the last page named; a page that names none is the last.
        Path,
    };
    Shape shape = Shape::TimeStamp;
    GXPageDirection direction = GXPageDirection::Newer;
    QString stamp = QStringLiteral("0");
    int page = 1;
    int offset = 0;
    QString path;
    // The page starts the list: its answer decides the end of paging, and in the page-number and
    // offset shapes (or with setRefreshFromStart()) it replaces the rows.
    bool fromStart = true;
    // The page takes the place of the rows (a first page of loadFirstPage(), a pull-down with
    // setRefreshFromStart(), every newer page of the page-number and offset shapes).
    bool replaces = false;
    // The feed of a list of several feeds (setFeeds()) the page is for; 0 in a list of one.
    int feed = 0;

    // The stamp as a number; 0 when it does not read as one.
    qint64 stampValue() const { return stamp.toLongLong(); }
    bool isNewer() const { return direction == GXPageDirection::Newer; }
};

// The paging machinery of a list screen: the pull list, its blank label and the loading states.
// Use GXPagedList<Row>, which holds the rows; this part knows them only by count and stamp.
//
// The rules every paged list follows:
// - one load at a time per direction: a pull-down while a newer page loads, or a scroll beyond
//   the end while an older one loads, starts nothing; a first page (loadFirstPage(), or a
//   pull-down that replaces the rows) overtakes whatever runs, and an overtaken answer is dropped;
// - a page shorter than pageSize() ends paging when it is an older page or the first page; a newer
//   page on top of rows never ends it; a first page that replaces the rows decides it anew (the
//   options setOlderEndsOnlyWhenEmpty() and setFirstPageEnd() change these two rules);
// - a transport failure (network, HTTP status) shows GXTipView::tipNetworkFail() and keeps the
//   rows, the paging state and the blank label; a refused page keeps the rows silently;
// - the blank label (blankText()) shows over the list while it has no rows, once a page answered;
// - every running load shows the progress indicator once (setShowsProgress(false) for none), and a
//   list that goes first takes its shows down with it;
// - the list goes with its screen; an answer for a list that is gone reaches nobody.
class GXPagedListBase : public pf::View, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    using Shape = GXPageCursor::Shape;

    GXPagedListBase(const QRectF& frame, Shape shape,
                    pf::TableView::Style style = pf::TableView::Style::Plain);
    ~GXPagedListBase() override;

    // The pull list (pull-down, load more, the table) and the label of the empty list.
    GXPullRefreshTableView* tableView() const { return _tableView; }
    pf::TableView* table() const;
    pf::Label* labBlank() const { return _labBlank; }

    // Options, set before the first load.
    Shape shape() const { return _shape; }
    int pageSize() const { return _pageSize; }
    void setPageSize(int size) { _pageSize = size; }
    int firstPageNumber() const { return _firstPage; }
    void setFirstPageNumber(int page) { _firstPage = page; }
    // A pull-down loads the first page again and replaces the rows (the page-number and offset
    // shapes always do).
    bool refreshFromStart() const { return _refreshFromStart || _shape != Shape::TimeStamp; }
    void setRefreshFromStart(bool fromStart) { _refreshFromStart = fromStart; }
    // Paging never ends, whatever the pages' size.
    void setNeverEnds(bool never) { _neverEnds = never; }
    // Paging ends where a page names no next path (the loader answers done(rows, failure, next)),
    // and only there, whatever the pages' size; the list keeps the path (nextPath(), an older
    // cursor's path) in every shape. The path shape ends there too, and by the page size as well.
    bool endsWithoutNextPath() const { return _endsWithoutNextPath; }
    void setEndsWithoutNextPath(bool ends) { _endsWithoutNextPath = ends; }
    // Paging ends once the rows received since the first page reach the total the server announces
    // beside a page (the loader answers done(rows, failure, total)), or at a page that brings none,
    // whatever the pages' size. A page without a total ends by its size.
    bool endsAtTotal() const { return _endsAtTotal; }
    void setEndsAtTotal(bool ends) { _endsAtTotal = ends; }
    // A failed page says nothing, not even a transport failure's toast; the rows stay as they were.
    bool silentOnFailure() const { return _silentOnFailure; }
    void setSilentOnFailure(bool silent) {
        _silentOnFailure = silent;
        _silentFor = nullptr;
    }
    // The same for the pages whose cursor `silentFor` names (a list that tells only of a lost
    // further page, or only of a lost first page); the failure itself reaches the list and the
    // loaded hook as it came.
    void setSilentOnFailureOf(std::function<bool(const GXPageCursor&)> silentFor) {
        _silentOnFailure = false;
        _silentFor = std::move(silentFor);
    }
    void setShowsProgress(bool shows) { _showsProgress = shows; }
    // Whether an older page's load shows it too (a list that fetches its next page ahead of the
    // reader, while the reader scrolls, shows it only for the first page).
    void setShowsOlderProgress(bool shows) { _showsOlderProgress = shows; }
    // The toast of a transport failure, for a list whose screen words it otherwise (empty, the
    // default: GXTipView::tipNetworkFail()).
    void setTransportFailureText(const QString& text) { _transportFailureText = text; }
    // The load-more footer shows, and loads, only while more pages come and the rows fill the
    // list's height (a short list shows no footer). Without it the list loads beyond the end while
    // more pages come, and the footer shows under the rows of a list that answered.
    bool moreOnlyWhenFilled() const { return _moreOnlyWhenFilled; }
    // Nothing loads when the reader scrolls beyond the end, and no footer shows: the screen loads
    // further pages itself (loadOlder(), ahead of the reader). On by default.
    bool loadsBeyondEnd() const { return _loadsBeyondEnd; }
    void setLoadsBeyondEnd(bool loads) {
        _loadsBeyondEnd = loads;
        updateFooter();
    }
    void setMoreOnlyWhenFilled(bool only) { _moreOnlyWhenFilled = only; }
    // A pull-down loads this long after the pull (seconds; 0, the default: at once).
    double pullDownDelay() const { return _pullDownDelay; }
    void setPullDownDelay(double seconds) { _pullDownDelay = seconds; }
    QString blankText() const { return _blankText; }
    // The text of the empty list; shown at once when the list is empty and has answered.
    void setBlankText(const QString& text);
    // Whether a load may start now (a screen that loads only when signed in or online); a load it
    // refuses starts nothing.
    void setCanLoad(std::function<bool(const GXPageCursor&)> canLoad) { _canLoad = std::move(canLoad); }
    // An older page ends paging only when it brings nothing, whatever its size (a service whose
    // further pages may come short while more follow).
    bool olderEndsOnlyWhenEmpty() const { return _olderEndsOnlyWhenEmpty; }
    void setOlderEndsOnlyWhenEmpty(bool only) { _olderEndsOnlyWhenEmpty = only; }
    // How a page that replaces the rows decides the end of paging (GXFirstPageEnd::BySize by default).
    GXFirstPageEnd firstPageEnd() const { return _firstPageEnd; }
    void setFirstPageEnd(GXFirstPageEnd rule) { _firstPageEnd = rule; }
    // Called after every page that was not dropped, applied or failed, with the rows updated.
    void setOnLoaded(std::function<void(const GXPageCursor&, const ServiceFailure&)> onLoaded) {
        _onLoaded = std::move(onLoaded);
    }
    // The section header: its height and a fresh view for it.
    void setSectionHeader(double height, std::function<pf::View*()> make);
    // The same with a height per section (with sectionPerRow(), per row: a row whose header takes
    // no room).
    void setSectionHeader(std::function<double(int section)> height, std::function<pf::View*()> make);
    // Each row in a section of its own (under its own header), as card lists show them.
    bool sectionPerRow() const { return _sectionPerRow; }
    void setSectionPerRow(bool perRow) { _sectionPerRow = perRow; }
    // The table was scrolled (the screen's own reaction to scrolling).
    void setOnScroll(std::function<void(pf::TableView*)> onScroll) { _onScroll = std::move(onScroll); }
    // The screen lays the table out itself (sections of its own, title rows, cells that show no
    // row): the list passes the table's questions, taps and scroll events to `layout` and keeps
    // the loading, the rows and the paging. Null again before the layout goes.
    GXPullRefreshTableViewDelegate* tableLayout() const { return _layout; }
    void setTableLayout(GXPullRefreshTableViewDelegate* layout) { _layout = layout; }

    // Several feeds in one list, one shown at a time (tabs or orders over one table). Each feed has
    // its own rows, cursor, end of paging and running loads; every cursor names its feed
    // (GXPageCursor::feed). The gestures and loadFirstPage()/loadNewer()/loadOlder() work on the
    // feed shown; showFeed() shows another feed's rows and paging state while the loads of the
    // feed left go on. An answer for a feed not shown is placed in that feed (rows, cursor, end)
    // without touching the table, the footer or the blank label; its toast and the indicator are
    // as for any page, and setOnLoaded() runs after it with its cursor. Set before the first load.
    int feedCount() const { return _feedCount; }
    void setFeeds(int count);
    int shownFeed() const { return _shownFeed; }
    void showFeed(int feed);
    // The first page of a feed, shown or not (the totals a hidden tab shows come with it).
    void loadFeedFirstPage(int feed);
    // Whether paging goes on in a feed, and whether one of its loads runs.
    bool feedHasMore(int feed) const;
    bool isFeedLoading(int feed) const;

    // Loading.
    // The first page: overtakes every running load, starts paging over and replaces the rows.
    void loadFirstPage();
    // A newer page (what a pull-down does); false when one is already running.
    bool loadNewer();
    // An older page; false when paging ended or one is already running.
    bool loadOlder();
    // Where the next page of the direction would start.
    GXPageCursor cursorFor(GXPageDirection direction) const;
    bool isLoading(GXPageDirection direction) const { return runningSeq(direction) != 0; }
    bool isLoading() const { return _runningNewer || _runningOlder; }
    // The path the last page named (path shape, setEndsWithoutNextPath()); empty: none.
    QString nextPath() const { return _nextPath; }
    // The total the last page that answered announced (unknown until one does).
    GXPageTotal announcedTotal() const { return _total; }
    // Whether paging goes on: false once the end was reached.
    bool hasMore() const { return !_ended; }
    // Whether a page answered since the list was made (the blank label waits for it).
    bool hasAnswered() const { return _answered; }
    // The loads of this list that show the progress indicator now.
    int progressShown() const { return _progressShown; }

    // Rows.
    virtual int rowCount() const = 0;
    // The row of a cell the table shows.
    std::optional<int> rowOfCell(const pf::TableViewCell* cell) const;
    // The row an index path of the table shows.
    int rowIndex(const pf::IndexPath& indexPath) const {
        return _sectionPerRow ? indexPath.section : indexPath.row;
    }
    // Shows the rows again and the blank label for them.
    void reloadRows();

    void layoutSubviews() override;

    // The table's questions and the loading triggers.
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    double heightForFooter(pf::TableView* tableView, int section) override;
    pf::View* viewForFooter(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;
    void pullRefreshTableViewDidScroll(pf::TableView* table) override;
    void pullRefreshTableViewWillEndDragging(pf::TableView* table) override;
    void pullRefreshTableViewDidEndDragging(pf::TableView* table, bool willDecelerate) override;

protected:
    // The stamp of a row, for the time-stamp shape.
    virtual QString stampOfRow(int row) const = 0;
    // Calls the screen's loader; the answer goes to answered() with the same seq.
    virtual void startLoader(const GXPageCursor& cursor, quint64 seq) = 0;
    virtual void tapped(int row) = 0;
    // Swaps the rows shown with the rows kept for a feed (several feeds, setFeeds()).
    virtual void exchangeFeedRows(int feed) = 0;
    // The answer of the load seq: `apply` puts the page in the rows (called only when it is taken
    // and did not fail), `count` is the page's size and `counted` its rows that count toward the
    // announced total, `next` the next page's path and `total` the announced total.
    struct Answer {
        int count = 0;
        int counted = 0;
        QString next;
        GXPageTotal total;
        std::optional<GXPageEnd> end;
    };
    void answered(quint64 seq, const ServiceFailure& failure, const Answer& answer,
                  const std::function<void()>& apply);

private:
    quint64 runningSeq(GXPageDirection direction) const {
        return direction == GXPageDirection::Newer ? _runningNewer : _runningOlder;
    }
    bool start(GXPageCursor cursor);
    void pullDown();
    void drop(GXPageDirection direction);
    void finishDirection(GXPageDirection direction);
    // The load-more switch and footer for the paging state and rows shown.
    void updateFooter();
    void showProgress();
    void hideProgress();
    bool showsProgressFor(GXPageDirection direction) const {
        return direction == GXPageDirection::Newer || _showsOlderProgress;
    }

    // The paging state of a feed not shown; the shown feed's lives in the members below.
    struct FeedPaging {
        quint64 runningNewer = 0;
        quint64 runningOlder = 0;
        GXPageCursor newerCursor;
        GXPageCursor olderCursor;
        bool ended = false;
        bool answered = false;
        int pagesLoaded = 0;
        int received = 0;
        int counted = 0;
        QString nextPath;
        GXPageTotal total;
    };
    // Swaps the shown paging state and rows with those kept for `feed`.
    void exchangeFeed(int feed);
    // Runs `act` with `feed` in place of the shown feed, the table untouched.
    void withFeed(int feed, const std::function<void()>& act);
    // The hidden feed whose load `seq` is, or -1.
    int feedOfLoad(quint64 seq) const;

    int _feedCount = 1;
    int _shownFeed = 0;
    std::vector<FeedPaging> _feeds;
    // A hidden feed is in place: the table, the footer and the blank label stay as they are.
    bool _feedQuiet = false;

    Shape _shape;
    GXPullRefreshTableView* _tableView = nullptr;
    pf::Label* _labBlank = nullptr;
    int _pageSize = 20;
    int _firstPage = 1;
    bool _refreshFromStart = false;
    bool _neverEnds = false;
    bool _endsWithoutNextPath = false;
    bool _endsAtTotal = false;
    bool _silentOnFailure = false;
    bool _showsProgress = true;
    bool _showsOlderProgress = true;
    bool _moreOnlyWhenFilled = false;
    bool _loadsBeyondEnd = true;
    double _pullDownDelay = 0;
    QString _blankText;
    QString _transportFailureText;
    std::function<bool(const GXPageCursor&)> _silentFor;
    std::function<void(const GXPageCursor&, const ServiceFailure&)> _onLoaded;
    std::function<bool(const GXPageCursor&)> _canLoad;
    bool _olderEndsOnlyWhenEmpty = false;
    GXFirstPageEnd _firstPageEnd = GXFirstPageEnd::BySize;
    double _headerHeight = 0;
    std::function<double(int)> _headerHeightOf;
    std::function<pf::View*()> _makeHeader;
    bool _sectionPerRow = false;
    std::function<void(pf::TableView*)> _onScroll;
    GXPullRefreshTableViewDelegate* _layout = nullptr;

    quint64 _nextSeq = 0;
    quint64 _runningNewer = 0;
    quint64 _runningOlder = 0;
    GXPageCursor _newerCursor;
    GXPageCursor _olderCursor;
    bool _ended = false;
    bool _answered = false;
    int _pagesLoaded = 0;
    int _received = 0;
    int _counted = 0;
    QString _nextPath;
    GXPageTotal _total;
    int _progressShown = 0;
};

// What a loader hands its page to, once: done(rows, failure); with the next page's path where the
// server names one, done(rows, failure, nextPath) (empty: the last page); with the total the server
// announces, done(rows, failure, total), or both; with what the reply says of the end itself,
// done(rows, failure, GXPageEnd). Converts to a service's typed completion.
template <class Row>
class GXPageDone {
public:
    using Rows = QList<Row>;
    struct Extra {
        QString next;
        GXPageTotal total;
        std::optional<GXPageEnd> end;
    };
    using Answer = std::function<void(Rows rows, const ServiceFailure& failure, const Extra& extra)>;

    GXPageDone() = default;
    explicit GXPageDone(Answer answer) : _answer(std::move(answer)) {}
    void operator()(Rows rows, const ServiceFailure& failure) const {
        if (_answer) _answer(std::move(rows), failure, Extra{});
    }
    void operator()(Rows rows, const ServiceFailure& failure, const QString& next) const {
        if (_answer) _answer(std::move(rows), failure, Extra{next, std::nullopt, std::nullopt});
    }
    void operator()(Rows rows, const ServiceFailure& failure, GXPageTotal total) const {
        if (_answer) _answer(std::move(rows), failure, Extra{QString(), total, std::nullopt});
    }
    void operator()(Rows rows, const ServiceFailure& failure, const QString& next, GXPageTotal total) const {
        if (_answer) _answer(std::move(rows), failure, Extra{next, total, std::nullopt});
    }
    void operator()(Rows rows, const ServiceFailure& failure, GXPageEnd end) const {
        if (_answer) _answer(std::move(rows), failure, Extra{QString(), std::nullopt, end});
    }

private:
    Answer _answer;
};

// The one paged list of the kit. A screen makes it over its content, gives it
// - a loader: load(cursor, done) calls the screen's service for the page at the cursor and hands
//   the rows (or the failure) to done, once;
// - a cell maker and a row height, and what a tap on a row does;
// and calls loadFirstPage(). Rows are values (usually shared pointers to models).
//
//   _list = new GXPagedList<Person>(contentRect(), GXPageCursor::Shape::TimeStamp);
//   _list->setStamp([](const Person& p) { return p->mdlTimestamp; });
//   _list->setLoader([this](const GXPageCursor& at, auto done) {
//       Service::page(this, at.stamp, at.isNewer() ? "pre" : "more", std::move(done));
//   });
//   _list->setCellMaker([this](pf::TableView* t, const Person& p, int row) { … });
//   _list->setRowHeight(Metrics::kRowHeight);
//   _list->setTap([this](const Person& p, int) { open(p); });
//   view()->addSubview(_list);
//   _list->loadFirstPage();
//
// A list that breaks a rule takes an option: setRefreshFromStart() (a pull-down replaces the
// rows), setMerge() (a page merges into the rows its own way), setNeverEnds(),
// setOlderEndsOnlyWhenEmpty() and setFirstPageEnd() (how pages end paging), setSections() (a row
// shows as a section of several table rows). A list that comes whole in one answer takes
// GXRefreshTable, one that never loads GXSectionedTable.
template <class Row>
class GXPagedList final : public GXPagedListBase {
public:
    using Rows = QList<Row>;
    using Done = GXPageDone<Row>;
    using Loader = std::function<void(const GXPageCursor& cursor, Done done)>;
    using CellMaker = std::function<pf::TableViewCell*(pf::TableView* table, const Row& row, int index)>;
    using Merge = std::function<void(Rows& rows, Rows page, const GXPageCursor& cursor)>;

    explicit GXPagedList(const QRectF& frame, Shape shape = Shape::TimeStamp,
                         pf::TableView::Style style = pf::TableView::Style::Plain)
        : GXPagedListBase(frame, shape, style) {}
    ~GXPagedList() override = default;

    void setLoader(Loader loader) { _loader = std::move(loader); }
    void setStamp(std::function<QString(const Row&)> stamp) { _stamp = std::move(stamp); }
    void setCellMaker(CellMaker maker) { _cellMaker = std::move(maker); }
    void setRowHeight(double height) {
        _rowHeight = [height](const Row&, int) { return height; };
    }
    void setRowHeight(std::function<double(const Row&, int)> height) { _rowHeight = std::move(height); }
    void setTap(std::function<void(const Row&, int)> tap) { _tap = std::move(tap); }
    // Replaces the usual placing (older rows appended, newer ones on top, a first page that
    // replaces); the end of paging still follows the page's size.
    void setMerge(Merge merge) { _merge = std::move(merge); }
    // Which rows of a page count toward the announced total (setEndsAtTotal()); all by default.
    void setCountsTowardTotal(std::function<bool(const Row&)> counts) {
        _countsTowardTotal = std::move(counts);
    }

    // Each row of the list is a section of the table with rows of its own (a shop and its goods,
    // the parts of a page): how many table rows the section shows, their cells and heights, what
    // a tap on one does and the section's header. Takes the place of the cell maker, the row
    // height, the tap and the one section header; an empty function leaves its part blank.
    struct Sections {
        std::function<int(const Row& row, int section)> rows;
        std::function<pf::TableViewCell*(pf::TableView* table, const Row& row, const pf::IndexPath& at)> cell;
        std::function<double(const Row& row, const pf::IndexPath& at)> height;
        std::function<void(const Row& row, const pf::IndexPath& at)> tap;
        std::function<double(const Row& row, int section)> headerHeight;
        std::function<pf::View*(const Row& row, int section)> header;
    };
    void setSections(Sections sections) {
        _sections = std::move(sections);
        _grouped = true;
        setSectionPerRow(true);
    }

    const Rows& rows() const { return _rows; }
    int rowCount() const override { return static_cast<int>(_rows.size()); }
    const Row& rowAt(int index) const { return _rows.at(index); }
    bool hasRow(int index) const { return index >= 0 && index < _rows.size(); }
    // Changes to the rows outside loading (a row removed after an action); call reloadRows() after.
    Rows& mutableRows() { return _rows; }
    void setRows(Rows rows) {
        _rows = std::move(rows);
        reloadRows();
    }
    // The rows of a feed, shown or not (several feeds, setFeeds()).
    // Changes to a hidden feed's rows show when the feed is shown.
    const Rows& rowsOfFeed(int feed) const {
        static const Rows kNone;
        if (feed == shownFeed()) return _rows;
        return feed >= 0 && size_t(feed) < _feedRows.size() ? _feedRows[size_t(feed)] : kNone;
    }
    Rows& mutableRowsOfFeed(int feed) {
        if (feed == shownFeed() || feed < 0 || feed >= feedCount()) return _rows;
        if (_feedRows.size() < size_t(feedCount())) _feedRows.resize(size_t(feedCount()));
        return _feedRows[size_t(feed)];
    }

    int numberOfRows(pf::TableView* table, int section) override {
        if (!_grouped) return GXPagedListBase::numberOfRows(table, section);
        return _sections.rows && hasRow(section) ? _sections.rows(_rows.at(section), section) : 0;
    }
    double heightForHeader(pf::TableView* table, int section) override {
        if (!_grouped) return GXPagedListBase::heightForHeader(table, section);
        return _sections.headerHeight && hasRow(section) ? _sections.headerHeight(_rows.at(section), section)
                                                         : 0;
    }
    pf::View* viewForHeader(pf::TableView* table, int section) override {
        if (!_grouped) return GXPagedListBase::viewForHeader(table, section);
        return _sections.header && hasRow(section) ? _sections.header(_rows.at(section), section) : nullptr;
    }
    void didSelectRow(pf::TableView* table, const pf::IndexPath& indexPath) override {
        if (!_grouped) return GXPagedListBase::didSelectRow(table, indexPath);
        table->deselectRow(indexPath, true);
        if (_sections.tap && hasRow(indexPath.section)) _sections.tap(_rows.at(indexPath.section), indexPath);
    }
    pf::TableViewCell* cellForRow(pf::TableView* table, const pf::IndexPath& indexPath) override {
        if (GXPullRefreshTableViewDelegate* screen = tableLayout())
            return screen->cellForRow(table, indexPath);
        if (_grouped) {
            if (!_sections.cell || !hasRow(indexPath.section)) return GXCell::blankCell();
            return _sections.cell(table, _rows.at(indexPath.section), indexPath);
        }
        const int index = rowIndex(indexPath);
        if (!_cellMaker || !hasRow(index)) return GXCell::blankCell();
        return _cellMaker(table, _rows.at(index), index);
    }
    double heightForRow(pf::TableView* table, const pf::IndexPath& indexPath) override {
        if (GXPullRefreshTableViewDelegate* screen = tableLayout())
            return screen->heightForRow(table, indexPath);
        if (_grouped) {
            if (!_sections.height || !hasRow(indexPath.section)) return 0;
            return _sections.height(_rows.at(indexPath.section), indexPath);
        }
        const int index = rowIndex(indexPath);
        if (!_rowHeight || !hasRow(index)) return 0;
        return _rowHeight(_rows.at(index), index);
    }

protected:
    QString stampOfRow(int row) const override {
        return _stamp && hasRow(row) ? _stamp(_rows.at(row)) : QStringLiteral("0");
    }
    void startLoader(const GXPageCursor& cursor, quint64 seq) override {
        if (!_loader) return;
        QPointer<GXPagedList> self(this);
        _loader(cursor, Done([self, seq, cursor](Rows page, const ServiceFailure& failure,
                                                 const typename Done::Extra& extra) {
                    if (!self) return;
                    Answer answer{static_cast<int>(page.size()), 0, extra.next, extra.total, extra.end};
                    answer.counted =
                        self->_countsTowardTotal
                            ? int(std::count_if(page.begin(), page.end(), self->_countsTowardTotal))
                            : answer.count;
                    self->answered(seq, failure, answer, [&] { self->place(std::move(page), cursor); });
                }));
    }
    void tapped(int row) override {
        if (_tap && hasRow(row)) _tap(_rows.at(row), row);
    }
    void exchangeFeedRows(int feed) override {
        if (_feedRows.size() < size_t(feedCount())) _feedRows.resize(size_t(feedCount()));
        std::swap(_rows, _feedRows[size_t(feed)]);
    }

private:
    void place(Rows page, const GXPageCursor& cursor) {
        if (_merge) return _merge(_rows, std::move(page), cursor);
        if (cursor.direction == GXPageDirection::Older) {
            _rows.append(std::move(page));
        } else if (cursor.replaces) {
            _rows = std::move(page);
        } else {
            _rows = page + _rows;
        }
    }

    Rows _rows;
    Loader _loader;
    std::function<QString(const Row&)> _stamp;
    CellMaker _cellMaker;
    std::function<double(const Row&, int)> _rowHeight;
    std::function<void(const Row&, int)> _tap;
    Merge _merge;
    std::function<bool(const Row&)> _countsTowardTotal;
    // The rows of the feeds not shown (several feeds).
    std::vector<Rows> _feedRows;
    Sections _sections;
    bool _grouped = false;
};
