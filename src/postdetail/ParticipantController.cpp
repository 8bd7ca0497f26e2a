/*
 * Shows users as a scrolling grid and loads them page by page. viewDidLoad requests the first
 * page; a reply with data appends to _users, keeps the next link in _urlMore and rebuilds the
 * grid, and scrolling past the end requests the next page. _loading, _autoLoading and _noMore
 * together decide whether a scroll event may start a request.
 */
#include "postdetail/ParticipantController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/ScrollView.h"
#include "postdetail/PostDetailService.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"

ParticipantController::ParticipantController(QObject* parent) : GXController(parent) {}

// A request still running is cancelled with its owner and its callback never runs, so the progress
// displays it left open are closed here, one hide for each show.
ParticipantController::~ParticipantController() {
    if (_scroll) _scroll->setDelegate(nullptr);
    for (; _progressShown > 0; --_progressShown) GXActivity::hide(true);
}

void ParticipantController::loadView() {
    GXController::loadView();
    _scroll = new pf::ScrollView(contentRect());
    _scroll->setBounces(true);
    _scroll->setDelegate(this);
    view()->addSubview(_scroll);
}

void ParticipantController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(shownTitle());
    if (navbar()) navbar()->setTitle(shownTitle());
    showBackToRootButton();
    loadPage(_url, true);
}

QList<UserSquaredView*> ParticipantController::tiles() const {
    QList<UserSquaredView*> tiles;
    if (!_scroll) return tiles;
    // The cast skips subviews of the scroll view that are not tiles. The result is a separate
    // list, so rebuildGrid can remove tiles while walking it.
    for (pf::View* v : _scroll->subviews())
        if (auto* tile = qobject_cast<UserSquaredView*>(v)) tiles << tile;
    return tiles;
}

void ParticipantController::loadPage(const QString& url, bool first) {
    _loading = true;
    // Without a link there is nothing to request, and the grid is just rebuilt from _users.
    if (url.isEmpty()) {
        _loading = false;
        rebuildGrid();
        return;
    }
    ++_progressShown;
    GXActivity::show(true);
    PostDetailService::participants(
        this, url, [this, first](GXParticipantPage page, const ServiceFailure& failure) {
            if (_progressShown > 0) {
                --_progressShown;
                GXActivity::hide(true);
            }
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
            } else if (failure) {
                // Only a refusal with its own text is shown. The "no envelope" text and failures
                // of other layers end silently.
                if (failure.layer() == ServiceFailure::Layer::Envelope && !failure.message().isEmpty() &&
                    failure.message() != QLatin1String("no envelope"))
                    GXTipView::showWithTitle(failure.message());
            } else if (page.hasData) {
                // A page without users ends the paging even if it carries a next link.
                if (page.users.isEmpty()) _noMore = true;
                _users.append(page.users);
                if (first && page.count >= 0 && navbar())
                    navbar()->setTitle(QStringLiteral("%1(%2)").arg(shownTitle()).arg(page.count));
                _urlMore = page.urlMore;
                if (_urlMore.isNull()) _noMore = true;
            }
            // This also runs after a failure. _urlMore is then unchanged, so a later scroll can
            // try the same page again.
            _loading = false;
            rebuildGrid();
        });
}

void ParticipantController::rebuildGrid() {
    for (UserSquaredView* tile : tiles()) {
        tile->removeFromSuperview();
        // Deletion waits for the event loop, so a tile is not destroyed while it may still be
        // handling an event.
        tile->deleteLater();
    }
    _autoLoading = true;
    if (_users.isEmpty()) return;
    const double width = view()->bounds().width() / kColumns;
    double bottom = 0;
    // With a width of 375 a tile is 93.75 wide; index 5 lands in column 1, row 1, at (93.75, 131).
    for (int i = 0; i < _users.size(); ++i) {
        auto* tile = new UserSquaredView(
            QRectF(width * (i % kColumns), kRowHeight * (i / kColumns), width, kRowHeight));
        tile->setUser(_users[i]);
        tile->setDelegate(this);
        _scroll->addSubview(tile);
        bottom = tile->frame().bottom();
    }
    _scroll->setContentSize(QSizeF(_scroll->bounds().width(), bottom));
}

void ParticipantController::scrollViewDidScroll(pf::ScrollView* scrollView) {
    if (_urlMore.isEmpty() || !_autoLoading || _loading || _noMore) return;
    const double contentHeight = scrollView->contentSize().height();
    const double height = scrollView->bounds().height();
    // With 24 users the content is 6 rows, 786 high; in a view 600 high the offset must exceed
    // 186. Content that fits the view never loads more.
    if (contentHeight > height && scrollView->contentOffset().y() > contentHeight - height) {
        _autoLoading = false;
        loadPage(_urlMore, false);
    }
}

void ParticipantController::userHeadDidTapped(const GXUser& user) {
    if (user.code() == GXSessionState::userCode())
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{"shouldShowBack", true}});
    else
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{"userCode", user.code()}});
}

#include "moc_ParticipantController.cpp"
