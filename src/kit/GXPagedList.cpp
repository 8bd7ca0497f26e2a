/*
 * Turns load requests into cursors, and the answers into rows, an end-of-paging state, a footer
 * and a blank label. Requests pass through start(), which numbers them, and come back through
 * answered(), which takes only an answer whose number belongs to a running load. The shown feed's
 * paging state lives in the members, while the other feeds are parked in _feeds and swapped in
 * when needed. While _feedQuiet is set a hidden feed occupies the members, and code that updates
 * the table must leave it alone.
 */
#include "kit/GXPagedList.h"

#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXTipView.h"
#include "platform/Clock.h"
#include "platform/TableView.h"

#include <algorithm>

GXPagedListBase::GXPagedListBase(const QRectF& frame, Shape shape, pf::TableView::Style style)
    : pf::View(frame), _shape(shape) {
    setBackgroundColor(Qt::transparent);
    const QRectF inside(QPointF(), frame.size());
    _tableView = new GXPullRefreshTableView(inside, style);
    _tableView->setDelegate(this);
    addSubview(_tableView);
    _labBlank = GXController::blankLabelWithFrame(inside, QString());
    _labBlank->setHidden(true);
    addSubview(_labBlank);
}

GXPagedListBase::~GXPagedListBase() {
    // Answers of the running loads reach nobody now: their progress goes with the list.
    while (_progressShown > 0) hideProgress();
    // The derived class and its rows are already destroyed here, so a late table question would
    // reach a list that can no longer count its rows.
    _tableView->setDelegate(nullptr);
}

pf::TableView* GXPagedListBase::table() const { return _tableView->table(); }

void GXPagedListBase::setBlankText(const QString& text) {
    _blankText = text;
    _labBlank->setText(text);
}

void GXPagedListBase::setSectionHeader(double height, std::function<pf::View*()> make) {
    _headerHeight = height;
    _headerHeightOf = nullptr;
    _makeHeader = std::move(make);
}

void GXPagedListBase::setSectionHeader(std::function<double(int)> height, std::function<pf::View*()> make) {
    _headerHeightOf = std::move(height);
    _makeHeader = std::move(make);
}

int GXPagedListBase::numberOfSections(pf::TableView* tableView) {
    if (_layout) return _layout->numberOfSections(tableView);
    return _sectionPerRow ? rowCount() : 1;
}

int GXPagedListBase::numberOfRows(pf::TableView* tableView, int section) {
    if (_layout) return _layout->numberOfRows(tableView, section);
    return _sectionPerRow ? 1 : rowCount();
}

double GXPagedListBase::heightForHeader(pf::TableView* tableView, int section) {
    if (_layout) return _layout->heightForHeader(tableView, section);
    return _headerHeightOf ? _headerHeightOf(section) : _headerHeight;
}

pf::View* GXPagedListBase::viewForHeader(pf::TableView* tableView, int section) {
    if (_layout) return _layout->viewForHeader(tableView, section);
    return _makeHeader ? _makeHeader() : nullptr;
}

double GXPagedListBase::heightForFooter(pf::TableView* tableView, int section) {
    return _layout ? _layout->heightForFooter(tableView, section) : 0;
}

pf::View* GXPagedListBase::viewForFooter(pf::TableView* tableView, int section) {
    return _layout ? _layout->viewForFooter(tableView, section) : nullptr;
}

void GXPagedListBase::layoutSubviews() {
    const QRectF inside = bounds();
    _tableView->setFrame(inside);
    _labBlank->setFrame(inside);
}

GXPageCursor GXPagedListBase::cursorFor(GXPageDirection direction) const {
    GXPageCursor cursor;
    cursor.shape = _shape;
    cursor.direction = direction;
    cursor.feed = _shownFeed;
    const int count = rowCount();
    if (direction == GXPageDirection::Newer) {
        cursor.page = _firstPage;
        cursor.offset = 0;
        if (refreshFromStart()) {
            cursor.replaces = true;
        } else {
            cursor.stamp = count > 0 ? stampOfRow(0) : QStringLiteral("0");
            // A top row stamped 1700 gives a page on top of the rows, whose short size does not
            // end paging. An empty list, or a stamp that does not read as a number, gives 0: the
            // page then counts as the first, and 5 rows of 20 end paging.
            cursor.fromStart = cursor.stampValue() == 0;
        }
        return cursor;
    }
    cursor.fromStart = false;
    cursor.stamp = count > 0 ? stampOfRow(count - 1) : QStringLiteral("0");
    // With first page number 1 and two pages loaded, the next is page 3.
    cursor.page = _firstPage + _pagesLoaded;
    // Counts rows received, not rows held, so removing or merging rows in the list does not shift
    // the next offset.
    cursor.offset = _received;
    cursor.path = _nextPath;
    return cursor;
}

void GXPagedListBase::loadFirstPage() {
    GXPageCursor cursor = cursorFor(GXPageDirection::Newer);
    cursor.stamp = QStringLiteral("0");
    cursor.page = _firstPage;
    cursor.offset = 0;
    cursor.fromStart = true;
    cursor.replaces = true;
    // Asked before anything is dropped: a refused load leaves the running loads and the end of
    // paging as they were.
    if (_canLoad && !_canLoad(cursor)) return;
    drop(GXPageDirection::Newer);
    drop(GXPageDirection::Older);
    _ended = false;
    start(cursor);
}

bool GXPagedListBase::loadNewer() {
    if (_runningNewer) return false;
    const GXPageCursor cursor = cursorFor(GXPageDirection::Newer);
    if (_canLoad && !_canLoad(cursor)) return false;
    // Rows that go away take the older page that would follow them along.
    if (cursor.replaces) drop(GXPageDirection::Older);
    return start(cursor);
}

bool GXPagedListBase::loadOlder() {
    if (_ended || _runningOlder) return false;
    if ((_shape == Shape::Path || _endsWithoutNextPath) && _nextPath.isEmpty()) return false;
    // An older page waits for the rows a first page brings.
    if (_runningNewer && _newerCursor.replaces) return false;
    const GXPageCursor cursor = cursorFor(GXPageDirection::Older);
    if (_canLoad && !_canLoad(cursor)) return false;
    return start(cursor);
}

// The number and cursor are stored before the loader runs, because a loader that answers within
// the call must find its load in answered(). Returns false when the list was deleted meanwhile.
bool GXPagedListBase::start(GXPageCursor cursor) {
    const quint64 seq = ++_nextSeq;
    if (cursor.isNewer()) {
        _runningNewer = seq;
        _newerCursor = cursor;
    } else {
        _runningOlder = seq;
        _olderCursor = cursor;
    }
    if (showsProgressFor(cursor.direction)) showProgress();
    QPointer<GXPagedListBase> self(this);
    startLoader(cursor, seq);
    return self != nullptr;
}

// Zeroing the number is what overtakes a load: the loader is not stopped, but its answer no longer
// matches. That answer will not take down the loading display, so it happens here.
void GXPagedListBase::drop(GXPageDirection direction) {
    quint64& running = direction == GXPageDirection::Newer ? _runningNewer : _runningOlder;
    if (!running) return;
    running = 0;
    if (showsProgressFor(direction)) hideProgress();
    finishDirection(direction);
}

void GXPagedListBase::finishDirection(GXPageDirection direction) {
    if (_feedQuiet) return;  // the table shows another feed
    if (direction == GXPageDirection::Newer) {
        if (_tableView->isLoadingLatest()) _tableView->finishPullingDown();
        return;
    }
    if (_tableView->isLoadingMore()) {
        if (_tableView->viewLoadMore()) _tableView->viewLoadMore()->setState(GXManualLoadMoreView::Normal);
        _tableView->finishPullingUp();
    }
}

// The running number is cleared before anything else happens, so a second answer to the same load
// is ignored and the loaded hook may already start the next load in the same direction.
void GXPagedListBase::answered(quint64 seq, const ServiceFailure& failure, const Answer& answer,
                               const std::function<void()>& apply) {
    GXPageDirection direction;
    if (seq != 0 && seq == _runningNewer) {
        direction = GXPageDirection::Newer;
        _runningNewer = 0;
    } else if (seq != 0 && seq == _runningOlder) {
        direction = GXPageDirection::Older;
        _runningOlder = 0;
    } else if (const int feed = feedOfLoad(seq); feed >= 0) {
        // A feed not shown: placed there, the table untouched; its hook after it is back.
        const FeedPaging& paging = _feeds[size_t(feed)];
        const GXPageCursor cursor = seq == paging.runningNewer ? paging.newerCursor : paging.olderCursor;
        // Set aside so the nested call does not run the hook while the hidden feed occupies the
        // members; it runs below, once the shown feed's rows are back.
        auto onLoaded = std::exchange(_onLoaded, nullptr);
        QPointer<GXPagedListBase> self(this);
        withFeed(feed, [&] { answered(seq, failure, answer, apply); });
        if (!self) return;
        _onLoaded = std::move(onLoaded);
        if (_onLoaded) _onLoaded(cursor, failure);
        return;
    } else {
        return;  // overtaken, or answered twice
    }
    const GXPageCursor cursor = direction == GXPageDirection::Newer ? _newerCursor : _olderCursor;
    if (showsProgressFor(direction)) hideProgress();
    finishDirection(direction);
    QPointer<GXPagedListBase> self(this);
    if (failure.isTransport()) {
        if (!_silentOnFailure && !(_silentFor && _silentFor(cursor))) {
            if (_transportFailureText.isEmpty())
                GXTipView::tipNetworkFail();
            else
                GXTipView::showWithTitle(_transportFailureText);
        }
        if (!_feedQuiet) _tableView->reloadTableViewData();
        if (_onLoaded) _onLoaded(cursor, failure);
        return;
    }
    // Set for a refused page too, so a list without rows shows its blank label after it.
    _answered = true;
    // Kept so that GXPageEnd::Unchanged can undo what the size, total and path rules decide below.
    const bool endedBefore = _ended;
    // A refused page changes nothing and says nothing; so does an empty first page where that
    // option is set.
    const bool keeps =
        cursor.replaces && answer.count == 0 && _firstPageEnd == GXFirstPageEnd::BySizeUnlessEmpty;
    // The rules for the end run in order, and a later one can override an earlier: page size,
    // total, next path, the reply's own word, setNeverEnds(). A page of 12 out of 20 ends paging
    // by size, but GXPageEnd::More lets it go on.
    if (!failure && !keeps) {
        const int rowsBefore = rowCount();
        const int count = answer.count;
        apply();
        const bool shortPage = count < _pageSize;
        if (cursor.replaces) {
            if (_firstPageEnd != GXFirstPageEnd::FullOrEmptyOnly)
                _ended = shortPage;
            else if (!shortPage)
                _ended = false;
            else if (count == 0 && rowsBefore == 0)
                _ended = true;
            _pagesLoaded = 1;
            _received = count;
            _counted = answer.counted;
        } else {
            if (!cursor.isNewer() ? (_olderEndsOnlyWhenEmpty ? count == 0 : shortPage)
                                  : shortPage && cursor.fromStart)
                _ended = true;
            if (!cursor.isNewer()) ++_pagesLoaded;
            _received += count;
            _counted += answer.counted;
        }
        if (answer.total) _total = answer.total;
        // A page that brings nothing ends paging too, unless it came on top of the rows.
        if (_endsAtTotal && answer.total)
            _ended = (count == 0 && (cursor.replaces || !cursor.isNewer())) || _counted >= *answer.total;
        if (_shape == Shape::Path || _endsWithoutNextPath) {
            _nextPath = answer.next;
            if (answer.next.isEmpty()) _ended = true;
            // Named next path: the page's size says nothing of the end.
            else if (_endsWithoutNextPath)
                _ended = false;
        }
        if (answer.end) {
            if (*answer.end == GXPageEnd::Unchanged)
                _ended = endedBefore;
            else
                _ended = *answer.end == GXPageEnd::Last;
        }
        if (_neverEnds) _ended = false;
    }
    reloadRows();
    if (_onLoaded && self) _onLoaded(cursor, failure);
}

void GXPagedListBase::reloadRows() {
    if (_feedQuiet) return;  // the table shows another feed
    _labBlank->setHidden(!_answered || rowCount() > 0);
    _labBlank->setText(_blankText);
    _tableView->reloadTableViewData();
    updateFooter();
}

void GXPagedListBase::updateFooter() {
    if (_feedQuiet) return;  // the table shows another feed
    bool more = !_ended && _loadsBeyondEnd;
    if (more && _moreOnlyWhenFilled) {
        pf::TableView* rows = table();
        rows->layoutIfNeeded();  // the reloaded rows give the content height
        // Rows 300 high in a table of 480 do not count as filled; rows exactly 480 high do.
        more = rows->contentSize().height() >= rows->frame().height();
    }
    _tableView->setLoadMoreEnabled(more);
    // The footer shows under rows of a list that answered, while more pages come.
    if (GXManualLoadMoreView* footer = _tableView->viewLoadMore())
        footer->setHidden(!more || !_answered || rowCount() == 0);
}

// Gives nothing for a null cell, a cell without an index path, or an index beyond the rows, as
// when rows were removed but not yet reloaded.
std::optional<int> GXPagedListBase::rowOfCell(const pf::TableViewCell* cell) const {
    if (!cell) return std::nullopt;
    const auto indexPath = table()->indexPathForCell(cell);
    if (!indexPath) return std::nullopt;
    const int row = rowIndex(*indexPath);
    if (row < 0 || row >= rowCount()) return std::nullopt;
    return row;
}

void GXPagedListBase::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    if (_layout) return _layout->didSelectRow(tableView, indexPath);
    tableView->deselectRow(indexPath, true);
    tapped(rowIndex(indexPath));
}

void GXPagedListBase::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    if (_pullDownDelay <= 0) {
        pullDown();
        return;
    }
    pf::Clock::shared().schedule(
        qRound64(_pullDownDelay * 1000), [this] { pullDown(); }, this);
}

void GXPagedListBase::pullDown() {
    // While a newer page runs, its answer ends this pull-down too; a pull-down that loads nothing
    // (the screen may not load now) ends at once.
    QPointer<GXPagedListBase> self(this);
    const bool started = loadNewer();
    // loadNewer() also returns false when the loader led to the list's deletion, so self is
    // checked before any member is read.
    if (self && !started && !_runningNewer) finishDirection(GXPageDirection::Newer);
}

void GXPagedListBase::pullRefreshTableViewDidScroll(pf::TableView* table) {
    if (_onScroll) _onScroll(table);
    if (_layout) _layout->pullRefreshTableViewDidScroll(table);
}

void GXPagedListBase::pullRefreshTableViewWillEndDragging(pf::TableView* table) {
    if (_layout) _layout->pullRefreshTableViewWillEndDragging(table);
}

void GXPagedListBase::pullRefreshTableViewDidEndDragging(pf::TableView* table, bool willDecelerate) {
    if (_layout) _layout->pullRefreshTableViewDidEndDragging(table, willDecelerate);
}

bool GXPagedListBase::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    return _loadsBeyondEnd && loadOlder();
}

bool GXPagedListBase::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    return _loadsBeyondEnd && loadOlder();
}

// Only shows really made are counted, and hideProgress() goes by that count alone, so switching
// setShowsProgress() off during a load still takes its indicator down.
void GXPagedListBase::showProgress() {
    if (!_showsProgress) return;
    ++_progressShown;
    GXActivity::show(true);
}

void GXPagedListBase::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// ---- several feeds

void GXPagedListBase::setFeeds(int count) {
    // A count of 0 gives one feed, and a shown index of 3 with two feeds becomes 1. The parked
    // states start blank.
    _feedCount = std::max(1, count);
    _feeds.assign(size_t(_feedCount), FeedPaging{});
    _shownFeed = std::clamp(_shownFeed, 0, _feedCount - 1);
}

// A second call with the same feed undoes the first. Any new field kept per feed must be swapped
// here too, or it would leak from one feed into another.
void GXPagedListBase::exchangeFeed(int feed) {
    FeedPaging& kept = _feeds[size_t(feed)];
    std::swap(_runningNewer, kept.runningNewer);
    std::swap(_runningOlder, kept.runningOlder);
    std::swap(_newerCursor, kept.newerCursor);
    std::swap(_olderCursor, kept.olderCursor);
    std::swap(_ended, kept.ended);
    std::swap(_answered, kept.answered);
    std::swap(_pagesLoaded, kept.pagesLoaded);
    std::swap(_received, kept.received);
    std::swap(_counted, kept.counted);
    std::swap(_nextPath, kept.nextPath);
    std::swap(_total, kept.total);
    exchangeFeedRows(feed);
}

void GXPagedListBase::showFeed(int feed) {
    if (feed < 0 || feed >= _feedCount || feed == _shownFeed || _feedQuiet) return;
    // The table's loading states were the feed's that leaves; its loads go on out of sight.
    finishDirection(GXPageDirection::Newer);
    finishDirection(GXPageDirection::Older);
    // Parks the leaving feed in its own slot, then fetches the other. Going from feed 0 to 2 moves
    // the spare state from slot 0 to slot 2.
    exchangeFeed(_shownFeed);
    exchangeFeed(feed);
    _shownFeed = feed;
    reloadRows();
}

// Puts a hidden feed's state in the members while act runs, so answered() and loadFirstPage() work
// on it unchanged. When the feed is shown, or one is already swapped in, act runs directly on the
// members.
void GXPagedListBase::withFeed(int feed, const std::function<void()>& act) {
    if (feed == _shownFeed || _feedQuiet) return act();
    const int shown = _shownFeed;
    QPointer<GXPagedListBase> self(this);
    exchangeFeed(shown);
    exchangeFeed(feed);
    _shownFeed = feed;
    _feedQuiet = true;
    act();
    if (!self) return;
    _feedQuiet = false;
    // The swaps are undone in reverse order, so each state returns to its own slot.
    exchangeFeed(feed);
    exchangeFeed(shown);
    _shownFeed = shown;
}

// Skips the shown feed, whose running numbers are in the members and were checked by answered()
// first. Nothing is looked up while a hidden feed is swapped in.
int GXPagedListBase::feedOfLoad(quint64 seq) const {
    if (seq == 0 || _feedQuiet) return -1;
    for (int feed = 0; feed < _feedCount && size_t(feed) < _feeds.size(); ++feed) {
        if (feed == _shownFeed) continue;
        if (_feeds[size_t(feed)].runningNewer == seq || _feeds[size_t(feed)].runningOlder == seq) return feed;
    }
    return -1;
}

// The load starts inside withFeed(), so for a hidden feed its number ends up in that feed's slot,
// where feedOfLoad() finds it when the answer comes later.
void GXPagedListBase::loadFeedFirstPage(int feed) {
    if (feed < 0 || feed >= _feedCount) return;
    withFeed(feed, [this] { loadFirstPage(); });
}

// Falls back to the feed in the members when the index is out of range or setFeeds() was not
// called and _feeds is empty.
bool GXPagedListBase::feedHasMore(int feed) const {
    if (feed == _shownFeed || feed < 0 || size_t(feed) >= _feeds.size()) return hasMore();
    return !_feeds[size_t(feed)].ended;
}

bool GXPagedListBase::isFeedLoading(int feed) const {
    if (feed == _shownFeed || feed < 0 || size_t(feed) >= _feeds.size()) return isLoading();
    return _feeds[size_t(feed)].runningNewer || _feeds[size_t(feed)].runningOlder;
}

#include "moc_GXPagedList.cpp"
