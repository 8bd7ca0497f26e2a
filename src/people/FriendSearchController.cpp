#include "people/FriendSearchController.h"

#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/SearchResultEmptyCell.h"
#include "people/FriendSearchFocusCell.h"
#include "people/GXPeopleChat.h"
#include "people/LaoxiangController.h"
#include "people/PeopleMetrics.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"
#include "usercenter/UserCenterScreens.h"

#include <QLineEdit>

namespace {

namespace M = PeopleMetrics;

constexpr char kEntriesCellId[] = "entriesCell";
constexpr char kFollowedCellId[] = "followedCell";
constexpr char kNamesCellId[] = "nameListCell";
constexpr double kEntriesRowHeight = 93;
constexpr double kPersonRowHeight = 71;

}  // namespace

FriendSearchController::FriendSearchController(QObject* parent) : GXController(parent) {}

FriendSearchController::~FriendSearchController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
    if (_tfdSearch) _tfdSearch->setDelegate(nullptr);
}

void FriendSearchController::loadView() {
    GXController::loadView();
    const QString title = QStringLiteral("搜索好友");
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    showBackToRootButton();
    const QRectF content = contentRect();
    _tfdSearch = GXSearchBar::searchBarWithFrame(QRectF(0, content.top(), 320, M::kSearchBarHeight));
    _tfdSearch->txfield()->setPlaceholder(QStringLiteral("请输入昵称搜索"));
    _tfdSearch->txfield()->setAutocorrection(false);
    _tfdSearch->setDelegate(this);
    _tfdSearch->setSearchButtonHidden(false, false);
    // Editing begins with a tap on the bar, not with the window's first focus.
    for (auto* edit : _tfdSearch->txfield()->findChildren<QLineEdit*>()) edit->setFocusPolicy(Qt::ClickFocus);
    view()->addSubview(_tfdSearch);
    _table = new GXPullRefreshTableView(
        QRectF(0, content.top() + M::kSearchBarHeight, 320, content.height() - M::kSearchBarHeight));
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void FriendSearchController::viewDidLoad() {
    GXController::viewDidLoad();
    _searchState = Followed;
    loadAttentionNameList();
    reloadTableviewBegin();
}

void FriendSearchController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void FriendSearchController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void FriendSearchController::loadAttentionNameList() {
    FindPersonService::attentionNameList(this,
                                         [this](QList<FollowedName> names, const ServiceFailure& failure) {
                                             if (failure || names.isEmpty()) return;
                                             _nameList = names;
                                         });
}

void FriendSearchController::reloadTableviewBegin() {
    loadAttentionList(QString::fromLatin1(FindPersonService::kPageNewer), QStringLiteral("0"));
}

void FriendSearchController::loadAttentionList(const QString& pageType, const QString& timestamp) {
    showProgress();
    FindPersonService::myAttentionPage(
        this, pageType, timestamp,
        [this, pageType, timestamp](Persons persons, const ServiceFailure& failure) {
            hideProgress();
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
                finishLoading();
                return;
            }
            if (!failure) {
                const bool short_ = persons.size() < FindPersonService::kAttentionPageSize;
                if (pageType == QLatin1String(FindPersonService::kPageOlder)) {
                    _attentionList.append(persons);
                    if (short_) _hasGetNilList = true;
                } else {
                    _attentionList = persons;
                    if (timestamp == QLatin1String("0")) _hasGetNilList = short_;
                }
            }
            finishLoading();
        });
}

void FriendSearchController::searchBarTextDidChange(GXSearchBar* searchBar) {
    const QString text = searchBar ? searchBar->txfield()->text() : QString();
    if (text.isEmpty()) {
        _searchState = Followed;
    } else {
        _searchState = Names;
        _filteredNameList.clear();
        for (const FollowedName& name : _nameList)
            if (name.nameUser.contains(text, Qt::CaseInsensitive)) _filteredNameList.append(name);
    }
    finishLoading();
}

void FriendSearchController::searchButtonClick() {
    _searchString = _tfdSearch ? _tfdSearch->txfield()->text() : QString();
    loadSearchResult(_searchString, {});
}

void FriendSearchController::searchBarSearchButtonClicked(GXSearchBar*) { searchButtonClick(); }

bool FriendSearchController::textFieldShouldReturn(pf::TextField*) {
    searchButtonClick();
    return true;
}

void FriendSearchController::loadSearchResult(const QString& text, const QString& path) {
    showProgress();
    if (_tfdSearch) _tfdSearch->txfield()->resignFirstResponder();
    const bool firstPage = path.isEmpty();
    // A new search forgets the next page of the previous one, whether or not its reply names one.
    if (firstPage) _searchNextPageURL.clear();
    FindPersonService::search(
        this, text, path, [this, firstPage](FindPersonService::PathPage page, const ServiceFailure& failure) {
            hideProgress();
            if (failure.isTransport()) {
                finishLoading();
                GXTipView::tipNetworkFail();
                return;
            }
            _searchState = Results;
            if (!failure && page.entries > 0) {
                if (firstPage) _searchResultArray.clear();
                _searchResultArray.append(page.persons);
                if (page.more) _searchNextPageURL = page.more->isEmpty() ? QString() : *page.more;
            } else if (!failure) {
                // An empty page leaves the results shown.
                if (page.more && !page.more->isEmpty()) {
                    _searchNextPageURL.clear();
                } else if (firstPage) {
                    GXTipView::showWithTitle(QStringLiteral("圈子内暂无此人"));
                }
            }
            finishLoading();
        });
}

void FriendSearchController::xiaoyouButtonClick() {
    auto* list = new LaoxiangController();
    list->setControllerType(1);
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(list, true);
}

void FriendSearchController::laoxiangdButtonClick() {
    auto* list = new LaoxiangController();
    list->setControllerType(2);
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(list, true);
}

void FriendSearchController::chatWithPerson(const std::shared_ptr<GXUserCenterPersonModel>& person) {
    if (person)
        GXPeopleChat::openChat(navigationController(), {person->mdlCodeUser, person->mdlNameUser,
                                                        person->mdlUserPhotoUrl, person->mdlGender});
}

void FriendSearchController::configureTablePullability() {
    if (!_table) return;
    switch (_searchState) {
        case Followed:
            _table->setPullDownEnabled(true);
            _table->setLoadMoreEnabled(!_hasGetNilList);
            break;
        case Results:
            _table->setPullDownEnabled(true);
            _table->setLoadMoreEnabled(!_searchNextPageURL.isEmpty());
            break;
        default:
            _table->setPullDownEnabled(false);
            _table->setLoadMoreEnabled(false);
            break;
    }
}

void FriendSearchController::finishLoading() {
    configureTablePullability();
    if (_table) _table->pullRefreshTableViewDidFinishedLoading();
}

void FriendSearchController::reloadMore() {
    if (_searchState == Followed && !_hasGetNilList) {
        loadAttentionList(
            QString::fromLatin1(FindPersonService::kPageOlder),
            _attentionList.isEmpty() ? QStringLiteral("0") : _attentionList.last()->mdlTimestamp);
    } else if (_searchState == Results && !_searchNextPageURL.isEmpty()) {
        loadSearchResult({}, _searchNextPageURL);
    }
}

void FriendSearchController::pullRefreshTableViewDidScroll(pf::TableView*) {
    if (_tfdSearch) _tfdSearch->txfield()->resignFirstResponder();
}

void FriendSearchController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    if (_searchState == Followed) {
        reloadTableviewBegin();
    } else if (_searchState == Results) {
        loadSearchResult(_searchString, {});
    }
}

bool FriendSearchController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    const int before = _progressShown;
    reloadMore();
    return _progressShown > before;
}

bool FriendSearchController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) {
    return pullRefreshTableViewDidTriggerUpRefresh(view);
}

const FriendSearchController::Persons& FriendSearchController::shownPersons() const {
    return _searchState == Results ? _searchResultArray : _attentionList;
}

int FriendSearchController::numberOfSections(pf::TableView*) { return _searchState == Followed ? 2 : 1; }

int FriendSearchController::numberOfRows(pf::TableView*, int section) {
    switch (_searchState) {
        case Followed:
            return section == 0 ? 1 : static_cast<int>(_attentionList.size());
        case Names:
            return static_cast<int>(_filteredNameList.size());
        case Results:
            return _searchResultArray.isEmpty() ? 1 : static_cast<int>(_searchResultArray.size());
        default:
            return 0;
    }
}

double FriendSearchController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    switch (_searchState) {
        case Followed:
            return indexPath.section == 0 ? kEntriesRowHeight : kPersonRowHeight;
        case Names:
            return M::kNameRowHeight;
        case Results:
            return _searchResultArray.isEmpty() ? M::kEmptyRowHeight : kPersonRowHeight;
        default:
            return 0;
    }
}

pf::TableViewCell* FriendSearchController::entriesCell() {
    auto* cell = new GXCell(GXCell::Style::Default, QString::fromLatin1(kEntriesCellId));
    cell->setSelectionStyle(GXCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::white);
    auto entry = [cell](double x, const QString& title, const char* icon, std::function<void()> action) {
        auto* button = new pf::Button(QRectF(x, 0, 160, 70));
        button->setImage(pf::Image::named(QString::fromLatin1(icon)));
        button->setTitle(title);
        button->setTitleColor(Qt::black);
        button->setTitleColor(Qt::darkGray, pf::Control::Highlighted);
        button->titleLabel()->setFont(pf::Font::systemFont(18));
        button->addAction(pf::Control::TouchUpInside, [action](pf::Control*) { action(); });
        cell->contentView()->addSubview(button);
    };
    entry(0, QStringLiteral("找校友"), "icon_school_friend", [this] { xiaoyouButtonClick(); });
    entry(160, QStringLiteral("找老乡"), "icon_fellow_villager", [this] { laoxiangdButtonClick(); });
    auto* divider = new pf::View(QRectF(160, 15, 1, 40));
    divider->setBackgroundColor(M::hex("e5e5e5"));
    cell->contentView()->addSubview(divider);
    auto* line = new pf::View(QRectF(0, 83, 320, 1));
    line->setBackgroundColor(M::hex("dadada"));
    cell->contentView()->addSubview(line);
    auto* caption = new pf::Label(QRectF(125, 76, 70, 15));
    caption->setText(QStringLiteral("我的关注"));
    caption->setFont(pf::Font::systemFont(12));
    caption->setTextColor(M::hex("919191"));
    caption->setBackgroundColor(M::hex("ededed"));
    caption->setTextAlignment(pf::TextAlignment::Center);
    cell->contentView()->addSubview(caption);
    return cell;
}

pf::TableViewCell* FriendSearchController::cellForRow(pf::TableView* tableView,
                                                      const pf::IndexPath& indexPath) {
    const int row = indexPath.row;
    if (_searchState == Followed && indexPath.section == 0) {
        if (auto* cell = tableView->dequeueReusableCell(QString::fromLatin1(kEntriesCellId))) return cell;
        return entriesCell();
    }
    if (_searchState == Names && row >= 0 && row < _filteredNameList.size()) {
        auto* cell = qobject_cast<GXCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kNamesCellId)));
        if (!cell) {
            cell = new GXCell(GXCell::Style::Default, QString::fromLatin1(kNamesCellId));
            cell->textLabel()->setTextColor(M::hex(M::kNameColor));
            cell->textLabel()->setFont(pf::Font::systemFont(16));
        }
        cell->textLabel()->setText(_filteredNameList.at(row).nameUser);
        return cell;
    }
    if (_searchState == Results && _searchResultArray.isEmpty()) {
        auto* empty = qobject_cast<SearchResultEmptyCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(M::kEmptyCellId)));
        return empty ? empty : new SearchResultEmptyCell(QString::fromLatin1(M::kEmptyCellId));
    }
    const Persons& persons = shownPersons();
    if (row < 0 || row >= persons.size()) return GXCell::blankCell();
    auto* cell = qobject_cast<FriendSearchFocusCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(kFollowedCellId)));
    if (!cell) {
        cell = new FriendSearchFocusCell(QString::fromLatin1(kFollowedCellId));
        FriendSearchFocusCell* self = cell;
        cell->chatButton()->addAction(pf::Control::TouchUpInside,
                                      [this, self](pf::Control*) { chatWithPerson(self->user()); });
    }
    const int count = static_cast<int>(persons.size());
    cell->setBackgroundView(GXCell::cellBGForCount(count, row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, row, true));
    cell->chatButton()->setHidden(persons.at(row)->mdlCodeUser == GXSessionState::userCode());
    cell->setUser(persons.at(row));
    return cell;
}

void FriendSearchController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const int row = indexPath.row;
    if (_searchState == Names) {
        if (row < 0 || row >= _filteredNameList.size() || !_tfdSearch) return;
        // A name goes into the bar and is searched for.
        _tfdSearch->txfield()->setText(_filteredNameList.at(row).nameUser);
        searchButtonClick();
        return;
    }
    if (_searchState == Followed && indexPath.section == 0) return;
    const Persons& persons = shownPersons();
    if (row < 0 || row >= persons.size()) return;
    openUserPage(navigationController(), persons.at(row)->mdlCodeUser);
}
