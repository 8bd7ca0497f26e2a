/*
 * Lists one user's posts page by page and keeps the list current while posts are opened, removed
 * or redrawn. loadView wires the paged list's callbacks for loading, cells, heights and taps;
 * viewDidLoad then sets what depends on whose list it is and asks for the first page. Each answer
 * goes through postsOf before it reaches the rows, and the loaded callback switches between the
 * table and the empty text. Cells report back through the delegate methods at the end.
 */
#include "usercenter/GXMyPostController.h"

#include "feeditems/GXDCellPost.h"
#include "feeditems/GXPostRemoved.h"
#include "kit/GXActivity.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"
#include "userrows/UserPageOpener.h"
#include "users/GXUser.h"

namespace {

constexpr char kMyPostCellId[] = "GXDCellmyPost";
constexpr double kMyPostHeaderHeight = 5;

}  // namespace

GXMyPostController::GXMyPostController(QObject* parent) : GXController(parent) {
    // A post taken away on its page leaves this list at once, whoever's list it is.
    GXChangeNotice<GXPostRemoved>::observe(
        this, [this](const GXPostRemoved& removed) { dropPost(removed.postId); });
}

GXMyPostController::~GXMyPostController() {
    while (_progressShown > 0) hideProgress();
}

void GXMyPostController::loadView() {
    GXController::loadView();
    _list = new List(contentRect(), GXPageCursor::Shape::TimeStamp);
    // With a section for each post, the section header becomes the gap between posts: 5
    // transparent points above each one.
    _list->setSectionPerRow(true);
    _list->setSectionHeader(kMyPostHeaderHeight, [] {
        auto* header = new pf::View();
        header->setBackgroundColor(Qt::transparent);
        return header;
    });
    // The stamp of a row is what the loader below gets back as at.stamp, so it has to stay in the
    // form the service accepts.
    _list->setStamp([](const std::shared_ptr<GXDynamicPost>& post) { return post->timestamp.toString(); });
    // The cursor decides both arguments: isNewer picks the direction, and a page that replaces the
    // rows is asked for with an empty stamp.
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        // The first page goes without a time stamp.
        UserCenterService::postPage(
            this, _userCode,
            QString::fromLatin1(at.isNewer() ? UserCenterService::kPageNewer : UserCenterService::kPageOlder),
            at.replaces ? QString() : at.stamp,
            [this, done = std::move(done)](UserCenterService::PostPage page, const ServiceFailure& failure) {
                // The list gets its answer in every case, failures included, because
                // showBlankWhenEmpty runs off the loaded callback.
                done(postsOf(std::move(page)), failure);
            });
    });
    _list->setCellMaker([this](pf::TableView* table, const std::shared_ptr<GXDynamicPost>& post, int) {
        return makeCell(table, post);
    });
    // The height comes from the cell class itself, so a change to the cell's layout must keep
    // heightForDynamicPost in step.
    _list->setRowHeight([](const std::shared_ptr<GXDynamicPost>& post, int) {
        return GXDCellPost::heightForDynamicPost(*post);
    });
    _list->setTap([this](const std::shared_ptr<GXDynamicPost>& post, int) {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("DynamicDetailController"),
                                     {{"initpostid", post->post.postid}});
    });
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure&) { showBlankWhenEmpty(); });
    view()->addSubview(_list);
}

// Whose list it is gets decided here from the user code, so the code must be set before the view
// loads. A later change would leave the title, page size and empty text of the old choice while
// the loader already asks for the new user.
void GXMyPostController::viewDidLoad() {
    GXController::viewDidLoad();
    const QString title = isOther() ? QStringLiteral("Ta的帖子") : QStringLiteral("我的帖子");
    setStrPageName(title);
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    showBackToRootButton();
    // Another user's list only pages back.
    _list->tableView()->setPullDownEnabled(!isOther());
    _list->setPageSize(isOther() ? kOtherPageSize : kOwnPageSize);
    // A pull-down reads the first page again: posts taken away meanwhile go with it.
    _list->setRefreshFromStart(true);
    _list->setBlankText(isOther() ? QStringLiteral("TA暂时没发布帖子")
                                  : QStringLiteral("你还未发表任何帖子"));
    // Comes last, so the first request already goes out with the page size and refresh mode set
    // above.
    _list->loadFirstPage();
}

void GXMyPostController::showBlankWhenEmpty() {
    // This list shows its empty text and hides the table after every answer, failures included.
    const bool empty = _list->rows().isEmpty();
    _list->labBlank()->setHidden(!empty);
    _list->tableView()->setHidden(empty);
}

// Removal notices arrive for any post and at any time from construction on, so a missing list or
// an unknown id is normal here. With 20 rows and no match the size stays 20 and nothing is
// redrawn; with a match the rows are reloaded, and losing the last one brings up the empty text.
void GXMyPostController::dropPost(const QString& postId) {
    if (!_list || postId.isEmpty()) return;
    const qsizetype before = _list->rows().size();
    _list->mutableRows().removeIf(
        [&](const std::shared_ptr<GXDynamicPost>& post) { return post && post->post.postid == postId; });
    if (_list->rows().size() == before) return;
    _list->reloadRows();
    showBlankWhenEmpty();
}

void GXMyPostController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXMyPostController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// The page is passed by value but its posts are shared pointers, so the changes land on the very
// objects the rows will show. Top and essence marks are cleared for both kinds of list; the type
// is overwritten with 207 only for the user's own posts, while another user's keep the type they
// came with.
GXMyPostController::Posts GXMyPostController::postsOf(UserCenterService::PostPage page) const {
    for (const auto& post : page.posts) {
        post->isTop = false;
        post->isEssence = false;
        if (!isOther()) post->type = kOwnPostType;
    }
    return page.posts;
}

// The same id must be used for dequeuing and creating: the static_cast relies on cells under this
// id being GXDCellPost. Delegate and post are set on reused cells too, since those still carry the
// previous row's post.
pf::TableViewCell* GXMyPostController::makeCell(pf::TableView* table,
                                                const std::shared_ptr<GXDynamicPost>& post) {
    auto* cell = static_cast<GXDCellPost*>(table->dequeueReusableCell(QString::fromLatin1(kMyPostCellId)));
    if (!cell) cell = new GXDCellPost(QString::fromLatin1(kMyPostCellId));
    cell->setDelegate(this);
    cell->setDynamicPost(post);
    return cell;
}

void GXMyPostController::didClickUser(const GXUser& user) {
    openUserPage(navigationController(), user.code());
}

void GXMyPostController::didTapPosterOf(const QString& objectId, const QString& module) {
    pf::ViewController* screen = GXScreenRegistry::createScreen(QStringLiteral("IMGOrigController"),
                                                                {{"objid", objectId}, {"module", module}});
    // This screen is presented over the list, not pushed like the others, and nothing happens if
    // the registry returns none.
    if (screen) presentViewController(screen, true);
}

void GXMyPostController::didClickMore(const QUrl& url) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ParticipantController"),
                                 {{"url", url.toString()}});
}

// The post is matched by address, not by id, so an image arriving for a post that has since been
// dropped or replaced causes no reload. The loop ends at the first match, as one reload covers the
// whole table.
void GXMyPostController::didGetImage(const GXDynamic& dynamic) {
    if (!_list) return;
    for (const auto& post : _list->rows())
        if (post.get() == &dynamic) {
            _list->table()->reloadData();
            return;
        }
}

#include "moc_GXMyPostController.cpp"
