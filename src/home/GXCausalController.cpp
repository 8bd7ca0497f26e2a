/*
 * Shows recommended posts in a paged list and opens the screens that taps in it lead to. loadView
 * builds the list with its loader, cells, heights and tap handler; viewDidLoad then asks for the
 * first page, so the list must exist by that time. The loader reshapes the service's failures
 * before the list sees them, and the load callback shows the message of a refusal. The controller
 * is also the delegate of the post cells, so clicks inside a post arrive in its own methods.
 */
#include "home/GXCausalController.h"

#include "feeditems/GXCircle.h"
#include "feeditems/GXDynamicPost.h"
#include "home/HomeService.h"
#include "home/RecommendPage.h"
#include "home/RecommendRows.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"
#include "users/GXUser.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcCausal, "campus.home.causal")

namespace {
const QString kCausalRefresh = QStringLiteral("refresh");
const QString kCausalMore = QStringLiteral("more");
constexpr int kRecommendPostType = 3;
}  // namespace

GXCausalController::GXCausalController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("串门"));
}

GXCausalController::~GXCausalController() = default;

void GXCausalController::loadView() {
    GXController::loadView();
    navbar()->setTitle(QStringLiteral("串门"));
    _list = new List(contentRect(), GXPageCursor::Shape::TimeStamp);
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _list->setPageSize(RecommendPage::kFullPage);
    _list->setSectionPerRow(true);
    _list->setSectionHeader(recommend_rows::kSectionGap, [] { return recommend_rows::header(); });
    // Paging depends on this: the list's cursor is a timestamp taken from a post, and the loader
    // sends it to the service as at.stamp.
    _list->setStamp([](const Post& post) { return recommend_rows::timestampOf(post); });
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        HomeService::recommendPosts(
            at.isNewer() ? kCausalRefresh : kCausalMore, at.stamp, this,
            [done = std::move(done)](RecommendPage page, const ServiceFailure& failure) {
                if (failure && failure.layer() != ServiceFailure::Layer::Envelope) {
                    // Every failure but a refusal is told as the network's.
                    qCInfo(lcCausal) << "recommended posts failed:" << failure.description();
                    // A transport failure passes unchanged. Another kind, such as a reply that
                    // could not be read, becomes a network failure with its message kept.
                    return done({},
                                failure.isTransport() ? failure : ServiceFailure::network(failure.message()));
                }
                // A page without a list changes nothing, silently.
                if (!failure && !page.hasList) return done({}, ServiceFailure::noEnvelope());
                // A refusal also comes this way with its failure intact, so that the load callback
                // below can show the server's message.
                done(std::move(page.posts), failure);
            });
    });
    _list->setCellMaker([this](pf::TableView* table, const Post& post, int) {
        return recommend_rows::cell(table, post, this);
    });
    _list->setRowHeight([](const Post& post, int) { return recommend_rows::height(post); });
    _list->setTap([this](const Post& post, int) {
        // Rows are shared pointers, and a null one must not be dereferenced for its id.
        if (!post) return;
        GXScreenRegistry::pushScreen(navigationController(), "DynamicDetailController",
                                     {{"initpostid", post->post.postid}, {"postType", kRecommendPostType}});
    });
    _list->setOnLoaded([](const GXPageCursor&, const ServiceFailure& failure) {
        // A refusal without text shows nothing, and failures of other layers get no tip from this
        // callback.
        if (failure.layer() == ServiceFailure::Layer::Envelope && !failure.message().isEmpty())
            GXTipView::showWithTitle(failure.message());
    });
    view()->addSubview(_list);
}

void GXCausalController::viewDidLoad() {
    GXController::viewDidLoad();
    _list->loadFirstPage();
}

void GXCausalController::didClickCircle(const GXCircle& circle) {
    GXScreenRegistry::pushScreen(navigationController(), "GXCircleDetailsViewController",
                                 {{"circleId", circle.circleid}});
}

void GXCausalController::didClickMore(const QUrl& url) {
    GXScreenRegistry::pushScreen(navigationController(), "ParticipantController", {{"url", url.toString()}});
}

void GXCausalController::didClickMore(const QUrl& url, const QString& title) {
    GXScreenRegistry::pushScreen(navigationController(), "ParticipantController",
                                 {{"url", url.toString()}, {"title", title}});
}

void GXCausalController::didClickUser(const GXUser& user) {
    // The empty check keeps a user without a code from matching a session that has no code either;
    // such a user goes to the details screen.
    if (!user.code().isEmpty() && user.code() == GXSessionState::userCode()) {
        GXScreenRegistry::pushScreen(navigationController(), "GXUserCenterRootViewController",
                                     {{"shouldShowBack", true}});
        return;
    }
    GXScreenRegistry::pushScreen(navigationController(), "GXUserDetailsViewController",
                                 {{"userCode", user.code()}});
}

void GXCausalController::didTapPosterOf(const QString& objectId, const QString& module) {
    pf::ViewController* viewer =
        GXScreenRegistry::createScreen("IMGOrigController", {{"objid", objectId}, {"module", module}});
    // The viewer is presented over this screen, not pushed, and nothing happens when the registry
    // returns null.
    if (viewer) presentViewController(viewer, true);
}

// The argument is ignored: one image that arrives reloads the whole table, not just the row it
// belongs to.
void GXCausalController::didGetImage(const GXDynamic&) { _list->tableView()->reloadTableViewData(); }

#include "moc_GXCausalController.cpp"
