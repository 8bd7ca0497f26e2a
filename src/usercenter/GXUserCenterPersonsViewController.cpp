/*
 * Shows a paged list of fans or follows and lets the user follow, unfollow or chat from a row. The
 * properties for kind, owner and friend mode have to be set before the view loads, because the
 * title, the empty text and the first page are taken from them then. A tap on a row's button leads
 * to an unfollow, a direct follow, or a question whose answer starts the follow. A successful
 * answer updates the shared person object, the current user's follow count and the rows, and then
 * posts a notice that other screens can observe. Notices from elsewhere change the rows through
 * followChanged, without touching the count.
 */
#include "usercenter/GXUserCenterPersonsViewController.h"

#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/UserCenterMetrics.h"
#include "usercenter/UserCenterService.h"
#include "userrows/GXBlacklistChanged.h"
#include "userrows/UserPageOpener.h"
#include "userrows/UserProfileService.h"
#include "users/GXUser.h"

namespace {

constexpr char kPersonsCellId[] = "personsCell";
// The stored setting under this key, when true, skips the question and recommends every new follow
// to the user's fans.
constexpr char kRecommendAfterFollowKey[] = "recommendafterfollow";

}  // namespace

// Observing starts here, before loadView makes the list, so both handlers have to cope with a null
// _list.
GXUserCenterPersonsViewController::GXUserCenterPersonsViewController(QObject* parent) : GXController(parent) {
    // A follow begun or ended on a person's page (or by the blacklist) shows here at once.
    GXChangeNotice<GXFollowChanged>::observe(
        this, [this](const GXFollowChanged& change) { followChanged(change); });
    // A person put on the blacklist no longer follows the student: the student's own fans let them go.
    GXChangeNotice<GXBlacklistChanged>::observe(this, [this](const GXBlacklistChanged& change) {
        // Taking someone off the blacklist brings no row back, and other users' lists stay as they
        // are.
        if (!_list || !change.blacklisted || !isOwnFans()) return;
        if (_list->mutableRows().removeIf(
                [&](const Person& person) { return person && person->mdlCodeUser == change.userCode; }))
            _list->reloadRows();
    });
}

GXUserCenterPersonsViewController::~GXUserCenterPersonsViewController() {
    // Requests tied to this screen are cancelled with it and never answer: their progress goes now.
    while (_progressShown > 0) hideProgress();
    // The question can still be up when the screen goes; without this its answer would call a
    // destroyed delegate.
    if (_alert) _alert->setDelegate(nullptr);
}

QString GXUserCenterPersonsViewController::titleForList() const {
    const bool other = !_codeUser.isEmpty();
    if (_personType == 0) return other ? QStringLiteral("Ta的粉丝") : QStringLiteral("我的粉丝");
    if (_personType == 1) return other ? QStringLiteral("Ta的关注") : QStringLiteral("我的关注");
    return {};
}

QString GXUserCenterPersonsViewController::blankText() const {
    const bool other = !_codeUser.isEmpty();
    if (_personType != 0) {
        return other ? QStringLiteral("TA还没有关注任何人")
                     : QStringLiteral("您还没有关注任何人，\n快去人气推荐结识好友，\n拓展你的社交圈吧！");
    }
    return other ? QStringLiteral("TA还没有粉丝,关注TA成为第一个粉丝吧!")
                 : QStringLiteral("还没有任何粉丝，\n主动关注他人更有可能收获粉丝哦！");
}

// An empty _codeUser stands for the current user. This is the one kind of list from which an
// unfollow takes the row away; elsewhere the row stays and offers to follow again.
bool GXUserCenterPersonsViewController::isOwnFollows() const {
    return _personType != 0 && _codeUser.isEmpty();
}

bool GXUserCenterPersonsViewController::isOwnFans() const { return _personType == 0 && _codeUser.isEmpty(); }

// Null and empty differ here: a text that was never set falls back to the kind of list, while a
// set but empty one counts as not followed. In the user's own follows, null gives true, "" gives
// false and "1" gives true.
bool GXUserCenterPersonsViewController::isFollowed(const GXUserCenterPersonModel& person) const {
    if (person.mdlIsAttention.isNull()) return isOwnFollows();
    return person.mdlIsAttention == QLatin1String("1");
}

void GXUserCenterPersonsViewController::loadView() {
    GXController::loadView();
    _list = new List(contentRect(), GXPageCursor::Shape::TimeStamp);
    _list->setPageSize(UserCenterService::kPageSize);
    _list->setStamp([](const Person& person) { return person->mdlTimestamp; });
    // Kind and owner are read at each load rather than captured, so changing them after the first
    // page would mix two lists. A cursor without a stamp, as before any row is known, is sent as
    // "0".
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        UserCenterService::personPage(
            this,
            _personType == 0 ? UserCenterService::PersonList::Fans : UserCenterService::PersonList::Follows,
            _codeUser,
            QString::fromLatin1(at.isNewer() ? UserCenterService::kPageNewer : UserCenterService::kPageOlder),
            at.stamp.isEmpty() ? QStringLiteral("0") : at.stamp, std::move(done));
    });
    _list->setCellMaker(
        [this](pf::TableView* table, const Person& person, int row) { return makeCell(table, person, row); });
    _list->setRowHeight(UserCenterMetrics::kPersonRowHeight);
    _list->setSectionHeader(UserCenterMetrics::kPersonHeaderHeight, [] { return new pf::View(); });
    _list->setTap(
        [this](const Person& person, int) { openUserPage(navigationController(), person->mdlCodeUser); });
    view()->addSubview(_list);
}

// The blank text is set before the first load, so an empty answer already finds its text in place.
void GXUserCenterPersonsViewController::viewDidLoad() {
    GXController::viewDidLoad();
    const QString title = titleForList();
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    // The page name of the usage statistics follows the kind and the owner alone.
    setStrPageName(_personType == 0
                       ? (_codeUser.isEmpty() ? QStringLiteral("我的粉丝") : QStringLiteral("Ta的粉丝"))
                       : (_codeUser.isEmpty() ? QStringLiteral("我的关注") : QStringLiteral("Ta的关注")));
    showBackToRootButton();
    _list->setBlankText(blankText());
    _list->loadFirstPage();
}

// Matches by user code, since another screen holds its own person object for the same user. The
// follow count is left alone, because the screen that made the request adjusts it.
void GXUserCenterPersonsViewController::followChanged(const GXFollowChanged& change) {
    if (!_list || change.userCode.isEmpty()) return;
    bool listed = false;
    for (const Person& person : _list->rows()) {
        if (!person || person->mdlCodeUser != change.userCode) continue;
        listed = true;
        person->mdlIsAttention = change.following ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (isOwnFollows()) {
        // The student's own follows: a person no longer followed leaves, a new one comes on top.
        if (!change.following && listed)
            _list->mutableRows().removeIf(
                [&](const Person& person) { return person && person->mdlCodeUser == change.userCode; });
        // The notice brings a code and a flag but no row data, so the new person has to be
        // fetched. A person already listed is not fetched again.
        if (change.following && !listed) _list->loadNewer();
    }
    if (listed) _list->reloadRows();
}

void GXUserCenterPersonsViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// The guard keeps this screen from hiding the indicator more often than it showed it.
void GXUserCenterPersonsViewController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// Adjusts the shared model in place; before the first fetch there is none and the change is
// dropped.
void GXUserCenterPersonsViewController::changeFollowCount(int by) {
    if (GXUserCenterModel* me = GXUserCenterModel::current()) me->numberAttentions += by;
}

// Tells a request that failed on the way from one the server turned down, which may carry its own
// message.
void GXUserCenterPersonsViewController::actionRefused(const ServiceFailure& failure) {
    if (failure.isTransport()) {
        GXTipView::tipNetworkFail();
        return;
    }
    // A refusal without a message of its own shows the network text.
    GXTipView::showWithTitle(UserProfileService::refusalText(failure));
}

void GXUserCenterPersonsViewController::addAttentionWithUser(
    const std::shared_ptr<GXUserCenterPersonModel>& person, bool recommend) {
    if (!person) return;
    showProgress();
    // The callback holds the person by shared pointer, so the object lives on even if a reload
    // drops its row. On failure the flag, count and rows stay unchanged. The notice goes out last,
    // when this screen already shows the new state.
    UserCenterService::addAttention(this, person->mdlCodeUser, recommend,
                                    [this, person](bool, const ServiceFailure& failure) {
                                        hideProgress();
                                        if (failure) return actionRefused(failure);
                                        // A follow keeps the row, in every list: it shows "取消关注".
                                        person->mdlIsAttention = QStringLiteral("1");
                                        changeFollowCount(+1);
                                        if (_list) _list->reloadRows();
                                        GXChangeNotice<GXFollowChanged>::post({person->mdlCodeUser, true});
                                    });
}

void GXUserCenterPersonsViewController::removeAttentionWithUser(
    const std::shared_ptr<GXUserCenterPersonModel>& person) {
    if (!person) return;
    showProgress();
    UserCenterService::removeAttention(
        this, person->mdlCodeUser, [this, person](bool, const ServiceFailure& failure) {
            hideProgress();
            if (failure) return actionRefused(failure);
            // An explicit "0" is needed, as a null text would count as followed in the user's own
            // follows.
            person->mdlIsAttention = QStringLiteral("0");
            // Compares pointers, so it removes this very object, whereas followChanged looks for
            // the user code.
            if (_list && isOwnFollows()) _list->mutableRows().removeAll(person);
            changeFollowCount(-1);
            if (_list) _list->reloadRows();
            GXChangeNotice<GXFollowChanged>::post({person->mdlCodeUser, false});
        });
}

// Expects a non-null person. Reused cells keep the delegate from their creation, but everything
// that depends on the row is set again on each call.
pf::TableViewCell* GXUserCenterPersonsViewController::makeCell(pf::TableView* table, const Person& person,
                                                               int row) {
    const QString identifier = QString::fromLatin1(kPersonsCellId);
    auto* cell = qobject_cast<CellForUserCenterPersons*>(table->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new CellForUserCenterPersons(identifier);
        cell->setDelegate(this);
    }
    cell->loadPerson(person, isFollowed(*person));
    if (_fromFriend) {
        cell->btnOperation()->setHidden(true);
        cell->btnChat()->setHidden(false);
    } else {
        cell->btnChat()->setHidden(true);
    }
    // The background depends on the row's place and the number of rows, so removing one row can
    // change its neighbours too; a full reloadRows keeps them matching.
    const int count = _list->rowCount();
    cell->setBackgroundView(GXCell::cellBGForCount(count, row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, row, true));
    return cell;
}

// Looks the row up at the moment of the click, since rows may have moved after the cell was made.
// A cell without a row gives an empty person, which callers must check.
GXUserCenterPersonsViewController::Person GXUserCenterPersonsViewController::personOfCell(
    CellForUserCenterPersons* cell) const {
    if (!_list) return {};
    const auto row = _list->rowOfCell(cell);
    return row ? _list->rowAt(*row) : Person();
}

// Uses the same isFollowed rule as the button's look, so the tap does what the row shows.
void GXUserCenterPersonsViewController::personCellDidOperationButtonClicked(CellForUserCenterPersons* cell) {
    const Person person = personOfCell(cell);
    if (!person) return;
    if (isFollowed(*person)) return removeAttentionWithUser(person);
    if (pf::UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kRecommendAfterFollowKey))) {
        return addAttentionWithUser(person, true);
    }
    // An earlier question is cut off first; otherwise its late answer would be applied to the
    // person asked about now.
    if (_alert) _alert->setDelegate(nullptr);
    _askedPerson = person;
    _alert = new GXAlertView(QStringLiteral("关注推荐"), QStringLiteral("是否将ta推荐给我的粉丝?"), this);
    _alert->show();
}

// The person and the alert are cleared before the request starts, so a new question can be asked
// while it runs. An empty person ends in addAttentionWithUser without a request.
void GXUserCenterPersonsViewController::followAsked(bool recommend) {
    auto person = std::move(_askedPerson);
    _askedPerson.reset();
    _alert = nullptr;
    addAttentionWithUser(person, recommend);
}

void GXUserCenterPersonsViewController::didClickDoneButton(GXAlertView*) { followAsked(true); }

// Cancel declines just the recommendation; the follow itself is still sent.
void GXUserCenterPersonsViewController::didClickCancelButton(GXAlertView*) { followAsked(false); }

// Answers the button that makeCell shows in friend mode, where the follow button is hidden.
void GXUserCenterPersonsViewController::personCellDidChatButtonClicked(CellForUserCenterPersons* cell) {
    const Person person = personOfCell(cell);
    if (!person) return;
    // The chat folder opens the one-to-one chat; no opener of this list sets friend mode yet.
    GXScreenRegistry::performAction(QStringLiteral("startChatWithPerson"), this,
                                    {{"codeUser", person->mdlCodeUser},
                                     {"nameUser", person->mdlNameUser},
                                     {"codeSex", person->mdlGender},
                                     {"photoUser", person->mdlUserPhotoUrl}});
}

#include "moc_GXUserCenterPersonsViewController.cpp"
