/*
 * Runs the detail screen of a live event with three tabs: introduction, votes and interaction.
 * setIndex() is the hub: it marks the tab, shows one of two lists placed in the same frame and
 * starts a load when that tab has no data yet. The introduction and vote tabs share one list whose
 * rows are section numbers, answered by table-style methods that read _selectedIndex and the
 * loaded data. The loaded event in _detailModel decides which tabs exist, feeds the countdown and
 * gates posting. A shared timer's notifications drive the countdown while this screen holds that
 * timer.
 */
#include "activities/GXDirectDetailController.h"

#include "activities/ActivitiesMetrics.h"
#include "activities/ActivitiesService.h"
#include "activities/DirectJump.h"
#include "activities/GXDirectInfoCell.h"
#include "activities/GXDirectShakeController.h"
#include "feeditems/GXDCellPostForRow.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/SearchResultEmptyCell.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Observable.h"
#include "platform/SwipeGestureRecognizer.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/UserDefaults.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"
#include "services/ServiceFailure.h"

#include <QDateTime>
#include <QPointer>

namespace {

using namespace ActivitiesMetrics;

constexpr int kPosterTag = 100;
// These two tags record which join question is on screen, so that the alert's answer can tell a
// direct join from an application.
constexpr int kJoinDirectTag = 140;
constexpr int kJoinByApplicationTag = 130;
constexpr double kDaySeconds = 86400;
// The tag marks the tap area in the navigation bar, so that viewDidLoad() can tell whether one is
// already there.
constexpr int kTitleAreaTag = 110;
// The popover is found by this tag instead of through a member; a view carrying it means the
// popover is open.
constexpr int kPopoverTag = 120;

pf::UserDefaults& liveDefaults() { return pf::UserDefaults::standardUserDefaults(); }

bool liveIsWeb(const QUrl& url) {
    // QUrl gives its scheme in lower case, so an address starting with HTTP passes too. An empty
    // address is not valid and fails.
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// Both the poster cell and its row height go through here, so they work from the same picture. An
// address that is not a web one gives a null image.
QImage cachedPoster(const QString& address) {
    const QUrl url(address);
    return liveIsWeb(url) ? GXFileManager::imageWithURL(url) : QImage();
}

}  // namespace

GXDirectDetailController::GXDirectDetailController(QObject* parent) : GXController(parent) {
    // Ticks are observed from construction on, even while the screen is hidden; countDownTick()
    // itself drops those that come when the timer is not held.
    pf::NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kCountDownNotification),
                                                        [this](const pf::Notification&) { countDownTick(); });
    // A login refreshes the loaded event in place: the shell sets its flag again after each one.
    if (GXAppContext* context = GXAppContext::shared()) {
        if (pf::Observable<bool>* loggedIn = context->refreshTableFlag()) {
            // The observer can be called when the screen is already gone, so it checks a guarded
            // pointer instead of relying on this.
            QPointer<GXDirectDetailController> self(this);
            loggedIn->observe(
                [self](const bool&, const bool& now) {
                    // Without a loaded event there is nothing to refresh. Passing false updates
                    // the existing model instead of building a new one.
                    if (self && now && self->_detailModel) self->loadDetail(false);
                },
                this);
        }
    }
}

// Hands back what the screen still holds: its observer on the login flag, its hold on the timer,
// the stored tick time and one hide for each progress display still open.
GXDirectDetailController::~GXDirectDetailController() {
    if (GXAppContext* context = GXAppContext::shared())
        if (pf::Observable<bool>* loggedIn = context->refreshTableFlag()) loggedIn->removeObservers(this);
    releaseCountDown();
    liveDefaults().removeObjectForKey(QString::fromLatin1(kServerTimeOffsetKey));
    liveDefaults().synchronize();
    while (_progressShown > 0) hideProgress();
}

void GXDirectDetailController::showProgress() {
    // The count lets several requests overlap and lets the destructor close exactly those whose
    // replies have not arrived.
    ++_progressShown;
    GXActivity::show(true);
}

void GXDirectDetailController::hideProgress() {
    // A hide without a matching show stops here and does not reach the shared indicator.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// Gives null for a tab whose button adaptTabStrip() has removed, as well as for an unknown index,
// so callers have to check.
pf::Button* GXDirectDetailController::tabButton(int tab) const {
    switch (tab) {
        case Intro:
            return _btnDetail;
        case Vote:
            return _btnVote;
        case Hudong:
            return _btnHudong;
        default:
            return nullptr;
    }
}

// Builds the tab strip first because both lists start at its lower edge, and the post button last
// so that it lies above the lists.
void GXDirectDetailController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(kLiveBackground);
    const QRectF content = contentRect();
    _viewBtns = new pf::View(QRectF(0, content.y(), view()->bounds().width(), kTabStripHeight));
    _viewBtns->setBackgroundColor(Qt::transparent);
    // The strip stays hidden until a detail reply arrives that is not a transport failure.
    _viewBtns->setHidden(true);
    view()->addSubview(_viewBtns);
    auto tab = [this](double x, double width, const QString& title, int index) {
        auto* button = new pf::Button(QRectF(x, 0, width, kTabStripHeight));
        button->setTitle(title);
        button->titleLabel()->setFont(pf::Font::systemFont(13));
        button->setTitleColor(kTabTitle);
        button->setTitleColor(kTabTitleSelected, pf::Control::Selected);
        button->addAction(pf::Control::TouchUpInside, [this, index](pf::Control*) { setIndex(index); });
        _viewBtns->addSubview(button);
        return button;
    };
    // The three widths, 107, 106 and 107, add up to 320; adaptTabStrip() shares out the same 320
    // when a tab goes away.
    _btnDetail = tab(0, 107, QStringLiteral("介绍"), Intro);
    _btnVote = tab(107, 106, QStringLiteral("投票"), Vote);
    _btnHudong = tab(213, 107, QStringLiteral("互动"), Hudong);
    _btnDetail->setSelected(true);
    _selectedIndexView = new pf::View(QRectF(0, 27, 106, kIndicatorHeight));
    _selectedIndexView->setBackgroundColor(kIndicator);
    _viewBtns->addSubview(_selectedIndexView);

    const double top = _viewBtns->frame().bottom();
    const QRectF listFrame(0, top, kPosterWidth, view()->bounds().height() - top);
    setUpLiveList(listFrame);
    setUpPostList(listFrame);

    _postButton = new pf::Button(
        QRectF(260, content.bottom() - 30 - kPostButtonSize / 2, kPostButtonSize, kPostButtonSize));
    _postButton->setImage(pf::Image::named(QStringLiteral("mainapp_ic_post_popup_normal")));
    _postButton->setImage(pf::Image::named(QStringLiteral("mainapp_ic_post_popup_pressed")),
                          pf::Control::Highlighted);
    // Whether posting makes sense depends on the event having a circle, which is known once the
    // detail has loaded.
    _postButton->setHidden(true);
    _postButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { postButtonClicked(); });
    view()->addSubview(_postButton);
}

// Sets up the list shared by the introduction and vote tabs. The list handles sections through
// closures that lead back to this screen's own row, height, header and tap methods.
void GXDirectDetailController::setUpLiveList(const QRectF& frame) {
    _liveList = new LiveList(frame);
    _liveList->setBackgroundColor(kLiveBackground);
    _liveList->setBlankText(QString());
    // This screen shows its own progress and failures.
    _liveList->setShowsProgress(false);
    _liveList->setSilentOnFailure(true);
    _liveList->table()->setTableFooterView(new pf::View(QRectF(0, 0, kPosterWidth, 80)));
    // Only the vote tab reloads on a pull-down.
    _liveList->setLoader([this](LiveList::Done done) {
        // The vote load takes over the callback and finishes the pull-down when its reply arrives.
        if (_selectedIndex == Vote) return loadVote(std::move(done));
        // Outside the vote tab the loader answers at once with the sections already known, without
        // a request.
        done(sectionRows(), ServiceFailure());
    });
    // Each row is a section of this screen's table, whose rows this screen answers.
    _liveList->setSectionPerRow([this](const int& section, int) {
        // The closures capture just the section number. They look up the tab and its data when
        // called, so they must not outlive a change of data without showRows() being run.
        GXSectionedTable::Section s;
        s.rows = [this, section] { return numberOfRows(dataTable()->table(), section); };
        s.cell = [this, section](pf::TableView* table, int row) {
            return cellForRow(table, pf::IndexPath::forRow(row, section));
        };
        s.height = [this, section](int row) {
            return heightForRow(dataTable()->table(), pf::IndexPath::forRow(row, section));
        };
        s.tap = [this, section](int row) {
            didSelectRow(dataTable()->table(), pf::IndexPath::forRow(row, section));
        };
        s.header = [this, section](pf::TableView* table) { return viewForHeader(table, section); };
        s.headerHeightNow = [this, section] { return heightForHeader(dataTable()->table(), section); };
        return s;
    });
    // A swipe to the left moves on to the next tab, one to the right goes back; the post list gets
    // the same pair so that swiping works on each tab.
    auto* left = new pf::SwipeGestureRecognizer([this](pf::GestureRecognizer*) { swipe(true); });
    left->setDirection(pf::SwipeGestureRecognizer::Left);
    _liveList->addGestureRecognizer(left);
    auto* right = new pf::SwipeGestureRecognizer([this](pf::GestureRecognizer*) { swipe(false); });
    right->setDirection(pf::SwipeGestureRecognizer::Right);
    _liveList->addGestureRecognizer(right);
    view()->addSubview(_liveList);
}

// The list's rows are plain section numbers. Three vote items give four sections and so 0, 1, 2,
// 3; a loaded introduction gives 0, 1, 2; the interaction tab gives none.
QList<int> GXDirectDetailController::sectionRows() {
    QList<int> rows;
    const int count =
        _selectedIndex == Hudong ? 0 : numberOfSections(dataTable() ? dataTable()->table() : nullptr);
    for (int section = 0; section < count; ++section) rows << section;
    return rows;
}

// This is the way to redraw after _detailModel, _voteArray or the tab has changed, because the
// list keeps its own copy of the section numbers.
void GXDirectDetailController::showRows() {
    if (_liveList) _liveList->setRows(sectionRows());
}

// Sets up the interaction tab's list, which pages by the path each reply names. A single null
// entry in its rows stands for having no posts, and the cell, height and tap handlers each treat
// it apart.
void GXDirectDetailController::setUpPostList(const QRectF& frame) {
    using Post = std::shared_ptr<GXDynamicPost>;
    _postList = new PostList(frame, GXPageCursor::Shape::Path);
    _postList->setBackgroundColor(kLiveBackground);
    _postList->setBlankText(QString());
    _postList->table()->setTableFooterView(new pf::View(QRectF(0, 0, kPosterWidth, 5)));
    _postList->setHidden(true);
    _postList->setLoader([this](const GXPageCursor& cursor, PostList::Done done) {
        // Without an event or a circle there is nothing to ask for; the refusal with an empty text
        // still ends the list's load.
        if (!_detailModel || !_detailModel->hasCircle()) return done({}, ServiceFailure::refused(QString()));
        ActivitiesService::circlePosts(
            this, _detailModel->circleId, cursor.isNewer() ? QString() : cursor.path,
            [done](ActivitiesService::PostPage page, const ServiceFailure& failure) {
                // A refused page changes nothing and says nothing; anything else that failed is a
                // network failure to the student.
                const bool refused = failure.layer() == ServiceFailure::Layer::Envelope ||
                                     failure.layer() == ServiceFailure::Layer::Session;
                // Transport, envelope and session failures go on to the list unchanged. Other
                // failures are tipped here and then passed on as a refusal with an empty text.
                if (failure && !refused && !failure.isTransport()) {
                    GXTipView::tipNetworkFail();
                    return done({}, ServiceFailure::refused(QString()));
                }
                done(page.posts, failure, page.nextPage.value_or(QString()));
            });
    });
    // The last page names no next one: paging ends there, whatever the pages' size.
    _postList->setEndsWithoutNextPath(true);
    // A first page replaces the posts; a post already shown is not shown twice.
    _postList->setMerge([](QList<Post>& rows, QList<Post> page, const GXPageCursor& cursor) {
        // The null placeholder goes first, because the comparison below reads every remaining row
        // through its pointer.
        rows.removeAll(nullptr);
        if (cursor.isNewer()) rows.clear();
        for (const Post& post : page) {
            if (!post) continue;
            // With posts 5 and 4 shown, a next page of 4 and 3 gives 5, 4, 3. Rows grow inside the
            // loop, so a post repeated within one page is dropped as well.
            const bool seen = std::any_of(rows.begin(), rows.end(), [&](const Post& shown) {
                return shown->post.postid == post->post.postid;
            });
            if (!seen) rows.append(post);
        }
        // An empty result gets the placeholder back, which the cell maker turns into the
        // invitation to take part.
        if (rows.isEmpty()) rows.append(nullptr);
    });
    // _hudongArray mirrors the list's rows without the placeholder, so its emptiness really means
    // no posts. setIndex() and reloadMore() rely on that.
    _postList->setOnLoaded([this](const GXPageCursor&, const ServiceFailure&) {
        if (!_hudongArray) _hudongArray.emplace();
        _hudongArray->clear();
        for (const Post& post : _postList->rows())
            if (post) _hudongArray->append(post);
    });
    _postList->setCellMaker([this](pf::TableView* table, const Post& post, int) -> pf::TableViewCell* {
        if (!post) {
            auto* empty = new SearchResultEmptyCell();
            empty->setTitle(QStringLiteral("快来参加互动吧"));
            return empty;
        }
        auto* cell =
            qobject_cast<GXDCellPostForRow*>(table->dequeueReusableCell(QStringLiteral("GXDCellPostForRow")));
        if (!cell) cell = new GXDCellPostForRow();
        cell->setDelegate(this);
        cell->setBackgroundColor(Qt::transparent);
        cell->setDynamicPost(post);
        return cell;
    });
    _postList->setRowHeight([](const Post& post, int) {
        // The null row needs its own height here, since there is no post to measure.
        return post ? GXDCellPostForRow::heightForDynamicPost(*post) : kEmptyPostsHeight;
    });
    _postList->setTap([this](const Post& post, int) {
        if (post)
            GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("DynamicDetailController"),
                                         {{"initpostid", post->post.postid}});
    });
    auto* left = new pf::SwipeGestureRecognizer([this](pf::GestureRecognizer*) { swipe(true); });
    left->setDirection(pf::SwipeGestureRecognizer::Left);
    _postList->addGestureRecognizer(left);
    auto* right = new pf::SwipeGestureRecognizer([this](pf::GestureRecognizer*) { swipe(false); });
    right->setDirection(pf::SwipeGestureRecognizer::Right);
    _postList->addGestureRecognizer(right);
    view()->addSubview(_postList);
}

std::optional<QString> GXDirectDetailController::hudongNextPage() const {
    // The list's empty path becomes no value at all, so callers can test for a next page directly.
    if (!_postList || _postList->nextPath().isEmpty()) return std::nullopt;
    return _postList->nextPath();
}

void GXDirectDetailController::viewDidLoad() {
    GXController::viewDidLoad();
    // The check by tag keeps a second tap area from being stacked on the same bar, where one tap
    // would toggle the popover twice.
    if (navbar() && !navbar()->viewWithTag(kTitleAreaTag)) {
        auto* titleArea = new pf::View(QRectF(80, isIOS7() ? 20 : 0, 130, 44));
        titleArea->setTag(kTitleAreaTag);
        titleArea->setBackgroundColor(Qt::transparent);
        titleArea->addGestureRecognizer(
            new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { toggleTitlePopover(); }));
        navbar()->addSubview(titleArea);
    }
    setStrPageName(QStringLiteral("直播详情"));
    // Selecting the first tab also starts the first detail request, as no event is loaded yet; the
    // views from loadView() must exist by now.
    setIndex(Intro);
}

void GXDirectDetailController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    holdCountDown();
}

void GXDirectDetailController::viewWillDisappear(bool animated) {
    GXController::viewWillDisappear(animated);
    // This screen lets go of the timer; its last tick stays, so coming back subtracts the time away.
    releaseCountDown();
}

// Both viewWillAppear() and detailArrived() call this. The flag lets one retain through, so that
// the single release in releaseCountDown() balances it.
void GXDirectDetailController::holdCountDown() {
    if (_holdsTimer) return;
    _holdsTimer = true;
    if (GXAppContext* shell = GXAppContext::shared()) shell->retainCountDownTimer();
}

void GXDirectDetailController::releaseCountDown() {
    if (!_holdsTimer) return;
    _holdsTimer = false;
    if (GXAppContext* shell = GXAppContext::shared()) shell->releaseCountDownTimer();
}

void GXDirectDetailController::countDownTick() {
    if (!_holdsTimer) return;  // another screen's countdown: this one is not shown
    // Counting runs while more than 0 and less than 86400 seconds are left. Written as negated
    // comparisons, the test also stops on a value that is not a number.
    if (!_detailModel || !(_detailModel->leftSeconds > 0) || !(_detailModel->leftSeconds < kDaySeconds)) {
        // This also happens when a tick comes before the event has loaded; detailArrived() takes
        // the timer again for an event that has not started.
        releaseCountDown();
        _lastTick.reset();
        liveDefaults().removeObjectForKey(QString::fromLatin1(kServerTimeOffsetKey));
        liveDefaults().synchronize();
        return;
    }
    const qint64 now = pf::Clock::shared().now();
    // The first tick just records the time. After that the real gap is subtracted: ticks at 10000
    // and 11000 ms take off 1 second, and a 30 second absence takes off 30. A clock that has not
    // moved forward changes nothing.
    if (_lastTick && now > *_lastTick) _detailModel->leftSeconds -= float(double(now - *_lastTick) / 1000.0);
    _lastTick = now;
    liveDefaults().setObject(QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime()),
                             QString::fromLatin1(kServerTimeOffsetKey));
    liveDefaults().synchronize();
    // The seconds in the model go down on any tab, but the cell is written to just when it is in
    // view on the introduction tab.
    if (_selectedIndex == Intro && _dateCell && !_dateCell->isHidden() && _dateCell->superview()) {
        _dateCell->setLeftSeconds(_detailModel->leftSeconds);
        // When this tick brings the count to zero, showDate() calls directDidStart(), and the next
        // tick lets go of the timer.
        _dateCell->showDate();
    }
}

// Moves the event to its running state locally, without asking the service. On another tab the
// reload flag stays set until the date row is next built.
void GXDirectDetailController::directDidStart() {
    if (!_detailModel) return;
    _detailModel->state = 2;
    _shouldReloadDateCell = true;
    if (_selectedIndex == Intro) showRows();
}

void GXDirectDetailController::directVoteClick() {
    auto* shake = new GXDirectShakeController();
    shake->setIdLive(_idLive);
    if (navigationController()) navigationController()->pushViewController(shake, true);
}

// Switches tabs in a fixed order: button and marker, then which list is visible, then a load if
// data is missing, then a redraw of what is already there.
void GXDirectDetailController::setIndex(int index) {
    _selectedIndex = index;
    // Buttons of removed tabs are null here and are passed over.
    for (pf::Button* button : {_btnDetail.data(), _btnVote.data(), _btnHudong.data()})
        if (button) button->setSelected(false);
    if (pf::Button* selected = tabButton(index)) {
        selected->setSelected(true);
        if (_selectedIndexView) {
            QRectF frame = _selectedIndexView->frame();
            // Just the left edge moves; the marker's width belongs to adaptTabStrip().
            frame.moveLeft(selected->frame().x());
            _selectedIndexView->setFrame(frame);
        }
    }
    if (_liveList) {
        // The interaction tab's posts page in their own list in the same place.
        _liveList->setHidden(index == Hudong);
        _liveList->tableView()->setPullDownEnabled(index == Vote);
        _liveList->table()->setTableFooterView(
            new pf::View(QRectF(0, 0, kPosterWidth, index == Vote ? 80 : 5)));
    }
    if (_postList) _postList->setHidden(index != Hudong);
    // Data is loaded on the first visit to a tab. Emptiness is the test, so a vote or interaction
    // tab that came back empty asks again on the next visit.
    if (index == Intro && !_detailModel) loadDetail(true);
    if (index == Vote && _voteArray.isEmpty()) loadVote();
    if (index == Hudong && (!_hudongArray || _hudongArray->isEmpty())) loadHudong(std::nullopt);
    // This does not wait for a load started above; its reply redraws the rows itself.
    if (index != Hudong) showRows();
    if (_postList && index == Hudong) _postList->reloadRows();
}

void GXDirectDetailController::swipe(bool toNext) {
    if (!_detailModel) return;
    // The list holds just the tabs this event has. With a circle but no votes it is introduction
    // and interaction, so a swipe to the next tab skips votes.
    QList<int> tabs{Intro};
    if (_detailModel->hasVote) tabs << Vote;
    if (_detailModel->hasCircle()) tabs << Hudong;
    const int at = int(tabs.indexOf(_selectedIndex));
    const int next = at + (toNext ? 1 : -1);
    // Swipes past either end stop here instead of wrapping round, as does one from a tab that the
    // event does not have.
    if (at < 0 || next < 0 || next >= tabs.size()) return;
    setIndex(tabs.at(next));
}

void GXDirectDetailController::loadDetail(bool first) {
    showProgress();
    ActivitiesService::liveDetails(this, _idLive, _source, _objectid,
                                   [this, first](QVariantMap data, const ServiceFailure& failure) {
                                       detailArrived(first, data, failure);
                                   });
}

// Ends the progress, then applies the reply. The model has to be updated before the title, the tab
// strip and the rows, which read from it.
void GXDirectDetailController::detailArrived(bool first, const QVariantMap& data,
                                             const ServiceFailure& failure) {
    hideProgress();
    // A transport failure leaves the screen as it was, including an event loaded earlier.
    if (failure.isTransport()) {
        GXTipView::tipNetworkFail();
        return;
    }
    // The strip appears even when the service refused the request, as this comes before the check
    // for other failures.
    if (_viewBtns) {
        _viewBtns->setBackgroundColor(Qt::white);
        _viewBtns->setHidden(false);
    }
    if (failure) return;
    // A first load builds a new model; a later one updates the existing model in place. A refresh
    // with no model also builds one.
    if (first || !_detailModel)
        _detailModel = GXDirectModel::directFromDic(data);
    else
        _detailModel->refreshData(data);
    // The date cell is kept between redraws, so it takes over the new values just when this flag
    // is set.
    _shouldReloadDateCell = true;
    setTitle(_detailModel->name);
    if (navbar()) navbar()->setTitle(_detailModel->name);
    adaptTabStrip();
    showRows();
    // A screen still sliding in counts as shown: its event often answers before the push ends.
    const bool shown = appearState() == AppearState::Appearing || appearState() == AppearState::Appeared;
    // A tick that came before this reply found no event and released the timer, so it has to be
    // taken again here. A hidden screen leaves that to viewWillAppear().
    if (_detailModel->state == 1 && shown) holdCountDown();
}

// Fits the tabs to what the event offers, sharing a width of 320: two tabs get 160 each, one gets
// it whole. A removed button is not built again, so running this twice changes nothing further.
void GXDirectDetailController::adaptTabStrip() {
    if (!_detailModel || !_viewBtns) return;
    const bool vote = _detailModel->hasVote;
    const bool circle = _detailModel->hasCircle();
    auto indicatorWidth = [this](double width) {
        QRectF frame = _selectedIndexView->frame();
        frame.setWidth(width);
        _selectedIndexView->setFrame(frame);
    };
    if (!vote && _btnVote) {
        _btnVote->removeFromSuperview();
        // Deletion is put off until control returns to the event loop, and the pointer is cleared
        // at once so that tabButton() and setIndex() skip the tab.
        _btnVote->deleteLater();
        _btnVote = nullptr;
        _btnDetail->setFrame(QRectF(0, 0, 160, kTabStripHeight));
        if (_btnHudong) _btnHudong->setFrame(QRectF(160, 0, 160, kTabStripHeight));
        indicatorWidth(160);
    }
    // The post button follows the circle alone and is shown on all tabs, not just the interaction
    // one.
    if (_postButton) _postButton->setHidden(!circle);
    if (!circle && _btnHudong) {
        _btnHudong->removeFromSuperview();
        _btnHudong->deleteLater();
        _btnHudong = nullptr;
        _btnDetail->setFrame(QRectF(0, 0, 160, kTabStripHeight));
        if (_btnVote) _btnVote->setFrame(QRectF(160, 0, 160, kTabStripHeight));
        indicatorWidth(160);
    }
    // Both branches above have set a width of 160 by now, so the single remaining tab has to be
    // widened afterwards.
    if (!vote && !circle) {
        _btnDetail->setFrame(QRectF(0, 0, 320, kTabStripHeight));
        indicatorWidth(320);
    }
}

// Matches the looks of GXDirectDateCell: the lower 61 is for the running state with its vote
// button, which needs both hasCurrent and hasVote. An unknown state gives 0 and hides the row.
double GXDirectDetailController::dateRowHeight(const GXDirectModel& model) {
    if (!model.hasCurrent) return 107;
    switch (model.state) {
        case 1:
            return 113;
        case 2:
            return model.hasVote ? 61 : 107;
        case 3:
            return 107;
        default:
            return 0;
    }
}

int GXDirectDetailController::numberOfSections(pf::TableView*) {
    switch (_selectedIndex) {
        case Intro:
            // The three sections are the poster, the date row and the block of information rows.
            return _detailModel ? 3 : 0;
        case Vote:
            // Section 0 holds the vote description, so item n sits in section n + 1; the cell,
            // height and tap code subtract 1 to get back to the item.
            return _voteArray.isEmpty() ? 0 : int(_voteArray.size()) + 1;
        default:
            return 0;
    }
}

int GXDirectDetailController::numberOfRows(pf::TableView*, int section) {
    switch (_selectedIndex) {
        case Intro:
            // The five information rows are counted even when some are not needed; heightForRow()
            // gives those a height of 0, which keeps the row numbers fixed.
            return section == 2 ? 5 : 1;
        default:
            return 1;
    }
}

// Builds the cell for the current tab. Its sections, rows and empty cases must stay in step with
// heightForRow() and didSelectRow(), which use the same numbers.
pf::TableViewCell* GXDirectDetailController::cellForRow(pf::TableView* tableView,
                                                        const pf::IndexPath& indexPath) {
    if (_selectedIndex == Intro && _detailModel) {
        const GXDirectModel& model = *_detailModel;
        if (indexPath.section == 0) {
            auto* cell =
                new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("posterCell"));
            cell->setBackgroundColor(Qt::transparent);
            auto* poster = new pf::ImageView(QRectF(0, 0, kPosterWidth, kPosterRowHeight));
            poster->setContentMode(pf::ContentMode::AspectFit);
            poster->setTag(kPosterTag);
            const QImage cached = cachedPoster(model.imageURL);
            // The width check protects the division below.
            if (!cached.isNull() && cached.width() > 0) {
                _detailModel->image = cached;
                // The picture fills the width and keeps its proportions: one of 600 by 300 gets
                // half the row's width as its height. heightForRow() uses the same formula.
                poster->setFrame(
                    QRectF(0, 0, kPosterWidth, double(cached.height()) / cached.width() * kPosterWidth));
                poster->setImage(pf::Image(cached));
            } else {
                poster->setImage(pf::Image::named(QStringLiteral("choiceness_ic_defaultposetr_homepage")));
                const QUrl url(model.imageURL);
                if (liveIsWeb(url))
                    GXFileManager::loadImage(url, GXFileManager::Folder::FileCache, this,
                                             [this](const QImage& image) {
                                                 // The picture may arrive when no event is loaded, or
                                                 // fail to load; the default poster then stays.
                                                 if (image.isNull() || !_detailModel) return;
                                                 _detailModel->image = image;
                                                 showRows();
                                             });
            }
            cell->contentView()->addSubview(poster);
            return cell;
        }
        if (indexPath.section == 1) {
            // One date cell is created and then kept, because countDownTick() writes to it
            // directly between redraws.
            if (!_dateCell) {
                _dateCell = new GXDirectDateCell();
                _dateCell->setDelegate(this);
                _shouldReloadDateCell = true;
            }
            if (_shouldReloadDateCell) {
                // The flag is cleared before the cell is filled. setState() can call
                // directDidStart() right away, which sets the flag again; clearing it afterwards
                // would lose that request for a redraw.
                _shouldReloadDateCell = false;
                _dateCell->setModel(model);
                _dateCell->setStartDate(model.startDate);
                _dateCell->setCurrentDate(model.currentDate);
                _dateCell->setLeftSeconds(model.leftSeconds);
                // The state goes last: it draws the countdown from the seconds and chooses the
                // vote button from the model, both set above.
                _dateCell->setState(model.state);
                // An empty title leaves the button's built-in text.
                if (!model.voteButtonTitle.isEmpty()) _dateCell->btnVote()->setTitle(model.voteButtonTitle);
            }
            return _dateCell;
        }
        auto arrow = [] {
            auto* image = new pf::ImageView();
            image->setImage(pf::Image::named(QStringLiteral("com_arrows_right")));
            image->setFrame(QRectF(QPointF(0, 0), image->image().size()));
            return image;
        };
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
        switch (indexPath.row) {
            case 0: {
                auto* cell = new GXDirectInfoCell();
                cell->nameLabel()->setText(QStringLiteral("主办方"));
                cell->valueLabel()->setText(model.zhuban);
                cell->setCellBgType(1);
                return cell;
            }
            case 1: {
                auto* cell = new GXDirectTwoLineCell();
                cell->nameLabel()->setText(QStringLiteral("时    间"));
                // Start and end are converted to the device's local time and put on two lines,
                // which is why this row uses the two-line cell.
                cell->valueLabel()->setText(QStringLiteral("%1\n%2").arg(
                    QStringLiteral("开始 %1").arg(model.startDate.toLocalTime().toString(format)),
                    QStringLiteral("结束 %1").arg(model.endDate.toLocalTime().toString(format))));
                cell->setCellBgType(2);
                return cell;
            }
            case 2: {
                auto* cell = new GXDirectInfoCell();
                cell->nameLabel()->setText(QStringLiteral("地    点"));
                cell->valueLabel()->setText(model.locationName);
                cell->setCellBgType(2);
                cell->setAccessoryView(arrow());
                return cell;
            }
            case 3: {
                // An event without a circle still has this row, blank and with no height, so that
                // the description stays at row 4.
                if (!model.hasCircle()) return GXCell::blankCell();
                auto* cell = new GXDirectInfoCell();
                cell->nameLabel()->setText(QStringLiteral("宿    舍"));
                cell->valueLabel()->setText(model.circleName);
                cell->setCellBgType(2);
                cell->setAccessoryView(arrow());
                return cell;
            }
            default: {
                auto* cell = new GXDirectDescCell();
                cell->setDesc(model.desc);
                cell->setCellBgType(3);
                return cell;
            }
        }
    }
    if (_selectedIndex == Vote) {
        if (indexPath.section == 0) {
            auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("descVote"));
            cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
            cell->setBackgroundColor(kVoteDescBackground);
            // A description not yet received shows as empty text; the row then has a height of 0.
            cell->textLabel()->setText(_descVote.value_or(QString()));
            cell->textLabel()->setFont(pf::Font::systemFont(14));
            cell->textLabel()->setTextColor(kVoteDescText);
            cell->textLabel()->setBackgroundColor(Qt::transparent);
            cell->textLabel()->setNumberOfLines(0);
            return cell;
        }
        auto* cell =
            qobject_cast<GXDirectVoteCell*>(tableView->dequeueReusableCell(QStringLiteral("voteCell")));
        if (!cell) cell = new GXDirectVoteCell();
        cell->setDelegate(this);
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        // The list's section numbers can be older than _voteArray, so the index is checked before
        // it is used.
        if (indexPath.section - 1 < _voteArray.size()) cell->setModel(_voteArray.at(indexPath.section - 1));
        return cell;
    }
    return GXCell::blankCell();
}

// Mirrors cellForRow() case by case; a height of 0 is how a row without content is left out.
double GXDirectDetailController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (_selectedIndex == Intro && _detailModel) {
        const GXDirectModel& model = *_detailModel;
        if (indexPath.section == 0) {
            const QImage cached = cachedPoster(model.imageURL);
            return !cached.isNull() && cached.width() > 0
                       ? double(cached.height()) / cached.width() * kPosterWidth
                       : kPosterRowHeight;
        }
        if (indexPath.section == 1) return dateRowHeight(model);
        if (indexPath.row == 3) return model.hasCircle() ? kInfoRowHeight : 0;
        // The text is measured and 25 is added around it; an empty description hides the row
        // instead of leaving a blank strip.
        if (indexPath.row == 4)
            return model.desc.isEmpty() ? 0 : GXDirectDescCell::textHeight(model.desc) + 25;
        return kInfoRowHeight;
    }
    if (_selectedIndex == Vote) {
        if (indexPath.section == 0) {
            const QString desc = _descVote.value_or(QString());
            if (desc.isEmpty()) return 0;
            // The font has to be the one cellForRow() sets, or the text would not fit. Ten is
            // added to the measured height, so a text 34 high gives a row of 44.
            return pf::Font::sizeOfText(desc, pf::Font::systemFont(14), QSizeF(310, pf::Font::kUnbounded))
                       .height() +
                   10;
        }
        if (indexPath.section - 1 < _voteArray.size())
            return GXDirectVoteCell::heightForVoteCell(_voteArray.at(indexPath.section - 1));
        return 0;
    }
    return 0;
}

double GXDirectDetailController::heightForHeader(pf::TableView*, int section) {
    if (_selectedIndex != Vote) return 0;
    // The test is whether a description was received, not whether it has text: an empty one still
    // gives no gap here.
    if (section == 0) return _descVote ? 0 : 5;
    return 5;
}

pf::View* GXDirectDetailController::viewForHeader(pf::TableView*, int) { return new pf::View(); }

void GXDirectDetailController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (_selectedIndex == Intro && _detailModel && indexPath.section == 2) {
        if (indexPath.row == 2) {
            // A zero in either coordinate counts as no location, so the map is not opened and a
            // tip is shown instead.
            if (_detailModel->latitude != 0 && _detailModel->longitude != 0)
                GXScreenRegistry::pushScreen(
                    navigationController(), QStringLiteral("GXLocationController"),
                    {{"latitude", _detailModel->latitude}, {"longitude", _detailModel->longitude}});
            else
                GXTipView::showWithTitle(QStringLiteral("地点无效"));
        } else if (indexPath.row == 3 && _detailModel->hasCircle()) {
            GXScreenRegistry::pushScreen(navigationController(),
                                         QStringLiteral("GXCircleDetailsViewController"),
                                         {{"circleId", _detailModel->circleId}});
        }
        return;
    }
    // Section 0 is the description and does nothing when tapped; the upper check guards against a
    // section that no longer has an item.
    if (_selectedIndex == Vote && indexPath.section >= 1 && indexPath.section - 1 < _voteArray.size()) {
        const GXDirectVoteModel& item = _voteArray.at(indexPath.section - 1);
        DirectJump::open(navigationController(), item.jumpType, item.jumpURL);
    }
}

// Loads the vote items. With a callback the result goes through the list's own pull-down; without
// one this method redraws the rows itself.
void GXDirectDetailController::loadVote(std::optional<LiveList::Done> done) {
    showProgress();
    ActivitiesService::liveVoteList(
        this, _idLive,
        [this, done = std::move(done)](ActivitiesService::VoteList list, const ServiceFailure& failure) {
            hideProgress();
            // Just a transport failure is tipped. The callback then gets a refusal with an empty
            // text, which ends the pull-down.
            if (failure) {
                if (failure.isTransport()) GXTipView::tipNetworkFail();
                // The rows stay as they were.
                if (done) (*done)({}, ServiceFailure::refused(QString()));
                return;
            }
            _voteArray.clear();
            _descVote = list.descVote;
            // Each item is taken as a copy because its vote state may be changed before it is
            // stored.
            for (GXDirectVoteModel item : list.items) {
                // An ended event shows its items without vote buttons.
                if (_detailModel && _detailModel->state == 3) item.voteState = 0;
                _voteArray.append(item);
            }
            // A pull-down's reload hands the rows to the list; any other load shows them.
            if (!done) return showRows();
            (*done)(sectionRows(), ServiceFailure());
        });
}

// Finds the item through the cell's place in the table, sends the vote and updates the item once
// the service has accepted it.
void GXDirectDetailController::voteButtonClick(GXDirectVoteCell* cell) {
    if (!cell || !dataTable()) return;
    const auto indexPath = dataTable()->table()->indexPathForCell(cell);
    if (!indexPath || indexPath->section < 1 || indexPath->section - 1 >= _voteArray.size()) return;
    // The id is copied for the reply handler, because the array can be replaced while the request
    // is under way and an index would then point elsewhere.
    const QString voteId = _voteArray.at(indexPath->section - 1).voteId;
    showProgress();
    ActivitiesService::liveVote(
        this, ActivitiesService::VoteFrom::Row, _idLive, voteId,
        [this, voteId](ActivitiesService::VoteResult result, const ServiceFailure& failure) {
            hideProgress();
            // An envelope failure carries the service's own message and is shown at the end; other
            // failures get the general network tip and stop here.
            if (failure.layer() != ServiceFailure::Layer::Envelope && failure)
                return void(GXTipView::tipNetworkFail());
            if (!failure) {
                for (GXDirectVoteModel& item : _voteArray) {
                    if (item.voteId != voteId) continue;
                    item.voteState = 2;
                    // The total comes from the reply instead of adding one locally, so votes by
                    // others are included.
                    item.voteNum = result.numPull;
                }
                showRows();
            }
            GXTipView::showWithTitle(failure ? failure.message() : result.message);
        });
}

void GXDirectDetailController::voteCellDidLoadImage(QObject*) { showRows(); }

// The value of nextPage just chooses between a first and a further page; the path actually sent is
// the one the list keeps.
void GXDirectDetailController::loadHudong(const std::optional<QString>& nextPage) {
    if (!_postList || !_detailModel || !_detailModel->hasCircle()) return;
    if (nextPage)
        _postList->loadOlder();
    else
        _postList->loadFirstPage();
}

void GXDirectDetailController::reloadTableviewBegin() {
    if (_selectedIndex == Vote && _liveList) _liveList->refresh();
    if (_selectedIndex == Hudong) loadHudong(std::nullopt);
}

void GXDirectDetailController::reloadMore() {
    // The list asks for nothing after its last page.
    if (_hudongArray && !_hudongArray->isEmpty() && hudongNextPage()) loadHudong(hudongNextPage());
}

void GXDirectDetailController::finishLoading() { showRows(); }

void GXDirectDetailController::refreshHudong() {
    // Emptying the mirror makes setIndex() see no posts and request the first page again, even if
    // the tab is already selected.
    if (_hudongArray) _hudongArray->clear();
    setIndex(Hudong);
}

void GXDirectDetailController::openComposer(bool withLive) {
    if (!_detailModel) return;
    QVariantMap values{{"circelid", _detailModel->circleId}};
    // The event's id is passed along when the post is to belong to the event as well as to the
    // circle.
    if (withLive) values.insert("idLive", _idLive);
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("PostController"), values);
}

// Decides by membership: states 1, 2 and 5 open the composer, 3 asks for patience, 0 and 4 go on
// to the join questions, and other values do nothing.
void GXDirectDetailController::postButtonClicked() {
    if (!_detailModel) return;
    switch (_detailModel->memberState) {
        case 1:
        case 2:
        case 5:
            return openComposer(true);
        case 3:
            return void(GXTipView::showWithTitle(QStringLiteral("请等待圈主同意您的加入请求！")));
        case 0:
        case 4:
            break;
        default:
            return;
    }
    // The refusals come before the question, so nobody is asked to join a circle that would not
    // take them.
    if (_detailModel->canJoin == 0)
        return void(GXTipView::showWithTitle(QStringLiteral("您无法加入该%1").arg(QStringLiteral("圈子"))));
    if (_detailModel->canJoin == 2)
        return void(GXTipView::showWithTitle(QStringLiteral("您已经被%1拉黑, 不能加入%2")
                                                 .arg(QStringLiteral("圈主"), QStringLiteral("圈子"))));
    pf::AlertView* alert = nullptr;
    // A range of 2 means joining by application; other values lead to a direct join. The tag is
    // set before the alert is shown, ready for its answer.
    if (_detailModel->rangeCircle == 2) {
        _joinAlertTag = kJoinByApplicationTag;
        alert = new pf::AlertView(QStringLiteral("加入该%1需申请，是否加入？").arg(QStringLiteral("圈子")),
                                  QString(), this, QString(), {QStringLiteral("是"), QStringLiteral("否")});
    } else {
        _joinAlertTag = kJoinDirectTag;
        alert = new pf::AlertView(QStringLiteral("需要加入互动圈子，才能参与互动哦！"), QString(), this,
                                  QString(), {QStringLiteral("加入"), QStringLiteral("取消")});
    }
    alert->show();
}

void GXDirectDetailController::clickedButtonAtIndex(pf::AlertView*, int index) {
    // The tag is taken and reset in one step, so one question is answered once. A second callback
    // finds 0 and does nothing.
    const int tag = std::exchange(_joinAlertTag, 0);
    // Index 0 is the agreeing button, the first of the titles in both alerts.
    if (index != 0 || !_detailModel) return;
    if (tag == kJoinDirectTag) return joinCircle();
    if (tag == kJoinByApplicationTag) {
        // The block is handed to another screen and can run after this one is gone, so it holds a
        // guarded pointer.
        QPointer<GXDirectDetailController> self(this);
        GXScreenRegistry::pushScreen(
            navigationController(), QStringLiteral("GXCircleApplyJoinViewController"),
            {{"circleId", _detailModel->circleId}, {"successBlock", QVariant::fromValue(GXScreenBlock([self] {
                                                        // State 3 marks the application as pending: the next
                                                        // tap on the post button shows the waiting message
                                                        // instead of asking again.
                                                        if (self && self->_detailModel)
                                                            self->_detailModel->memberState = 3;
                                                    }))}});
    }
}

// The event must be loaded, as its circle is read without a check; clickedButtonAtIndex() makes
// sure of that before calling.
void GXDirectDetailController::joinCircle() {
    showProgress();
    ActivitiesService::joinCircle(
        this, _detailModel->circleId, [this](QString message, const ServiceFailure& failure) {
            hideProgress();
            if (failure.isTransport())
                return void(GXTipView::showWithTitle(QStringLiteral("服务器连接失败")));
            GXTipView::showWithTitle(failure ? failure.message() : message);
            if (failure || !_detailModel) return;
            // The new membership is recorded locally, so the next tap on the post button goes
            // straight to the composer.
            _detailModel->memberState = 2;
            // Joined just now: the composer opens for the circle alone.
            openComposer(false);
        });
}

void GXDirectDetailController::didClickMore(const QUrl& url) {
    pf::ViewController* screen =
        GXScreenRegistry::createScreen(QStringLiteral("ParticipantController"), {{"url", url.toString()}});
    // When the screen cannot be pushed it has no owner and is deleted here; deleting null does
    // nothing.
    if (!screen || !navigationController()) return void(delete screen);
    screen->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(screen, true);
}

void GXDirectDetailController::didClickUser(const GXUser& user) {
    DirectJump::openUser(navigationController(), user.code());
}

void GXDirectDetailController::didTapPosterOf(const QString& objectId, const QString& module) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("IMGOrigController"),
                                 {{"objid", objectId}, {"module", module}});
}

void GXDirectDetailController::didGetImage(const GXDynamic&) {
    if (_postList) _postList->reloadRows();
}

pf::View* GXDirectDetailController::titlePopover() { return view()->viewWithTag(kPopoverTag); }

// Opens the popover with the full event name, or fades out the one that is open. A view found by
// its tag is what tells the two cases apart.
void GXDirectDetailController::toggleTitlePopover() {
    if (pf::View* shown = titlePopover()) {
        pf::Animation::animate(
            0.3, [shown] { shown->setAlpha(0); },
            [shown](bool) {
                shown->removeFromSuperview();
                shown->deleteLater();
            });
        // The old popover stays in the view while it fades for 0.3 seconds. Without its tag a
        // further tap no longer finds it, so it is not removed twice.
        shown->setTag(0);
        return;
    }
    if (!_detailModel) return;
    const QFont font = pf::Font::systemFont(16);
    // The width of 300 equals that of the label below, so the measured height fits the wrapped
    // name.
    const double textHeight =
        pf::Font::sizeOfText(_detailModel->name, font, QSizeF(300, pf::Font::kUnbounded)).height();
    const double listHeight = _liveList ? _liveList->frame().height() : view()->bounds().height();
    // The transparent area reaches over the list, not just the dark box, so that a tap beside the
    // name is caught as well.
    auto* popover = new pf::View(QRectF(3, 48, 314, listHeight + 8));
    popover->setTag(kPopoverTag);
    popover->setBackgroundColor(Qt::transparent);
    // The box is 6 higher than the text because the label starts 3 below its top, which leaves 3
    // above and 3 below.
    auto* box = new pf::View(QRectF(0, isIOS7() ? 20 : 0, 314, textHeight + 6));
    box->setBackgroundColor(QColor(0, 0, 0, 178));
    box->setCornerRadius(3);
    popover->addSubview(box);
    auto* label = new pf::Label(QRectF(7, 3, 300, textHeight));
    label->setFont(font);
    label->setTextColor(Qt::white);
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText(_detailModel->name);
    box->addSubview(label);
    // A tap anywhere closes it.
    popover->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { toggleTitlePopover(); }));
    // The popover is added fully transparent, so that the animation has something to fade in from.
    popover->setAlpha(0);
    view()->addSubview(popover);
    pf::Animation::animate(0.3, [popover] { popover->setAlpha(1); });
}

#include "moc_GXDirectDetailController.cpp"
