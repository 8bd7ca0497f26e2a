/*
 * Shows three kinds of favourites as tabs over one paged list with three feeds. A tab tap runs
 * through showLatest, which moves the selection, switches the feed, empties it and requests its
 * first page; the list calls back into load, and refresh then updates the tab titles and the empty
 * text. The controller is also the table's layout, and its table methods branch on _listFlag,
 * which therefore has to match the feed being shown. The totals of all three tabs arrive only with
 * the post reply, so an appearance on another tab loads the post feed too.
 */
#include "usercenter/GXMyCollectController.h"

#include "activityrows/CellForActivityList.h"
#include "feeditems/GXDCellPost.h"
#include "kit/GXCell.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"
#include "usercenter/SubjectCell.h"
#include "usercenter/UserCenterService.h"
#include "userrows/UserPageOpener.h"
#include "users/GXUser.h"

namespace {

constexpr double kCollectTabHeight = 30;
constexpr double kCollectActivityRowHeight = 90;
constexpr double kCollectSubjectRowHeight = 70;
constexpr double kCollectPostHeaderHeight = 5;
constexpr double kCollectFirstHeaderHeight = 8;
constexpr double kCollectUnderlineMoveDuration = 0.1;
const QColor kCollectTabColour(0x94, 0x94, 0x94);
const QColor kCollectTabSelectedColour(0x17, 0x6a, 0x9c);
const QColor kCollectUnderlineColour(0xb6, 0xe0, 0xeb);

// Turns a favourite time into a paging stamp. A missing or empty value becomes "0", so a row of
// this kind does not yield an empty stamp, which is what load sends for a first page.
QString stampText(const QVariant& value) {
    const QString text = value.toString();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

}  // namespace

GXMyCollectController::GXMyCollectController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("我的收藏"));
}

// The list holds this controller as its table layout, so the link is cut before the controller
// goes. The list may already have been destroyed, hence the check.
GXMyCollectController::~GXMyCollectController() {
    if (_list) _list->setTableLayout(nullptr);
}

// Builds one tab button. The action is moved into the button's handler and lives as long as that
// handler does.
pf::Button* GXMyCollectController::buttonWithFrame(const QRectF& frame, const QString& title,
                                                   std::function<void()> action) {
    auto* button = new pf::Button(frame);
    button->titleLabel()->setFont(pf::Font::systemFont(14));
    button->setTitle(title);
    button->setTitleColor(kCollectTabColour);
    button->setTitleColor(kCollectTabSelectedColour, pf::Control::Selected);
    button->addAction(pf::Control::TouchUpInside, [action = std::move(action)](pf::Control*) { action(); });
    return button;
}

void GXMyCollectController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _viewBtns =
        new pf::View(QRectF(content.left(), content.top(), view()->bounds().width(), kCollectTabHeight));
    _viewBtns->setBackgroundColor(Qt::white);
    view()->addSubview(_viewBtns);
    // The three tabs share a width of 320: 107 + 106 + 107, starting at 0, 107 and 213. select
    // reads these frames back to place the underline.
    _btnPost =
        buttonWithFrame(QRectF(0, 0, 107, kCollectTabHeight), QStringLiteral("帖子"), [this] { showPost(); });
    _btnActivity = buttonWithFrame(QRectF(107, 0, 106, kCollectTabHeight), QStringLiteral("活动"),
                                   [this] { showActivity(); });
    _btnSubject = buttonWithFrame(QRectF(213, 0, 107, kCollectTabHeight), QStringLiteral("专题"),
                                  [this] { showSubject(); });
    _viewBtns->addSubview(_btnPost);
    _viewBtns->addSubview(_btnActivity);
    _viewBtns->addSubview(_btnSubject);
    // Three high at offset 27, so it ends exactly at the bar's lower edge of 30. Only its left
    // edge and width change later.
    _selectedView = new pf::View(QRectF(0, 27, 106, 3));
    _selectedView->setBackgroundColor(kCollectUnderlineColour);
    _viewBtns->addSubview(_selectedView);
    // The list takes what is left under the tab bar. With a bar ending at 94 in a view 568 high,
    // it gets 474.
    const QRectF below(0, _viewBtns->frame().bottom(), view()->bounds().width(),
                       view()->bounds().height() - _viewBtns->frame().bottom());
    _list = new List(below, GXPageCursor::Shape::TimeStamp);
    // Feeds are addressed by the ListFlag values 0 to 2, so this number and that enum have to
    // change together.
    _list->setFeeds(3);
    _list->setPageSize(kPageSize);
    // The stamp of a row comes from whichever member is filled. Posts and subjects are recognised
    // by a non-null pointer; a row with neither is taken as an activity, so load must leave both
    // pointers null for those.
    _list->setStamp([](const Row& row) {
        if (row.post) return stampText(row.post->timeFavorite);
        if (row.subject) return stampText(row.subject->timeFavorite);
        return row.activity.mdlTimestamp;
    });
    _list->setLoader([this](const GXPageCursor& at, List::Done done) { load(at, std::move(done)); });
    _list->setTableLayout(this);
    // The empty text follows the server's total of the tab shown, not its rows.
    _list->setBlankText(QStringLiteral("您还没有任何收藏"));
    // Runs after failed loads too. The counts are then unchanged, so the titles keep the last
    // known totals.
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure&) { refresh(); });
    view()->addSubview(_list);
}

void GXMyCollectController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("我的收藏"));
    if (navbar()) navbar()->setTitle(QStringLiteral("我的收藏"));
    showBackToRootButton();
    // viewWillAppear picks its tab from this flag, so the first appearance opens on the posts and
    // later ones return to the tab the user left.
    _listFlag = Posts;
}

void GXMyCollectController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    view();  // an appearance may come before the view was asked for
    // Empties all three feeds, not just the one shown, so no tab keeps rows from before the
    // appearance.
    for (int flag : {Posts, Activities, Subjects}) _list->mutableRowsOfFeed(flag).clear();
    // The post tab needs no extra request, as its own first page brings the totals.
    if (_listFlag == Posts) return showPost();
    // The other tabs need the totals of the post reply as well.
    _list->loadFeedFirstPage(Posts);
    if (_listFlag == Activities)
        showActivity();
    else
        showSubject();
}

// Unpacks the rows into plain posts for callers. Before the view is loaded there is no list, and
// the result is empty; the two methods below work the same way.
QList<std::shared_ptr<GXDynamicPost>> GXMyCollectController::arrPost() const {
    QList<std::shared_ptr<GXDynamicPost>> posts;
    if (_list)
        for (const Row& row : rowsOf(Posts)) posts.append(row.post);
    return posts;
}

QList<GXActivityListModel> GXMyCollectController::arrActivity() const {
    QList<GXActivityListModel> activities;
    if (_list)
        for (const Row& row : rowsOf(Activities)) activities.append(row.activity);
    return activities;
}

QList<std::shared_ptr<UCSujbect>> GXMyCollectController::arrSubject() const {
    QList<std::shared_ptr<UCSujbect>> subjects;
    if (_list)
        for (const Row& row : rowsOf(Subjects)) subjects.append(row.subject);
    return subjects;
}

// Reads the first activity row, and timestampMin the last, which relies on the feed being kept
// newest first. With a single row both return the same stamp.
QString GXMyCollectController::timestampMax() const {
    return _list && !rowsOf(Activities).isEmpty() ? rowsOf(Activities).first().activity.mdlTimestamp
                                                  : QString();
}

QString GXMyCollectController::timestampMin() const {
    return _list && !rowsOf(Activities).isEmpty() ? rowsOf(Activities).last().activity.mdlTimestamp
                                                  : QString();
}

// Makes the tab current: flag, button states and underline. The button must not be null, since its
// frame gives the target; for the activities that is left 107, top 27, width 106, height 3.
void GXMyCollectController::select(int flag, pf::Button* button) {
    _listFlag = flag;
    for (pf::Button* b : {_btnPost.data(), _btnActivity.data(), _btnSubject.data()})
        if (b) b->setSelected(b == button);
    // The animation block holds a guarded pointer, because the underline may be destroyed before
    // the block runs.
    QPointer<pf::View> underline(_selectedView);
    const QRectF target(button->frame().left(), _selectedView->frame().top(), button->frame().width(),
                        _selectedView->frame().height());
    pf::View::animate(kCollectUnderlineMoveDuration, [underline, target] {
        if (underline) underline->setFrame(target);
    });
}

// The flag is set before the feed is switched, because the table methods choose the cell type by
// flag but read rows from the shown feed. If the two disagreed, a post cell could be given an
// activity row with a null post.
void GXMyCollectController::showLatest(int flag, pf::Button* button) {
    select(flag, button);
    _list->showFeed(flag);
    _list->mutableRows().clear();
    _list->loadFirstPage();
    // The rows were just cleared, so the table has to drop its old cells now instead of waiting
    // for the reply.
    _list->reloadRows();
    // Uses the total known so far: the empty text appears at once when that is 0, and refresh
    // corrects it when the reply is in.
    _list->labBlank()->setHidden(shownTotal() > 0);
}

void GXMyCollectController::showPost() { showLatest(Posts, _btnPost); }

void GXMyCollectController::showActivity() { showLatest(Activities, _btnActivity); }

void GXMyCollectController::showSubject() { showLatest(Subjects, _btnSubject); }

// Fetches one page for the feed named in the cursor. It must not go by _listFlag, since the post
// feed is also loaded while another tab is shown. Each branch wraps the reply in rows with just
// its own member filled and hands them to done together with the failure.
void GXMyCollectController::load(const GXPageCursor& at, List::Done done) {
    const QString action =
        QString::fromLatin1(at.isNewer() ? UserCenterService::kPageNewer : UserCenterService::kPageOlder);
    // A first page goes without a stamp; so does any page of an empty activity list.
    QString stamp = at.replaces ? QString() : at.stamp;
    if (at.feed == Activities && rowsOf(Activities).isEmpty()) stamp.clear();
    switch (at.feed) {
        case Posts:
            return UserCenterService::favoritePosts(
                this, action, stamp,
                [this, done = std::move(done)](UserCenterService::FavoritePostPage page,
                                               const ServiceFailure& failure) {
                    List::Rows rows;
                    // A failed reply leaves the three totals alone and passes on an empty row list
                    // along with the failure.
                    if (!failure) {
                        _countPost = page.countPost;
                        _countActivity = page.countActivity;
                        _countSubject = page.countSubject;
                        for (const auto& post : page.posts) {
                            // Both marks are cleared on the post object itself before it becomes a
                            // row, whatever the reply carried.
                            post->isTop = false;
                            post->isEssence = false;
                            rows.append(Row{post, {}, nullptr});
                        }
                    }
                    done(rows, failure);
                });
        case Activities:
            // This reply and the subjects' one hold rows only, so neither changes a total.
            return UserCenterService::favoriteActivities(
                this, action, stamp,
                [done = std::move(done)](QList<GXActivityListModel> page, const ServiceFailure& failure) {
                    List::Rows rows;
                    for (const auto& activity : page) rows.append(Row{nullptr, activity, nullptr});
                    done(rows, failure);
                });
        default:
            return UserCenterService::favoriteSubjects(
                this, action, stamp,
                [done = std::move(done)](QList<std::shared_ptr<UCSujbect>> page,
                                         const ServiceFailure& failure) {
                    List::Rows rows;
                    for (const auto& subject : page) rows.append(Row{nullptr, {}, subject});
                    done(rows, failure);
                });
    }
}

// The server's total for the tab shown, which can exceed the number of rows loaded: with 45
// favourites and a page size of 20, it is 45 after the first page.
int GXMyCollectController::shownTotal() const {
    return _listFlag == Posts ? _countPost : _listFlag == Activities ? _countActivity : _countSubject;
}

// Rewrites all three titles, as one post reply may change every total. With totals 3, 0 and 12 on
// the activity tab, the titles end in 3, 0 and 12 and the empty text is visible.
void GXMyCollectController::refresh() {
    if (!_list) return;
    const int total = shownTotal();
    _list->labBlank()->setHidden(total > 0);
    _btnPost->setTitle(QStringLiteral("帖子 %1").arg(_countPost));
    _btnActivity->setTitle(QStringLiteral("活动 %1").arg(_countActivity));
    _btnSubject->setTitle(QStringLiteral("专题 %1").arg(_countSubject));
}

// Posts get a section each, so that a header separates them; activities and subjects share one
// section. This is why the methods below find a post by indexPath.section and the others by
// indexPath.row.
int GXMyCollectController::numberOfSections(pf::TableView*) {
    if (_listFlag == Posts) return int(_list->rows().size());
    return 1;
}

int GXMyCollectController::numberOfRows(pf::TableView*, int) {
    switch (_listFlag) {
        case Posts:
            return 1;
        case Activities:
        case Subjects:
            return int(_list->rows().size());
        default:
            return 0;
    }
}

pf::TableViewCell* GXMyCollectController::cellForRow(pf::TableView* tableView,
                                                     const pf::IndexPath& indexPath) {
    if (_listFlag == Posts) {
        // The casts here rest on the reuse identifiers: each one is used for a single cell class,
        // and sharing an identifier between classes would make the cast invalid.
        auto* cell = static_cast<GXDCellPost*>(tableView->dequeueReusableCell(QStringLiteral("postcell")));
        if (!cell) cell = new GXDCellPost(QStringLiteral("postcell"));
        cell->setDelegate(this);
        cell->setDynamicPost(_list->rowAt(indexPath.section).post);
        return cell;
    }
    if (_listFlag == Activities) {
        auto* cell = static_cast<CellForActivityList*>(
            tableView->dequeueReusableCell(QStringLiteral("activityListCell")));
        if (!cell) cell = new CellForActivityList(QStringLiteral("activityListCell"));
        cell->loadActivityListData(_list->rowAt(indexPath.row).activity);
        return cell;
    }
    auto* cell = static_cast<SubjectCell*>(tableView->dequeueReusableCell(QStringLiteral("subjectcell")));
    if (!cell) cell = new SubjectCell(QStringLiteral("subjectcell"));
    cell->setSubject(_list->rowAt(indexPath.row).subject);
    // The background depends on the row's place among all rows, so it is set again for reused
    // cells as well as new ones.
    const int count = int(_list->rows().size());
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    return cell;
}

// Post heights are computed from the post itself and vary; the other two tabs use the fixed
// heights of 90 and 70.
double GXMyCollectController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (_listFlag == Posts) return GXDCellPost::heightForDynamicPost(*_list->rowAt(indexPath.section).post);
    return _listFlag == Activities ? kCollectActivityRowHeight : kCollectSubjectRowHeight;
}

// Each post section has a gap of 5 above it. The other tabs have one section, so they get a single
// gap of 8 at the top.
double GXMyCollectController::heightForHeader(pf::TableView*, int section) {
    if (_listFlag == Posts) return kCollectPostHeaderHeight;
    return section == 0 ? kCollectFirstHeaderHeight : 0;
}

pf::View* GXMyCollectController::viewForHeader(pf::TableView*, int) {
    auto* header = new pf::View();
    header->setBackgroundColor(Qt::transparent);
    return header;
}

// Opens the detail screen of the tapped row. hasRow is checked first because the feed may have
// been emptied by a reload since the table was drawn; such a tap only removes the highlight.
void GXMyCollectController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    pf::NavigationController* nav = navigationController();
    if (_listFlag == Posts && _list->hasRow(indexPath.section)) {
        GXScreenRegistry::pushScreen(nav, QStringLiteral("DynamicDetailController"),
                                     {{"initpostid", _list->rowAt(indexPath.section).post->post.postid}});
    } else if (_listFlag == Activities && _list->hasRow(indexPath.row)) {
        GXScreenRegistry::pushScreen(nav, QStringLiteral("GXActivityDetailsViewController"),
                                     {{"activityId", _list->rowAt(indexPath.row).activity.mdlId}});
    } else if (_listFlag == Subjects && _list->hasRow(indexPath.row)) {
        GXScreenRegistry::pushScreen(nav, QStringLiteral("GXCullingSubjectController"),
                                     {{"subjectid", _list->rowAt(indexPath.row).subject->subjectid}});
    }
}

void GXMyCollectController::didClickUser(const GXUser& user) {
    openUserPage(navigationController(), user.code());
}

// Presents the picture screen modally instead of pushing it. Nothing happens when the registry
// returns no screen.
void GXMyCollectController::didTapPosterOf(const QString& objectId, const QString& module) {
    pf::ViewController* screen = GXScreenRegistry::createScreen(QStringLiteral("IMGOrigController"),
                                                                {{"objid", objectId}, {"module", module}});
    if (screen) presentViewController(screen, true);
}

void GXMyCollectController::didClickMore(const QUrl& url) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ParticipantController"),
                                 {{"url", url.toString()}});
}

// Finds the post by address, not by id, so an object that a reload has replaced triggers nothing.
// The table is redrawn only while the posts are shown; on another tab the rows on screen are not
// posts.
void GXMyCollectController::didGetImage(const GXDynamic& dynamic) {
    for (const Row& row : rowsOf(Posts))
        if (row.post.get() == &dynamic) {
            if (_list && _listFlag == Posts) _list->table()->reloadData();
            return;
        }
}

#include "moc_GXMyCollectController.cpp"
