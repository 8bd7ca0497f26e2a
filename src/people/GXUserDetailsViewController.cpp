/*
 * Shows another user's page as a table of two sections: the header with an optional photo row, and
 * the feed. loadUser asks for the user's information; userArrived fills the model, puts its feed
 * aside in _firstFeeds and starts the list, whose loader loadFeeds hands those items over without
 * a request. Further pages are requested by time stamp and live in the list alone, so rows are
 * read through feeds(), not from the model. configureUI redraws from the model after a change.
 * Taps open other screens by name through GXScreenRegistry. _userCode must be set before
 * viewDidLoad, which copies it into the model and sends the request.
 */
#include "people/GXUserDetailsViewController.h"

#include "feeditems/GXCircle.h"
#include "feeditems/GXDCell.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXDynamicActivity.h"
#include "feeditems/GXDynamicCircle.h"
#include "feeditems/GXDynamicKinds.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXDynamicVote.h"
#include "feeditems/GXFeedItem.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "people/CellUserDetailPhoto.h"
#include "people/PeopleDetailService.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"
#include "usercomments/GXDCellCmtMerged.h"
#include "usercomments/GXDynamicCmtMerged.h"
#include "userrows/CellUserHome.h"
#include "userrows/GXFollowChanged.h"
#include "userrows/SocialInfoButton.h"
#include "userrows/UserPageOpener.h"
#include "users/GXUser.h"

#include <QUrl>

namespace {

constexpr char kHeaderCellId[] = "homecellid";
constexpr char kPhotoCellId[] = "userphotoid";
constexpr char kNoFeedCellId[] = "nofeedcellid";
constexpr char kMergedCellId[] = "cmtmergerd";
// Used here only to look for a reusable cell; when there is none, GXDynamicKinds::makeCell makes
// it.
constexpr char kHisCommentCellId[] = "GXDCellPostHisComment";
constexpr QSizeF kHelloSize{145, 52};
// Both offsets run from the view's right and bottom edges to the button's top left corner. In a
// view of 320 by 480 the button starts at 170, 418 and, being 145 by 52, ends at 315, 470, which
// leaves 5 and 10 points free.
constexpr double kHelloRight = 150;
constexpr double kHelloBottom = 62;
constexpr double kMoreButtonSize = 44;

bool present(const QString& text) { return !text.isEmpty(); }

}  // namespace

GXUserDetailsViewController::GXUserDetailsViewController(QObject* parent) : GXStatisticController(parent) {
    setStrPageName(QStringLiteral("用户详情"));
    // A remark saved on the profile details shows here at once.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("setremark"), [this](const pf::Notification& note) {
            // The observer exists from construction but the model only from viewDidLoad, so a
            // notice can come before there is anything to change. Notices about other people are
            // ignored.
            if (!_userDetails || note.userInfo.value(QStringLiteral("code")).toString() != _userCode) return;
            const QVariant remark = note.userInfo.value(QStringLiteral("remark"));
            // A notice without a remark clears the one shown.
            _userDetails->remark = remark.isValid() ? remark.toString() : QString();
            configureUI();
        });
    // A follow of this person begun or ended on another screen shows here at once.
    GXChangeNotice<GXFollowChanged>::observe(this, [this](const GXFollowChanged& change) {
        // The notice goes out for any person, so only a change for this page's user is taken.
        if (change.userCode == _userCode) showFollowing(change.following);
    });
}

GXUserDetailsViewController::~GXUserDetailsViewController() {
    // Requests tied to this screen are cancelled with it: their progress goes now.
    while (_progressShown > 0) hideProgress();
    // The list and the alerts point back to this controller; they are unhooked so that a late call
    // from one of them cannot reach a destroyed object.
    if (_list) _list->setTableLayout(nullptr);
    if (_alert) _alert->setDelegate(nullptr);
    if (_systemAlert) _systemAlert->setDelegate(nullptr);
}

void GXUserDetailsViewController::loadView() {
    GXStatisticController::loadView();
    // Paging goes by time stamp: the next page is asked for with the stamp of an item already
    // shown, not with a page number.
    _list = new List(contentRect(), GXPageCursor::Shape::TimeStamp);
    _list->setStamp([](const GXDynamicPtr& item) { return item ? item->timestamp.toString() : QString(); });
    _list->setLoader([this](const GXPageCursor& at, List::Done done) { loadFeeds(at, std::move(done)); });
    // Further pages follow the last item shown; without one there is nothing to follow.
    _list->setCanLoad([this](const GXPageCursor& at) { return at.replaces || !_list->rows().isEmpty(); });
    _list->setTransportFailureText(QStringLiteral("服务器连接失败"));
    _list->setTableLayout(this);
    // Clipping is switched off on the list, the pull table and the inner table alike, since a
    // single clipping view would still cut off what is drawn past the edge.
    _list->setClipsToBounds(false);
    GXPullRefreshTableView* table = _list->tableView();
    // A pull would ask loadFeeds for the first page again, but those items come with the user's
    // information and are handed over just once, so the feed would turn up empty.
    table->setPullDownEnabled(false);
    table->setClipsToBounds(false);
    table->table()->setClipsToBounds(false);
    view()->addSubview(_list);
    const QRectF bounds = view()->bounds();
    // Added after the list, so that it lies above the rows.
    _btnHello = new pf::Button(
        QRectF(QPointF(bounds.width() - kHelloRight, bounds.height() - kHelloBottom), kHelloSize));
    _btnHello->setImage(pf::Image::named(QStringLiteral("com_say_hello")));
    _btnHello->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { helloButtonClicked(); });
    view()->addSubview(_btnHello);
}

void GXUserDetailsViewController::viewDidLoad() {
    GXStatisticController::viewDidLoad();
    // The model has to exist before the reload and the request below: numberOfRows gives no rows
    // without it, and userArrived fills it unchecked.
    _userDetails = std::make_unique<GXUserDetailsModel>();
    _userDetails->code = _userCode;
    setTitle(QStringLiteral("Ta的家"));
    if (navbar()) {
        navbar()->setTitle(QStringLiteral("Ta的家"));
        auto* more = new pf::Button(QRectF(0, 0, kMoreButtonSize, kMoreButtonSize));
        more->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_more_normal")));
        more->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_more_pressed")),
                                 pf::Control::Highlighted);
        more->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { didMoreButtonClicked(); });
        navbar()->setRighView(more);
    }
    // Hidden until the information has come, so no header with empty fields is seen; userArrived
    // shows it again.
    table()->setHidden(true);
    reloadTableView();
    loadUser();
    // The fresh model has canSayHello and online false, so this hides the hello button while the
    // request runs.
    configureUI();
}

void GXUserDetailsViewController::configureUI() {
    // The button needs both the permission to say hello and a user who is online now; without a
    // model it stays hidden.
    if (_btnHello)
        _btnHello->setHidden(!(_userDetails && _userDetails->canSayHello && _userDetails->isOnline()));
    if (_list) _list->reloadRows();
}

void GXUserDetailsViewController::reloadTableView() {
    if (_list) _list->reloadRows();
}

// Returns a reference, so the empty case needs a list that outlives the call. Use the result at
// once: the rows change as pages arrive.
const QList<GXDynamicPtr>& GXUserDetailsViewController::feeds() const {
    static const QList<GXDynamicPtr> kNone;
    return _list ? _list->rows() : kNone;
}

void GXUserDetailsViewController::showProgress() {
    // Counted, so that the destructor can take back exactly the shows that are still open.
    ++_progressShown;
    GXActivity::show(true);
}

void GXUserDetailsViewController::hideProgress() {
    // A hide without a matching show does nothing, which keeps the count from falling below zero.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// The progress shown here is taken back by userArrived, which does so first, whatever the outcome.
void GXUserDetailsViewController::loadUser() {
    showProgress();
    PeopleDetailService::userInfo(this, _userCode, objectid(), source(),
                                  [this](PeopleDetailService::Reply reply, const ServiceFailure& failure) {
                                      userArrived(reply.data, failure);
                                  });
}

void GXUserDetailsViewController::userArrived(const QVariant& data, const ServiceFailure& failure) {
    hideProgress();
    // Without a connection the reload button gets the whole area below the top of the content:
    // with a height of 480 and a top of 64 it is 416 high. The method returns here, as there is
    // nothing new to draw.
    if (failure.layer() == ServiceFailure::Layer::Network) {
        GXTipView::tipNetworkFail();
        const QRectF bounds = view()->bounds();
        const double top = contentRect().top();
        showReloadButtonWithFrame(QRectF(bounds.x(), top, bounds.width(), bounds.height() - top));
        return;
    }
    if (failure) {
        // A refusal, an unreadable reply or an HTTP error: its message, else the server text, and
        // the reload button (an HTTP error would otherwise leave an empty page with no way back).
        const QString message =
            failure.layer() == ServiceFailure::Layer::Envelope ? failure.message() : QString();
        // Only an envelope failure carries a message meant for the user; other failures, and an
        // empty message, show the general text.
        GXTipView::showWithTitle(message.isEmpty() ? QStringLiteral("服务器连接失败") : message);
        showReloadButton();
    } else {
        table()->setHidden(false);
        _userDetails->fillFromUserInfo(data);
        // Stays false for data that is no map. The list then gets no rows, and the check given to
        // setCanLoad stops further pages.
        _firstPageEnds = false;
        if (data.typeId() == QMetaType::QVariantMap) {
            const QVariant feeds = data.toMap().value(QStringLiteral("feedList"));
            // Counts the raw entries, not the parsed items, so dropped entries do not end paging
            // too early. A missing list, or one of at most kFirstPageFeeds entries, is the last
            // page.
            _firstPageEnds =
                feeds.typeId() != QMetaType::QVariantList || feeds.toList().size() <= kFirstPageFeeds;
        }
        // The feed that came is the list's first page.
        _firstFeeds = _userDetails->arrFeeds;
        // Must follow the two assignments above, because loadFeeds answers this call from
        // _firstFeeds and _firstPageEnds.
        _list->loadFirstPage();
    }
    configureUI();
}

void GXUserDetailsViewController::reloadButtonClicked(pf::Button* button) {
    GXStatisticController::reloadButtonClicked(button);
    // Repeats the whole first load, so the header and the first feed page are both fetched anew.
    loadUser();
}

void GXUserDetailsViewController::loadFeeds(const GXPageCursor& at, List::Done done) {
    // The first page ends paging by the entries the user's information held; a further page only
    // when it holds none.
    if (at.replaces) {
        // The exchange leaves _firstFeeds empty, so from here on the list is the holder of these
        // rows.
        done(std::exchange(_firstFeeds, {}), {}, _firstPageEnds ? GXPageEnd::Last : GXPageEnd::More);
        return;
    }
    // A load that cannot start still has to report back; every path through this method calls
    // done, so the list is not left waiting.
    if (!_userDetails) return done({}, ServiceFailure(ServiceFailure::Layer::Reply, 0, {}));
    PeopleDetailService::userFeeds(
        this, _userDetails->code, at.stamp,
        [this, done = std::move(done)](PeopleDetailService::Reply reply, const ServiceFailure& failure) {
            // A reply without a map changes nothing.
            if (!failure && reply.data.typeId() != QMetaType::QVariantMap)
                return done({}, ServiceFailure(ServiceFailure::Layer::Reply, 0, {}));
            // The items go to the list only; the model's arrFeeds keeps the first page.
            QList<GXDynamicPtr> items;
            qsizetype entryCount = 0;
            if (!failure) {
                const QVariant feeds = reply.data.toMap().value(QStringLiteral("feedList"));
                const QVariantList entries =
                    feeds.typeId() == QMetaType::QVariantList ? feeds.toList() : QVariantList();
                // Kept apart from the item count: ten entries of which three are dropped give
                // seven items and still mean that more may follow.
                entryCount = entries.size();
                for (const QVariant& entry : entries)
                    if (GXDynamicPtr item = GXUserDetailsModel::feedItemFromEntry(entry, true))
                        items.append(item);
            }
            done(items, failure, entryCount == 0 ? GXPageEnd::Last : GXPageEnd::More);
        });
}

// "Physics" and "2012" give "Physics ( 2012 )"; without a year the department stands alone, with
// no empty brackets.
QString GXUserDetailsViewController::schoolLine(const QString& department, const QString& year) {
    const QString yearText = present(year) ? QStringLiteral(" ( %1 )").arg(year) : QString();
    return department + yearText;
}

void GXUserDetailsViewController::fillHeader(CellUserHome& cell) const {
    // Needs a model; that holds because numberOfRows gives no rows without one, so no header cell
    // is asked for.
    const GXUserDetailsModel& m = *_userDetails;
    cell.loadBackgroundImage(m.strbgimg);
    cell.loadUserIcon(m.strIcon, m.sexCode());
    cell.loadAuthIcon(m.urlAuthIcon);
    // mid gives a shorter list when there are fewer medals than the limit.
    cell.loadMedals(m.arrMedal.mid(0, kMaxHeaderMedals));
    cell.labName()->setText(m.name);
    cell.ivGender()->setImage(pf::Image::named(GXUser::symbolImageForSex(m.sexCode())));
    cell.labOnlineDesc()->setText(m.isOnline() ? QStringLiteral("在线") : m.lastOnlineDesc);
    cell.labCertInfo()->setText(m.userCertifyInfo);
    // The name is a raw variant from the reply; an invalid or null one becomes an empty text.
    const QVariant department = m.academy.name;
    cell.labSchool()->setText(schoolLine(
        department.isValid() && !department.isNull() ? department.toString() : QString(), m.schoolYear));
    cell.labSignature()->setText(m.signature);
    // Remark and level are set to empty text when absent, which also clears what the kept cell
    // showed before.
    cell.labRemark()->setText(present(m.remark) ? QStringLiteral("(%1)").arg(m.remark) : QString());
    cell.labLevel()->setText(present(m.grade) ? QStringLiteral("LV:%1").arg(m.grade) : QString());
    cell.btnFollow()->labNumber()->setText(QString::number(m.numOfAttention));
    cell.btnFan()->labNumber()->setText(QString::number(m.numOfFans));
    cell.btnPost()->labNumber()->setText(QString::number(m.numOfPost));
    cell.btnCircle()->labNumber()->setText(QString::number(m.numOfCircle));
    cell.btnFollowing()->setTitle(m.isAttention ? QStringLiteral("取消关注") : QStringLiteral("关注"));
    cell.setNeedsLayout();
}

// --- the list ---

int GXUserDetailsViewController::numberOfSections(pf::TableView*) { return 2; }

// The photo row exists only when there are photos, and an empty feed still has one row, for the
// "no feed yet" text. cellForRow, heightForRow and didSelectRow all rely on this layout.
int GXUserDetailsViewController::numberOfRows(pf::TableView*, int section) {
    if (!_userDetails) return 0;
    if (section == 0) return _userDetails->arrPhotos.isEmpty() ? 1 : 2;
    return feeds().isEmpty() ? 1 : int(feeds().size());
}

pf::TableViewCell* GXUserDetailsViewController::cellForRow(pf::TableView* tableView,
                                                           const pf::IndexPath& indexPath) {
    if (indexPath.section == 0 && indexPath.row == 0) {
        // One header cell is made and kept instead of being queued, so
        // pullRefreshTableViewDidScroll can reach it directly; its fields are filled again for
        // each display.
        if (!_headerCell) {
            _headerCell = new CellUserHome(QString::fromLatin1(kHeaderCellId));
            _headerCell->setDelegate(this);
            _headerCell->setIsme(false);
            _headerCell->btnCircle()->labLine()->setHidden(true);
        }
        fillHeader(*_headerCell);
        return _headerCell;
    }
    if (indexPath.section == 0) {
        // The cast gives null both for no cell and for one of another class, so either way a new
        // cell is made below.
        auto* cell = qobject_cast<CellUserDetailPhoto*>(
            tableView->dequeueReusableCell(QString::fromLatin1(kPhotoCellId)));
        if (!cell) {
            cell = new CellUserDetailPhoto(QString::fromLatin1(kPhotoCellId));
            // Set once per cell: the handler gets just the index, and the photos are looked up in
            // the model at the time of the tap.
            cell->setPhotoTapped([this](int index) { didPhotoClicked(index); });
        }
        cell->setPhotos(_userDetails->arrPhotos);
        cell->reloadPhotos();
        return cell;
    }
    if (feeds().isEmpty()) {
        pf::TableViewCell* cell = tableView->dequeueReusableCell(QString::fromLatin1(kNoFeedCellId));
        // The text and colours never change, so they are set only when the cell is made. Touches
        // are off because the row opens nothing.
        if (!cell) {
            cell =
                new pf::TableViewCell(pf::TableViewCell::Style::Default, QString::fromLatin1(kNoFeedCellId));
            cell->setBackgroundColor(Qt::transparent);
            cell->contentView()->setBackgroundColor(Qt::transparent);
            cell->setUserInteractionEnabled(false);
            cell->textLabel()->setText(QStringLiteral("Ta 暂时还没有动态"));
            cell->textLabel()->setTextAlignment(pf::TextAlignment::Center);
            cell->textLabel()->setTextColor(Qt::black);
            cell->textLabel()->setFont(pf::Font::systemFont(17));
        }
        return cell;
    }
    const GXDynamicPtr& item = feeds().at(indexPath.row);
    // Tested before the feed kinds, because the merged comments are not one of them.
    if (auto merged = std::dynamic_pointer_cast<GXDynamicCmtMerged>(item)) {
        // Made anew for every display.
        auto* cell = new GXDCellCmtMerged(QString::fromLatin1(kMergedCellId));
        cell->setDynamic(merged);
        cell->setDelegate(this);
        return cell;
    }
    // Only a comment on one's own post has an identifier here and can be reused; for other kinds
    // it is empty and makeCell is called each time.
    const QString identifier =
        item->isHisCommentToMyPost() ? QString::fromLatin1(kHisCommentCellId) : QString();
    pf::TableViewCell* reused = identifier.isEmpty() ? nullptr : tableView->dequeueReusableCell(identifier);
    pf::TableViewCell* made = reused ? reused : GXDynamicKinds::makeCell(GXFeedItem::of(item));
    if (auto* cell = qobject_cast<GXDCell*>(made)) {
        cell->setDynamic(item);
        cell->setDelegate(this);
        return cell;
    }
    // A made cell that is no GXDCell is shown as it is, without item or delegate; if none was
    // made, a blank cell keeps the row valid.
    return made ? made : GXCell::blankCell();
}

// Has to choose by the same tests as cellForRow, or a row gets the height of another kind of cell.
double GXUserDetailsViewController::heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        if (indexPath.row == 0)
            return CellUserHome::basicHeight() + CellUserHome::medalHeight(false) +
                   CellUserHome::heightForSignature(_userDetails ? _userDetails->signature : QString(),
                                                    tableView->bounds().width()) +
                   CellUserHome::buttonsHeight();
        return CellUserDetailPhoto::kRowHeight;
    }
    // Covers the single row of an empty feed, for which feeds() has no item to look up.
    if (!_userDetails || feeds().isEmpty()) return kEmptyFeedRowHeight;
    const GXDynamicPtr& item = feeds().at(indexPath.row);
    if (auto merged = std::dynamic_pointer_cast<GXDynamicCmtMerged>(item))
        return GXDCellCmtMerged::heightForDynamicCircleMerged(*merged);
    return GXDCellHeights::heightForDynamic(item);
}

double GXUserDetailsViewController::heightForHeader(pf::TableView*, int section) {
    return section == 0 ? 0 : kFeedHeaderHeight;
}

pf::View* GXUserDetailsViewController::viewForHeader(pf::TableView*, int section) {
    if (section == 0) return nullptr;
    // An empty transparent view, there only to leave a gap of kFeedHeaderHeight between the user's
    // part and the feed.
    auto* header = new pf::View();
    header->setBackgroundColor(Qt::transparent);
    return header;
}

void GXUserDetailsViewController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // The size test also covers the row of an empty feed: its index is 0 and the size is 0, so the
    // tap ends here.
    if (indexPath.section != 1 || !_userDetails || indexPath.row >= feeds().size()) return;
    const GXDynamicPtr& item = feeds().at(indexPath.row);
    if (!item) return;
    // The merged comments are this page's own row, not a feed kind.
    if (std::dynamic_pointer_cast<GXDynamicCmtMerged>(item)) return didClickAllComment(_userDetails->code);
    GXFeedItem::of(item).visit(
        [&](const feedkind::Post& k) { didClickPost(k.item->post.postid); },
        [&](const feedkind::HisCommentToMyPost& k) { didClickPost(k.item->post.postid); },
        [&](const feedkind::Vote& k) { didClickPost(k.item->post.postid); },
        [&](const feedkind::Activity& k) { didClickActivity(k.item->exercise.exerciseid); },
        [&](const feedkind::Circle& k) { didClickCircle(k.item->circle); },
        // The page lists no other kind; a tap on one opens nothing.
        [](const feedkind::Follow&) {}, [](const feedkind::MentionActivity&) {},
        [](const feedkind::MentionSubject&) {}, [](const feedkind::CircleMerged&) {},
        [](const feedkind::FollowMerged&) {}, [](const feedkind::CmtActivity&) {},
        [](const feedkind::CmtSubject&) {}, [](const feedkind::Director&) {},
        [](const feedkind::ActivityATMe&) {}, [](const feedkind::SubjectATMe&) {},
        [](const feedkind::ZuzOraComment&) {}, [](const feedkind::Blank&) {});
}

void GXUserDetailsViewController::pullRefreshTableViewDidScroll(pf::TableView* table) {
    const double y = table->contentOffset().y();
    // Only a pull past the top matters: at an offset of -30 the header cell is given -30, and from
    // 0 upwards nothing is done.
    if (y >= 0 || !_headerCell) return;
    // The kept cell may not be in the table at the moment, so it is touched only while it is
    // really row 0.
    if (table->cellForRow(pf::IndexPath{0, 0}) != _headerCell) return;
    _headerCell->setContentOffset(y);
}

// --- opening what the page links to ---

void GXUserDetailsViewController::push(const QString& className, const QVariantMap& values) {
    // The keys differ between screens (codeUser, userCode, usercode), so each caller spells them
    // the way its target takes them.
    GXScreenRegistry::pushScreen(navigationController(), className, values);
}

void GXUserDetailsViewController::userHomeCellDidHeadClicked(CellUserHome*) {
    GXScreenRegistry::performAction(QStringLiteral("IMGBigView::show"), this,
                                    {{QStringLiteral("url"), _userDetails->strMaxIcon}});
}

void GXUserDetailsViewController::userHomeCellDidFanButtonClicked(CellUserHome*) {
    // personType picks the list on the shared persons screen: 0 for the fans here, 1 for the
    // followed users below.
    push(QStringLiteral("GXUserCenterPersonsViewController"), {{"personType", 0}, {"codeUser", _userCode}});
}

void GXUserDetailsViewController::userHomeCellDidFollowButtonClicked(CellUserHome*) {
    push(QStringLiteral("GXUserCenterPersonsViewController"), {{"personType", 1}, {"codeUser", _userCode}});
}

void GXUserDetailsViewController::userHomeCellDidPostButtonClicked(CellUserHome*) {
    push(QStringLiteral("GXMyPostController"), {{"userCode", _userCode}});
}

void GXUserDetailsViewController::userHomeCellDidProfileButtonClicked(CellUserHome*) {
    push(QStringLiteral("GXProfileController"), {{"usercode", _userCode}});
}

void GXUserDetailsViewController::userHomeCellDidCircleButtonClicked(CellUserHome*) {
    push(QStringLiteral("GXCircleMineViewController"), {{"codeUser", _userCode}});
}

// Passes all photos, not just the tapped one, with the start position beside them. Only addresses
// are given; the two picture values stay empty. A negative index starts at the first photo.
void GXUserDetailsViewController::didPhotoClicked(int index) {
    QVariantList urls;
    for (const auto& photo : _userDetails->arrPhotos) {
        const QString small = photo->mdlPhotoUrl;
        const QString big = photo->mdlLargePhotoUrl;
        urls.append(
            QVariantMap{{"small", small}, {"imgsmall", QVariant()}, {"big", big}, {"imgbig", QVariant()}});
    }
    pf::ViewController* viewer = GXScreenRegistry::createScreen(
        QStringLiteral("IMGOrigController"), {{"arrUrls", urls}, {"initIndex", index < 0 ? 0 : index}});
    if (viewer && navigationController()) navigationController()->presentViewController(viewer, true);
}

// didSelectRow ends here for a circle row; the feed cells also have this page as their delegate.
void GXUserDetailsViewController::didClickCircle(const GXCircle& circle) {
    push(QStringLiteral("GXCircleDetailsViewController"), {{"circleId", circle.circleid}});
}

void GXUserDetailsViewController::didClickUser(const GXUser& user) {
    openUserPage(navigationController(), user.code());
}

void GXUserDetailsViewController::didTapPosterOf(const QString& objectId, const QString& module) {
    // Here the viewer gets an object id and a module in place of a list of addresses.
    pf::ViewController* viewer = GXScreenRegistry::createScreen(QStringLiteral("IMGOrigController"),
                                                                {{"objid", objectId}, {"module", module}});
    if (viewer) presentViewController(viewer, true);
}

void GXUserDetailsViewController::didClickMore(const QUrl& url) {
    push(QStringLiteral("ParticipantController"), {{"url", url.toString()}});
}

void GXUserDetailsViewController::didClickMore(const QUrl& url, const QString& title) {
    push(QStringLiteral("ParticipantController"), {{"url", url.toString()}, {"title", title}});
}

// All rows are reloaded, so the cells are asked for again now that the picture is there.
void GXUserDetailsViewController::didGetImage(const GXDynamic&) { reloadTableView(); }

void GXUserDetailsViewController::didClickPost(const QString& postId) {
    push(QStringLiteral("DynamicDetailController"), {{"initpostid", postId}});
}

// The argument is not used: the merged comments belong to this page's user, whose code the model
// holds, and didSelectRow passes that same code.
void GXUserDetailsViewController::didClickAllComment(const QString&) {
    push(QStringLiteral("GXMyCmtController"), {{"usercode", _userDetails->code}});
}

void GXUserDetailsViewController::didClickSubject(const QString& subjectId) {
    push(QStringLiteral("GXCullingSubjectController"), {{"subjectid", subjectId}});
}

void GXUserDetailsViewController::didClickActivity(const QString& activityId) {
    push(QStringLiteral("GXActivityDetailsViewController"), {{"activityId", activityId}});
}

#include "moc_GXUserDetailsViewController.cpp"
