#include "usercenter/GXUserCenterPersonsViewController.h"

#include "kit/GXActivity.h"
#include "kit/GXCell.h"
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
#include "usercenter/GXUserCenterModel.h"
#include "usercenter/UserCenterMetrics.h"
#include "usercenter/UserCenterScreens.h"
#include "usercenter/UserCenterService.h"
#include "users/GXUser.h"

namespace {

constexpr char kPersonsCellId[] = "personsCell";
constexpr char kRecommendAfterFollowKey[] = "recommendafterfollow";

bool isTransportFailure(const ServiceFailure& failure) {
    return failure.layer() == ServiceFailure::Layer::Network ||
           failure.layer() == ServiceFailure::Layer::HTTPStatus;
}

}  // namespace

GXUserCenterPersonsViewController::GXUserCenterPersonsViewController(QObject* parent)
    : GXController(parent) {}

GXUserCenterPersonsViewController::~GXUserCenterPersonsViewController() {
    // Requests tied to this screen are cancelled with it and never answer: their progress goes now.
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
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

bool GXUserCenterPersonsViewController::isOwnFollows() const {
    return _personType != 0 && _codeUser.isEmpty();
}

bool GXUserCenterPersonsViewController::isFollowed(const GXUserCenterPersonModel& person) const {
    if (person.mdlIsAttention.isNull()) return isOwnFollows();
    return person.mdlIsAttention == QLatin1String("1");
}

void GXUserCenterPersonsViewController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _table = new GXPullRefreshTableView(content);
    _table->setDelegate(this);
    view()->addSubview(_table);
    _labBlank = blankLabelWithFrame(content, QString());
    _labBlank->setHidden(true);
    view()->addSubview(_labBlank);
}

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
    _arrUsers.clear();
    loadPersonsFromServer();
}

void GXUserCenterPersonsViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXUserCenterPersonsViewController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXUserCenterPersonsViewController::downloadAction(const QString& pageType, const QString& timestamp) {
    const QString type = pageType.isEmpty() ? QString::fromLatin1(UserCenterService::kPageNewer) : pageType;
    const QString stamp = timestamp.isEmpty() ? QStringLiteral("0") : timestamp;
    showProgress();
    UserCenterService::personPage(
        this, _personType == 0 ? UserCenterService::PersonList::Fans : UserCenterService::PersonList::Follows,
        _codeUser, type, stamp, [this, type, stamp](Persons persons, const ServiceFailure& failure) {
            pageArrived(type, stamp, persons, failure);
        });
}

void GXUserCenterPersonsViewController::pageArrived(const QString& pageType, const QString& timestamp,
                                                    const Persons& persons, const ServiceFailure& failure) {
    hideProgress();
    if (isTransportFailure(failure)) {
        GXTipView::tipNetworkFail();
        finishLoading();
        return;
    }
    // A refused page changes nothing and says nothing.
    if (!failure) {
        const bool older = pageType == QLatin1String(UserCenterService::kPageOlder);
        const bool fromStart = GXUserValues::integerValue(timestamp) == 0;
        if (persons.isEmpty()) {
            if (older || fromStart) _hasGetNilList = true;
        } else if (older) {
            _arrUsers.append(persons);
            if (persons.size() < UserCenterService::kPageSize) _hasGetNilList = true;
        } else {
            _arrUsers = persons + _arrUsers;
            if (fromStart && persons.size() < UserCenterService::kPageSize) _hasGetNilList = true;
        }
    }
    if (_table) _table->setLoadMoreEnabled(!_hasGetNilList);
    finishLoading();
    reloadTableview();
}

void GXUserCenterPersonsViewController::loadPersonsFromServer() { downloadAction({}, {}); }

void GXUserCenterPersonsViewController::refreshPersonsFromServer() {
    downloadAction(QString::fromLatin1(UserCenterService::kPageNewer),
                   _arrUsers.isEmpty() ? QStringLiteral("0") : _arrUsers.first()->mdlTimestamp);
}

void GXUserCenterPersonsViewController::loadMorePersonsFromServer() {
    downloadAction(QString::fromLatin1(UserCenterService::kPageOlder),
                   _arrUsers.isEmpty() ? QStringLiteral("0") : _arrUsers.last()->mdlTimestamp);
}

void GXUserCenterPersonsViewController::reloadMore() { loadMorePersonsFromServer(); }

void GXUserCenterPersonsViewController::finishLoading() {
    if (_table) _table->pullRefreshTableViewDidFinishedLoading();
}

void GXUserCenterPersonsViewController::reloadTableview() {
    if (_labBlank) {
        _labBlank->setHidden(!_arrUsers.isEmpty());
        _labBlank->setText(blankText());
    }
    if (_table) _table->reloadTableViewData();
}

void GXUserCenterPersonsViewController::changeFollowCount(int by) {
    if (GXUserCenterModel* me = GXUserCenterModel::current()) me->numberAttentions += by;
}

void GXUserCenterPersonsViewController::actionRefused(const ServiceFailure& failure) {
    if (isTransportFailure(failure)) {
        GXTipView::tipNetworkFail();
        return;
    }
    // A refusal without a message of its own shows the network text.
    GXTipView::showWithTitle(UserCenterService::refusalText(failure));
}

void GXUserCenterPersonsViewController::addAttentionWithUser(
    const std::shared_ptr<GXUserCenterPersonModel>& person, bool recommend) {
    if (!person) return;
    showProgress();
    UserCenterService::addAttention(this, person->mdlCodeUser, recommend,
                                    [this, person](bool, const ServiceFailure& failure) {
                                        hideProgress();
                                        if (failure) return actionRefused(failure);
                                        // A follow keeps the row, in every list: it shows "取消关注".
                                        person->mdlIsAttention = QStringLiteral("1");
                                        changeFollowCount(+1);
                                        reloadTableview();
                                    });
}

void GXUserCenterPersonsViewController::removeAttentionWithUser(
    const std::shared_ptr<GXUserCenterPersonModel>& person) {
    if (!person) return;
    showProgress();
    UserCenterService::removeAttention(this, person->mdlCodeUser,
                                       [this, person](bool, const ServiceFailure& failure) {
                                           hideProgress();
                                           if (failure) return actionRefused(failure);
                                           person->mdlIsAttention = QStringLiteral("0");
                                           if (isOwnFollows()) _arrUsers.removeAll(person);
                                           changeFollowCount(-1);
                                           reloadTableview();
                                       });
}

int GXUserCenterPersonsViewController::numberOfRows(pf::TableView*, int) {
    return static_cast<int>(_arrUsers.size());
}

pf::TableViewCell* GXUserCenterPersonsViewController::cellForRow(pf::TableView* tableView,
                                                                 const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kPersonsCellId);
    auto* cell = qobject_cast<CellForUserCenterPersons*>(tableView->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new CellForUserCenterPersons(identifier);
        cell->setDelegate(this);
    }
    const int row = indexPath.row;
    if (row < 0 || row >= _arrUsers.size()) return cell;
    const auto& person = _arrUsers.at(row);
    cell->loadPerson(person, isFollowed(*person));
    if (_fromFriend) {
        cell->btnOperation()->setHidden(true);
        cell->btnChat()->setHidden(false);
    } else {
        cell->btnChat()->setHidden(true);
    }
    const int count = static_cast<int>(_arrUsers.size());
    cell->setBackgroundView(GXCell::cellBGForCount(count, row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, row, true));
    return cell;
}

double GXUserCenterPersonsViewController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return UserCenterMetrics::kPersonRowHeight;
}

double GXUserCenterPersonsViewController::heightForHeader(pf::TableView*, int) {
    return UserCenterMetrics::kPersonHeaderHeight;
}

pf::View* GXUserCenterPersonsViewController::viewForHeader(pf::TableView*, int) { return new pf::View(); }

void GXUserCenterPersonsViewController::didSelectRow(pf::TableView* tableView,
                                                     const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _arrUsers.size()) return;
    openUserPage(navigationController(), _arrUsers.at(indexPath.row)->mdlCodeUser);
}

void GXUserCenterPersonsViewController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    refreshPersonsFromServer();
}

bool GXUserCenterPersonsViewController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

bool GXUserCenterPersonsViewController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

void GXUserCenterPersonsViewController::personCellDidOperationButtonClicked(CellForUserCenterPersons* cell) {
    if (!_table || !cell) return;
    const auto indexPath = _table->table()->indexPathForCell(cell);
    if (!indexPath || indexPath->row < 0 || indexPath->row >= _arrUsers.size()) return;
    const auto person = _arrUsers.at(indexPath->row);
    if (isFollowed(*person)) return removeAttentionWithUser(person);
    if (pf::UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kRecommendAfterFollowKey))) {
        return addAttentionWithUser(person, true);
    }
    if (_alert) _alert->setDelegate(nullptr);
    _askedPerson = person;
    _alert = new GXAlertView(QStringLiteral("关注推荐"), QStringLiteral("是否将ta推荐给我的粉丝?"), this);
    _alert->show();
}

void GXUserCenterPersonsViewController::followAsked(bool recommend) {
    auto person = std::move(_askedPerson);
    _askedPerson.reset();
    _alert = nullptr;
    addAttentionWithUser(person, recommend);
}

void GXUserCenterPersonsViewController::didClickDoneButton(GXAlertView*) { followAsked(true); }

void GXUserCenterPersonsViewController::didClickCancelButton(GXAlertView*) { followAsked(false); }

void GXUserCenterPersonsViewController::personCellDidChatButtonClicked(CellForUserCenterPersons* cell) {
    if (!_table || !cell) return;
    const auto indexPath = _table->table()->indexPathForCell(cell);
    if (!indexPath || indexPath->row < 0 || indexPath->row >= _arrUsers.size()) return;
    const auto& person = _arrUsers.at(indexPath->row);
    // The chat folder opens the one-to-one chat; no opener of this list sets friend mode yet.
    GXScreenRegistry::performAction(QStringLiteral("startChatWithPerson"), this,
                                    {{"codeUser", person->mdlCodeUser},
                                     {"nameUser", person->mdlNameUser},
                                     {"codeSex", person->mdlGender},
                                     {"photoUser", person->mdlUserPhotoUrl}});
}
