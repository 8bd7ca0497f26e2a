#include "people/GXSelectChatterController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "people/FriendSearchFocusCell.h"
#include "people/GXPeopleChat.h"
#include "people/PeopleMetrics.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"

#include <QLineEdit>

namespace {

namespace M = PeopleMetrics;

constexpr char kCellId[] = "cellid";

}  // namespace

GXSelectChatterController::GXSelectChatterController(QObject* parent) : GXController(parent) {}

GXSelectChatterController::~GXSelectChatterController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
    if (_searchbar) _searchbar->setDelegate(nullptr);
}

void GXSelectChatterController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _searchbar = GXSearchBar::searchBarWithFrame(
        QRectF(content.left(), content.top(), content.width(), M::kSearchBarHeight));
    _searchbar->setDelegate(this);
    _searchbar->txfield()->setPlaceholder(QStringLiteral("输入昵称搜索用户"));
    // Editing begins with a tap on the bar, never because the window hands its focus to the first
    // field it finds: while editing the list loads no more.
    for (auto* edit : _searchbar->txfield()->findChildren<QLineEdit*>()) edit->setFocusPolicy(Qt::ClickFocus);
    view()->addSubview(_searchbar);
    _table = new GXPullRefreshTableView(QRectF(content.left(), content.top() + M::kSearchBarHeight,
                                               content.width(), content.height() - M::kSearchBarHeight));
    _table->setDelegate(this);
    view()->addSubview(_table);
    const QString title = QStringLiteral("选择聊天对象");
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    _labNoSearched = new pf::Label(QRectF(0, content.top() + M::kSearchBarHeight, content.width(), 160));
    _labNoSearched->setBackgroundColor(Qt::transparent);
    _labNoSearched->setFont(pf::Font::systemFont(16));
    _labNoSearched->setTextColor(Qt::darkGray);
    _labNoSearched->setTextAlignment(pf::TextAlignment::Center);
    _labNoSearched->setNumberOfLines(0);
    _labNoSearched->setText(QStringLiteral("暂无此人"));
    _labNoSearched->setHidden(true);
    view()->addSubview(_labNoSearched);
    _labBlank = blankLabelWithFrame(view()->bounds(), QStringLiteral("您还没关注任何人，搜索一个开始聊天吧"));
    _labBlank->setHidden(true);
    view()->addSubview(_labBlank);
}

void GXSelectChatterController::viewDidLoad() {
    GXController::viewDidLoad();
    _model.state = SelectChatterModel::Attention;
    downloadAttentionFirst();
}

void GXSelectChatterController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXSelectChatterController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

QString GXSelectChatterController::fieldText() const {
    return _searchbar ? _searchbar->txfield()->text() : QString();
}

void GXSelectChatterController::downloadAttentionFirst() {
    downloadAttentionWithTimestamp({}, QString::fromLatin1(FindPersonService::kPageNewer));
}

void GXSelectChatterController::downloadMoreAttention() {
    const auto& attention = _model.arrAttention();
    downloadAttentionWithTimestamp(attention.isEmpty() ? QString() : attention.last()->mdlTimestamp,
                                   QString::fromLatin1(FindPersonService::kPageOlder));
}

void GXSelectChatterController::downloadAttentionWithTimestamp(const QString& timestamp,
                                                               const QString& action) {
    FindPersonService::myAttentionPage(
        this, action, timestamp,
        [this, timestamp, action](FindPersonService::Persons persons, const ServiceFailure& failure) {
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
                finishLoading();
                return;
            }
            if (!failure) {
                const bool older = action == QLatin1String(FindPersonService::kPageOlder);
                if (persons.isEmpty()) {
                    if (older) _model.attentionhasGetNilList = true;
                } else if (older) {
                    if (persons.size() < FindPersonService::kAttentionPageSize)
                        _model.attentionhasGetNilList = true;
                    _model.arrAttention().append(persons);
                } else {
                    if (timestamp.isEmpty())
                        _model.attentionhasGetNilList =
                            persons.size() < FindPersonService::kAttentionPageSize;
                    _model.arrAttention() = persons;
                }
            }
            finishLoading();
        });
}

void GXSelectChatterController::searchBarTextDidChange(GXSearchBar*) {
    _model.state = SelectChatterModel::Filter;
    _model.filterWithString(fieldText());
    configNoSearchedTip();
    if (_table) _table->reloadTableViewData();
}

void GXSelectChatterController::search() {
    const QString text = fieldText();
    if (text.isEmpty()) {
        if (_searchbar) _searchbar->txfield()->resignFirstResponder();
        return;
    }
    _model.searchString = text;
    loadSearchWithString(text, {});
}

void GXSelectChatterController::searchBarSearchButtonClicked(GXSearchBar*) { search(); }

bool GXSelectChatterController::textFieldShouldReturn(pf::TextField*) {
    search();
    return true;
}

void GXSelectChatterController::textFieldDidBeginEditing(pf::TextField*) {
    if (_searchbar) _searchbar->setSearchButtonHidden(false, true);
}

void GXSelectChatterController::textFieldDidEndEditing(pf::TextField*) {
    if (_searchbar) _searchbar->setSearchButtonHidden(true, true);
}

void GXSelectChatterController::loadSearchWithString(const QString& text, const QString& path) {
    showProgress();
    if (_searchbar) _searchbar->txfield()->resignFirstResponder();
    const bool firstPage = path.isEmpty();
    FindPersonService::search(
        this, text, path, [this, firstPage](FindPersonService::PathPage page, const ServiceFailure& failure) {
            hideProgress();
            if (failure.isTransport()) {
                finishLoading();
                GXTipView::tipNetworkFail();
                return;
            }
            _model.state = SelectChatterModel::Search;
            if (!failure) {
                if (firstPage) _model.arrSearch().clear();
                _model.arrSearch().append(page.persons);
                _model.searchNextPageURL = page.entries > 0 && page.more ? *page.more : QString();
            }
            finishLoading();
        });
}

void GXSelectChatterController::configNoSearchedTip() {
    if (_labNoSearched)
        _labNoSearched->setHidden(
            !(_model.state == SelectChatterModel::Search && _model.arrSearch().isEmpty()));
}

void GXSelectChatterController::configureTablePullability() {
    if (!_table) return;
    switch (_model.state) {
        case SelectChatterModel::Attention:
            _table->setLoadMoreEnabled(!_model.attentionhasGetNilList);
            _table->setPullDownEnabled(true);
            break;
        case SelectChatterModel::Search:
            _table->setLoadMoreEnabled(true);
            _table->setPullDownEnabled(!_model.searchNextPageURL.isEmpty());
            break;
        default:
            _table->setLoadMoreEnabled(false);
            _table->setPullDownEnabled(false);
            break;
    }
}

void GXSelectChatterController::finishLoading() {
    if (_labBlank)
        _labBlank->setHidden(
            !(_model.state == SelectChatterModel::Attention && _model.arrAttention().isEmpty()));
    configNoSearchedTip();
    configureTablePullability();
    if (_table) _table->pullRefreshTableViewDidFinishedLoading();
}

void GXSelectChatterController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    if (_model.state == SelectChatterModel::Attention) {
        downloadAttentionFirst();
    } else if (_model.state == SelectChatterModel::Search) {
        loadSearchWithString(_model.searchString, {});
    }
}

bool GXSelectChatterController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    if (_searchbar && _searchbar->txfield()->isFirstResponder()) return false;
    if (_model.state == SelectChatterModel::Attention) {
        downloadMoreAttention();
        return true;
    }
    if (_model.state == SelectChatterModel::Search && !_model.searchNextPageURL.isEmpty()) {
        loadSearchWithString({}, _model.searchNextPageURL);
        return true;
    }
    return false;
}

bool GXSelectChatterController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) {
    return pullRefreshTableViewDidTriggerUpRefresh(view);
}

int GXSelectChatterController::numberOfRows(pf::TableView*, int) {
    return static_cast<int>(_model.rows().size());
}

double GXSelectChatterController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return M::kFocusRowHeight;
}

pf::TableViewCell* GXSelectChatterController::cellForRow(pf::TableView* tableView,
                                                         const pf::IndexPath& indexPath) {
    auto* cell =
        qobject_cast<FriendSearchFocusCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kCellId)));
    if (!cell) cell = new FriendSearchFocusCell(QString::fromLatin1(kCellId));
    cell->chatButton()->setHidden(true);
    const auto& rows = _model.rows();
    if (indexPath.row >= 0 && indexPath.row < rows.size()) cell->setUser(rows.at(indexPath.row));
    return cell;
}

void GXSelectChatterController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (_searchbar) _searchbar->txfield()->resignFirstResponder();
    auto* cell = qobject_cast<FriendSearchFocusCell*>(tableView->cellForRow(indexPath));
    std::shared_ptr<GXUserCenterPersonModel> person = cell ? cell->user() : nullptr;
    if (!person) {
        const auto& rows = _model.rows();
        if (indexPath.row < 0 || indexPath.row >= rows.size()) return;
        person = rows.at(indexPath.row);
    }
    if (person->mdlCodeUser == GXSessionState::userCode()) {
        GXTipView::showWithTitle(QStringLiteral("不可以与自己私信"));
        return;
    }
    GXPeopleChat::openChat(navigationController(), {person->mdlCodeUser, person->mdlNameUser,
                                                    person->mdlUserPhotoUrl, person->mdlGender});
}
