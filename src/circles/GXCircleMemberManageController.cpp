#include "circles/GXCircleMemberManageController.h"

#include "circles/CellForCircleManageMemberList.h"
#include "circles/CirclesService.h"
#include "circles/GXCircleCodes.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/SearchResultEmptyCell.h"
#include "kit/UIColorHex.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/SwipeGestureRecognizer.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "router/GXScreenRegistry.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"

namespace {

constexpr double kManageTabsH = 41, kManageSearchH = 40, kManageIndicatorY = 38, kManageIndicatorW = 106,
                 kManageIndicatorH = 3;
constexpr double kManageTabX[3] = {0, 107, 213};
constexpr double kManageTabW[3] = {107, 106, 107};
constexpr double kManageRowH = 70, kManageEmptyH = 236, kManageBarW = 312, kManageBarH = 45, kManageLineW = 2;
constexpr double kManageListLess = 125;
constexpr qint64 kManagePullEndMs = 3000;
constexpr int kManageShutupTag = 201, kManageBlackTag = 200, kManageViceTag = 202;

QColor manageHex(const char* hex) { return UIColorHex::hexChangeFloat(QString::fromLatin1(hex)); }

bool manageTransportFailure(const ServiceFailure& failure) {
    return failure.layer() == ServiceFailure::Layer::Network ||
           failure.layer() == ServiceFailure::Layer::HTTPStatus;
}

}  // namespace

GXCircleMemberManageController::GXCircleMemberManageController(QObject* parent) : GXController(parent) {}

GXCircleMemberManageController::~GXCircleMemberManageController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
    if (_searchBar) _searchBar->setDelegate(nullptr);
    if (_alert) _alert->setDelegate(nullptr);
}

void GXCircleMemberManageController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXCircleMemberManageController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXCircleMemberManageController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(manageHex("ededed"));
    const QRectF content = contentRect();
    auto* tabs = new pf::View(QRectF(0, content.y(), content.width(), kManageTabsH));
    tabs->setBackgroundColor(Qt::white);
    const char* titles[] = {"成员列表", "黑名单", "禁言名单"};
    QPointer<GXCircleMemberManageController> self(this);
    for (int i = 0; i < 3; ++i) {
        auto* button = new pf::Button(QRectF(kManageTabX[i], 0, kManageTabW[i], kManageTabsH));
        button->setTitle(QString::fromUtf8(titles[i]));
        button->titleLabel()->setFont(pf::Font::systemFont(13));
        button->setTitleColor(manageHex("b3babd"));
        button->setTitleColor(manageHex("187196"), pf::Control::Selected);
        button->setSelected(i == 0);
        button->addAction(pf::Control::TouchUpInside, [self, i](pf::Control*) {
            if (self) self->setIndex(i);
        });
        tabs->addSubview(button);
        _tabButtons.append(button);
    }
    _indicator = new pf::View(QRectF(0, kManageIndicatorY, kManageIndicatorW, kManageIndicatorH));
    _indicator->setBackgroundColor(manageHex("82c5d4"));
    tabs->addSubview(_indicator);
    view()->addSubview(tabs);

    _searchBar = new GXSearchBar(QRectF(0, tabs->frame().bottom(), content.width(), kManageSearchH));
    _searchBar->txfield()->setPlaceholder(QStringLiteral("请输入昵称搜索"));
    _searchBar->setDelegate(this);
    view()->addSubview(_searchBar);

    const double top = _searchBar->frame().bottom();
    _table = new GXPullRefreshTableView(
        QRectF(0, top, content.width(), view()->bounds().height() - kManageListLess));
    _table->setDelegate(this);
    _table->table()->setTableHeaderView(new pf::View(QRectF(0, 0, 320, 3)));
    view()->addSubview(_table);
    auto* left = new pf::SwipeGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self && self->_lists.tab() < 2) self->setIndex(self->_lists.tab() + 1);
    });
    left->setDirection(pf::SwipeGestureRecognizer::Left);
    auto* right = new pf::SwipeGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self && self->_lists.tab() > 0) self->setIndex(self->_lists.tab() - 1);
    });
    right->setDirection(pf::SwipeGestureRecognizer::Right);
    _table->addGestureRecognizer(left);
    _table->addGestureRecognizer(right);
    _keyboardTap = new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self && self->_searchBar) self->_searchBar->txfield()->resignFirstResponder();
    });
    _keyboardTap->setShouldBegin([self](pf::GestureRecognizer*) {
        return self && self->_searchBar && self->_searchBar->txfield()->isEditing();
    });
    _table->addGestureRecognizer(_keyboardTap);
}

void GXCircleMemberManageController::pullRefreshTableViewDidScroll(pf::TableView* table) {
    if (!table) return;
    if (_searchBar) _searchBar->txfield()->resignFirstResponder();
    const double offset = table->contentOffset().y();
    const int open = _lists.openRow();
    if (offset < _scrollOffset && open != GXCircleManageLists::kNone &&
        table->rectForFooter(open).bottom() > offset + table->bounds().height()) {
        _lists.closeAllOpenRows();
        table->reloadData();
    }
    _scrollOffset = offset;
}

void GXCircleMemberManageController::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("成员管理"));
    loadData();
}

int GXCircleMemberManageController::viewerState() const {
    return _detailModel ? _detailModel->memberState() : 0;
}

bool GXCircleMemberManageController::isSelf(const GXCircleMemberModel& member) const {
    return member.mdlCode == GXSessionState::userCode();
}

void GXCircleMemberManageController::setIndex(int tab) {
    if (_searchBar) _searchBar->txfield()->resignFirstResponder();
    _lists.closeAllOpenRows();
    _lists.setTab(tab);
    for (int i = 0; i < _tabButtons.size(); ++i)
        if (_tabButtons[i]) _tabButtons[i]->setSelected(i == _lists.tab());
    if (_indicator)
        _indicator->setFrame(
            QRectF(kManageTabX[_lists.tab()], kManageIndicatorY, kManageIndicatorW, kManageIndicatorH));
    if (_searchBar) _searchBar->txfield()->setText(_lists.searchText(_lists.tab()));
    if (_lists.shown().isEmpty()) {
        if (_lists.searching())
            searchButtonClick();
        else
            loadData();
    }
    doneLoadingMore();
}

void GXCircleMemberManageController::loadData(const QString& url) {
    showProgress();
    doneLoadingMore();
    const bool first = url.isEmpty();
    const auto token = _lists.begin(false, !first);
    const QString address = first ? CirclesService::managePageURL(_lists.tab()) : url;
    CirclesService::managePage(
        this, address, _circleId, _lists.tab(),
        [this, token, first](GXCircleManageLists::Page page, const ServiceFailure& failure) {
            pageArrived(token, first, false, page, failure);
        });
}

void GXCircleMemberManageController::searchButtonClick(const QString& url) {
    const QString key = _searchBar ? _searchBar->txfield()->text() : QString();
    if (key.isEmpty()) return;
    _searchBar->txfield()->resignFirstResponder();
    showProgress();
    doneLoadingMore();
    const bool first = url.isEmpty();
    const auto token = _lists.begin(true, !first);
    CirclesService::searchMembers(
        this, url, _circleId, _lists.tab(), key,
        [this, token, first](GXCircleManageLists::Page page, const ServiceFailure& failure) {
            pageArrived(token, first, true, page, failure);
        });
}

void GXCircleMemberManageController::pageArrived(const GXCircleManageLists::Token& token, bool firstPage,
                                                 bool search, const GXCircleManageLists::Page& page,
                                                 const ServiceFailure& failure) {
    hideProgress();
    if (manageTransportFailure(failure)) {
        GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
        if (_table) _table->pullRefreshTableViewDidFinishedLoading();
        doneLoadingMore();
        return;
    }
    if (failure) return;
    if (search && firstPage && page.listEmpty) GXTipView::showWithTitle(QStringLiteral("没有符合的搜索结果"));
    // Into the tab and mode the request was sent for, whatever is shown now.
    _lists.apply(token, firstPage, page);
    if (_table) _table->reloadTableViewData();
    doneLoadingMore();
}

void GXCircleMemberManageController::doneLoadingMore() {
    if (!_table) return;
    _table->setLoadMoreEnabled(_lists.hasNext());
    _table->pullRefreshTableViewDidFinishedLoading();
}

void GXCircleMemberManageController::reloadMore() {
    const QString next = _lists.nextURL(GXServiceURLs::mainHost());
    if (next.isEmpty()) {
        doneLoadingMore();
        return;
    }
    if (_lists.searching())
        searchButtonClick(next);
    else
        loadData(next);
}

void GXCircleMemberManageController::searchBarSearchButtonClicked(GXSearchBar*) { searchButtonClick(); }

void GXCircleMemberManageController::searchBarTextDidChange(GXSearchBar* searchBar) {
    _lists.setSearchText(searchBar->txfield()->text());
    if (_table) _table->reloadTableViewData();
    doneLoadingMore();
}

bool GXCircleMemberManageController::textFieldShouldReturn(pf::TextField*) {
    searchButtonClick();
    return true;
}

int GXCircleMemberManageController::numberOfSections(pf::TableView*) {
    const int n = int(_lists.shown().size());
    return _lists.tab() == GXCircleManageLists::Members ? n : std::max(n, 1);
}

double GXCircleMemberManageController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return _lists.shown().isEmpty() ? kManageEmptyH : kManageRowH;
}

pf::TableViewCell* GXCircleMemberManageController::cellForRow(pf::TableView* tableView,
                                                              const pf::IndexPath& indexPath) {
    const auto& shown = _lists.shown();
    if (shown.isEmpty()) {
        auto* empty =
            static_cast<SearchResultEmptyCell*>(tableView->dequeueReusableCell(QStringLiteral("emptyCell")));
        if (!empty) empty = new SearchResultEmptyCell(QStringLiteral("emptyCell"));
        empty->setTitle(_lists.searching() ? QStringLiteral("没有符合的搜索结果")
                                           : QStringLiteral("太棒啦，你的圈子没有任何\n捣蛋的用户"));
        return empty;
    }
    auto* cell = static_cast<CellForCircleManageMemberList*>(
        tableView->dequeueReusableCell(QStringLiteral("manageMemberListCell")));
    QPointer<GXCircleMemberManageController> self(this);
    if (!cell) {
        cell = new CellForCircleManageMemberList();
        QPointer<CellForCircleManageMemberList> row(cell);
        cell->imgvIcon()->setUserInteractionEnabled(true);
        cell->imgvIcon()->addGestureRecognizer(
            new pf::TapGestureRecognizer([self, row](pf::GestureRecognizer*) {
                if (self && row && row->member()) self->openUserPage(*row->member());
            }));
    }
    const auto member = _lists.shownAt(indexPath.section);
    cell->loadMemberData(member, {});
    cell->btnIgnore()->setHidden(true);
    cell->btnChat()->setHidden(true);
    const int count = int(shown.size());
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.section, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.section, true));
    const bool open = _lists.openRow() == indexPath.section;
    cell->btnOperate()->setImage(pf::Image::named(open ? QStringLiteral("circle_ic_down_close")
                                                       : QStringLiteral("circle_ic_down_open")));
    bool arrow = member && !isSelf(*member);
    if (arrow && viewerState() == int(GXCircleMemberState::ViceOwner))
        arrow = member->role() != int(GXCircleMemberRole::Owner) &&
                member->role() != int(GXCircleMemberRole::ViceOwner);
    cell->btnOperate()->setHidden(!arrow);
    return cell;
}

double GXCircleMemberManageController::heightForFooter(pf::TableView*, int section) {
    if (section != _lists.openRow()) return 0;
    const auto member = _lists.shownAt(section);
    if (!member) return 0;
    return GXCircleManageLists::hasBar(_lists.tab(), viewerState(), *member) ? kManageBarH : 0;
}

pf::View* GXCircleMemberManageController::viewForFooter(pf::TableView*, int section) {
    if (heightForFooter(nullptr, section) <= 0) return nullptr;
    const auto member = _lists.shownAt(section);
    const bool room = _detailModel && _detailModel->hasChatRoom;
    auto* bar = new pf::View(QRectF(0, 0, kManageBarW, kManageBarH));
    QPointer<GXCircleMemberManageController> self(this);
    for (const auto& b : GXCircleManageLists::barButtons(_lists.tab(), viewerState(), room)) {
        bool flag = false;
        QString on, off, onPicture, offPicture;
        switch (b.kind) {
            case Kind::Shutup:
                flag = member->mdlIsShutup;
                on = QStringLiteral("取消禁言"), off = QStringLiteral("禁言");
                onPicture = QStringLiteral("com_ic_unblock.png"),
                offPicture = QStringLiteral("com_ic_silenced.png");
                break;
            case Kind::Black:
                flag = member->mdlIsBlack;
                on = QStringLiteral("取消拉黑"), off = QStringLiteral("拉黑");
                onPicture = QStringLiteral("com_ic_unblock.png"),
                offPicture = QStringLiteral("com_ic_block.png");
                break;
            case Kind::Vice:
                flag = member->mdlIsManager;
                on = QStringLiteral("取消副圈主"), off = QStringLiteral("设为副圈主");
                onPicture = QStringLiteral("com_ic_assistant.png"),
                offPicture = QStringLiteral("com_ic_setting.png");
                break;
        }
        auto* button = new pf::Button(QRectF(b.x, 0, b.width, kManageBarH));
        button->setBackgroundImage(pf::Image::named(QStringLiteral("com_list_function_normal.png")));
        button->setBackgroundImage(pf::Image::named(QStringLiteral("com_list_function_pressed.png")),
                                   pf::Control::Highlighted);
        button->titleLabel()->setFont(pf::Font::systemFont(13));
        button->setTitle(flag ? on : off);
        button->setImage(pf::Image::named(flag ? onPicture : offPicture));
        button->setTag(section + 100);
        const Kind kind = b.kind;
        button->addAction(pf::Control::TouchUpInside, [self, kind](pf::Control* sender) {
            if (self) self->operationButtonClick(kind, sender->tag() - 100);
        });
        bar->addSubview(button);
    }
    for (double x : GXCircleManageLists::barSeparators(_lists.tab(), viewerState(), room)) {
        auto* line = new pf::ImageView(QRectF(x, 0, kManageLineW, kManageBarH));
        line->setImage(pf::Image::named(QStringLiteral("com_list_function_line.png")));
        bar->addSubview(line);
    }
    return bar;
}

void GXCircleMemberManageController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const auto member = _lists.shownAt(indexPath.section);
    if (!member || isSelf(*member)) return;
    if (indexPath.section == int(_lists.shown().size()) - 1) {
        const QPointF offset = tableView->contentOffset();
        tableView->setContentOffset(QPointF(offset.x(), offset.y() + 130));
    }
    _lists.toggleOpenRow(indexPath.section);
    _table->reloadTableViewData();
}

void GXCircleMemberManageController::openUserPage(const GXCircleMemberModel& member) {
    if (isSelf(member))
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{QStringLiteral("shouldShowBack"), true}});
    else
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{QStringLiteral("userCode"), member.mdlCode}});
}

void GXCircleMemberManageController::operationButtonClick(Kind kind, int row) {
    const auto member = _lists.shownAt(row);
    if (!member) return;
    _pendingKind = kind;
    _pendingCode = member->mdlCode;
    _pendingWhere = GXCircleManageLists::Token{_lists.tab(), _lists.searching(), 0};
    const QString vice = QStringLiteral("副圈主");
    QString title, action;
    int tag = 0;
    switch (kind) {
        case Kind::Shutup:
            tag = kManageShutupTag;
            title = member->mdlIsShutup
                        ? QStringLiteral("确定将该用户取消禁言？")
                        : QStringLiteral("确定将该用户禁言？禁言后，Ta将无法再聊天室中发言。");
            action = member->mdlIsShutup ? QStringLiteral("取消禁言") : QStringLiteral("禁言");
            break;
        case Kind::Black:
            tag = kManageBlackTag;
            title = member->mdlIsBlack
                        ? QStringLiteral("确定要取消拉黑这个用户吗？")
                        : QStringLiteral("确定将该用户拉入圈子黑名单？拉黑后，Ta将被踢出圈子并无法发言。");
            action = member->mdlIsBlack ? QStringLiteral("取消拉黑") : QStringLiteral("拉黑");
            break;
        case Kind::Vice:
            tag = kManageViceTag;
            title = (member->mdlIsManager ? QStringLiteral("确定要把这个用户取消%1吗")
                                          : QStringLiteral("确定要把这个用户设为%1吗"))
                        .arg(vice);
            action = (member->mdlIsManager ? QStringLiteral("取消%1") : QStringLiteral("设为%1")).arg(vice);
            break;
    }
    _alert = new pf::AlertView(title, QString(), this, QStringLiteral("取消"), {action});
    _alert->setTag(tag);
    _alert->show();
}

void GXCircleMemberManageController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    if (alert != _alert || index != 1 || _pendingCode.isEmpty()) return;
    const QString code = _pendingCode;
    const Kind kind = _pendingKind;
    const auto where = _pendingWhere;
    _pendingCode.clear();
    std::shared_ptr<GXCircleMemberModel> member;
    for (const auto& m : where.search ? _lists.searchResults(where.tab) : _lists.list(where.tab))
        if (m->mdlCode == code) member = m;
    if (!member) return;
    QString state;
    switch (kind) {
        case Kind::Shutup:
            state = member->mdlIsShutup ? QStringLiteral("0") : QStringLiteral("1");
            break;
        case Kind::Black:
            state = member->mdlIsBlack ? QStringLiteral("0") : QStringLiteral("1");
            break;
        case Kind::Vice:
            state = member->mdlIsManager ? QStringLiteral("0") : QStringLiteral("2");
            break;
    }
    showProgress();
    auto done = [this, kind, state, code, where](CirclesService::Operation result,
                                                 const ServiceFailure& failure) {
        hideProgress();
        if (failure) {
            GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
            return;
        }
        const QString fail = GXCircleManageLists::failureText(kind, state);
        if (!result.hasBody) {
            GXTipView::showWithTitle(fail);
            return;
        }
        if (!result.done) {
            GXTipView::showWithTitle(result.msg.isEmpty() ? fail : result.msg);
            return;
        }
        // The member of the request, found by code in the list it was shown in.
        _lists.applyOperation(where, kind, state, code);
        GXTipView::showWithTitle(result.msg.isEmpty() ? GXCircleManageLists::successText(kind, state)
                                                      : result.msg);
        _lists.closeAllOpenRows();
        if (_table) _table->reloadTableViewData();
    };
    switch (kind) {
        case Kind::Shutup:
            CirclesService::shutupMember(this, _circleId, code, state == QLatin1String("1"), std::move(done));
            break;
        case Kind::Black:
            CirclesService::blackMember(this, _circleId, code, state == QLatin1String("1"), std::move(done));
            break;
        case Kind::Vice:
            CirclesService::entitleMember(this, _circleId, code, state, std::move(done));
            break;
    }
}

void GXCircleMemberManageController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    if (_lists.searching())
        searchButtonClick();
    else
        loadData();
    pf::Clock::shared().schedule(
        kManagePullEndMs,
        [this] {
            if (_table) _table->pullRefreshTableViewDidFinishedLoading();
        },
        this);
}

bool GXCircleMemberManageController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

bool GXCircleMemberManageController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}
