/*
 * Runs the member management screen of one circle: three tabs over a single paged table, with a
 * search field above it. _lists holds the tab, the open row and the search words, and names the
 * feed to show; _list holds the rows of each feed, where a feed is a tab's plain list or its
 * search. Loads go through loadPage, whose answer carries the feed it was asked for, so a late
 * reply lands in its own list. Tapping a row opens a bar beneath it, a bar button asks for
 * confirmation, and the confirmed operation is sent by user code and applied to the rows once the
 * server accepts it.
 */
#include "circles/GXCircleMemberManageController.h"

#include "circlemodels/GXCircleCodes.h"
#include "circles/CellForCircleManageMemberList.h"
#include "circles/CircleBlacklistTeller.h"
#include "circles/CirclesService.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/SearchResultEmptyCell.h"
#include "kit/UIColorHex.h"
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

// The indicator starts at 38 and is 3 high, so it ends at 41, flush with the bottom edge of the
// tab row.
constexpr double kManageTabsH = 41, kManageSearchH = 40, kManageIndicatorY = 38, kManageIndicatorW = 106,
                 kManageIndicatorH = 3;
// With the widths below, the tabs cover 0 to 107, 107 to 213 and 213 to 320 with no gap. The
// indicator uses the same x values, so it lines up with the selected tab.
constexpr double kManageTabX[3] = {0, 107, 213};
constexpr double kManageTabW[3] = {107, 106, 107};
constexpr double kManageRowH = 70, kManageEmptyH = 236, kManageBarW = 312, kManageBarH = 45, kManageLineW = 2;
const QColor kManageBarTitleColor(0x66, 0x66, 0x66);
constexpr double kManageListLess = 125;
// Put on the confirmation alerts only. clickedButtonAtIndex takes the operation from _pendingKind,
// not from these tags.
constexpr int kManageShutupTag = 201, kManageBlackTag = 200, kManageViceTag = 202;

QColor manageHex(const char* hex) { return UIColorHex::hexChangeFloat(QString::fromLatin1(hex)); }

}  // namespace

GXCircleMemberManageController::GXCircleMemberManageController(QObject* parent) : GXController(parent) {}

GXCircleMemberManageController::~GXCircleMemberManageController() {
    while (_progressShown > 0) hideProgress();
    // The list, the search field and the alert were each given this object to call back, so the
    // links are cut before it goes away.
    if (_list) _list->setTableLayout(nullptr);
    if (_searchBar) _searchBar->setDelegate(nullptr);
    if (_alert) _alert->setDelegate(nullptr);
}

// Counts this screen's own shows, so the destructor can give back exactly those still open when
// replies are outstanding.
void GXCircleMemberManageController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXCircleMemberManageController::hideProgress() {
    // A hide without a matching show is dropped: the count stays at zero or above, and this screen
    // calls GXActivity::hide no more often than show.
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
    // The closures below are kept by views and recognizers. The guarded pointer turns null when
    // the controller is destroyed, so a late tap or swipe does nothing.
    QPointer<GXCircleMemberManageController> self(this);
    for (int i = 0; i < 3; ++i) {
        auto* button = new pf::Button(QRectF(kManageTabX[i], 0, kManageTabW[i], kManageTabsH));
        button->setTitle(QString::fromUtf8(titles[i]));
        button->titleLabel()->setFont(pf::Font::systemFont(13));
        // Dark on the row's light grey (the buttons' white title would not show on it).
        button->setTitleColor(kManageBarTitleColor);
        button->setTitleColor(manageHex("b3babd"));
        button->setTitleColor(manageHex("187196"), pf::Control::Selected);
        button->setSelected(i == 0);
        // i is captured by value, since each button must keep its own tab number after the loop
        // moves on.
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
    // Pages are followed by the path the server returns, not by a page number; loadPage puts the
    // host in front of it.
    _list = new List(QRectF(0, top, content.width(), view()->bounds().height() - kManageListLess),
                     GXPageCursor::Shape::Path);
    _list->setFeeds(GXCircleManageLists::kFeeds);
    _list->setLoader([this](const GXPageCursor& at, List::Done done) { loadPage(at, std::move(done)); });
    // The feed number alone tells which tab a page belongs to, so a page is placed by the rules of
    // the tab it was requested for, even if another tab is showing by then. at.replaces separates
    // a first page from one that is added.
    _list->setMerge([](List::Rows& rows, List::Rows page, const GXPageCursor& at) {
        GXCircleManageLists::place(rows, page, GXCircleManageLists::whereOf(at.feed).tab, at.replaces);
    });
    // The server's next page decides the end, whatever the page's size.
    _list->setEndsWithoutNextPath(true);
    // A search needs its words.
    _list->setCanLoad([this](const GXPageCursor& at) {
        // A plain feed may load at any time. A search feed may load only while the field has text,
        // so a pull on a search feed with an emptied field sends no request.
        return !GXCircleManageLists::whereOf(at.feed).search ||
               (_searchBar && !_searchBar->txfield()->text().isEmpty());
    });
    _list->setTransportFailureText(QStringLiteral("服务器连接失败"));
    _list->setTableLayout(this);
    _list->table()->setTableHeaderView(new pf::View(QRectF(0, 0, 320, 3)));
    view()->addSubview(_list);
    GXPullRefreshTableView* table = _list->tableView();
    // The swipes stop at the ends: from tab 1 a left swipe goes to 2, and from 2 it does nothing.
    // Both go through setIndex, so they have the same effect as a tap on a tab.
    auto* left = new pf::SwipeGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self && self->_lists.tab() < 2) self->setIndex(self->_lists.tab() + 1);
    });
    left->setDirection(pf::SwipeGestureRecognizer::Left);
    auto* right = new pf::SwipeGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self && self->_lists.tab() > 0) self->setIndex(self->_lists.tab() - 1);
    });
    right->setDirection(pf::SwipeGestureRecognizer::Right);
    table->addGestureRecognizer(left);
    table->addGestureRecognizer(right);
    _keyboardTap = new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self && self->_searchBar) self->_searchBar->txfield()->resignFirstResponder();
    });
    // The tap begins only while the field is being edited. Otherwise it would compete with row
    // selection, which opens the bars.
    _keyboardTap->setShouldBegin([self](pf::GestureRecognizer*) {
        return self && self->_searchBar && self->_searchBar->txfield()->isEditing();
    });
    table->addGestureRecognizer(_keyboardTap);
}

// Any scroll ends the search editing. Scrolling back towards the top also closes the open row once
// its bar slips under the lower edge: with a table 400 high and the offset going from 310 to 300,
// a bar ending at 705 lies past 700 and is closed.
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
    // Stored last, because the test above needs the offset of the previous call to tell the
    // direction.
    _scrollOffset = offset;
}

void GXCircleMemberManageController::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("成员管理"));
    loadData();
}

// Without a detail model the viewer counts as state 0, which is what the bar and arrow rules then
// receive.
int GXCircleMemberManageController::viewerState() const {
    return _detailModel ? _detailModel->memberState() : 0;
}

bool GXCircleMemberManageController::isSelf(const GXCircleMemberModel& member) const {
    return member.mdlCode == GXSessionState::userCode();
}

// Switches the tab for buttons and swipes alike. The order matters: _lists must have the new tab
// before the buttons, the indicator, the search words and the shown feed are derived from it.
void GXCircleMemberManageController::setIndex(int tab) {
    if (_searchBar) _searchBar->txfield()->resignFirstResponder();
    // The open row is a section number, so kept across a switch it would point at some other
    // member of the new tab.
    _lists.closeAllOpenRows();
    _lists.setTab(tab);
    for (int i = 0; i < _tabButtons.size(); ++i)
        if (_tabButtons[i]) _tabButtons[i]->setSelected(i == _lists.tab());
    if (_indicator)
        _indicator->setFrame(
            QRectF(kManageTabX[_lists.tab()], kManageIndicatorY, kManageIndicatorW, kManageIndicatorH));
    // Each tab keeps its own search words. They go back into the field before the load below,
    // because searchButtonClick and loadPage read the key from the field.
    if (_searchBar) _searchBar->txfield()->setText(_lists.searchText(_lists.tab()));
    showShownFeed();
    // A feed that already has rows is shown as it stands, without a request. An empty one is asked
    // for again on each visit, by search if the tab has a search going.
    if (_list && _list->rows().isEmpty()) {
        if (_lists.searching())
            searchButtonClick();
        else
            loadData();
    }
}

void GXCircleMemberManageController::showShownFeed() {
    if (!_list) return;
    _list->showFeed(_lists.shownFeed());
    _list->reloadRows();
}

// Loads the tab's plain feed, even while search words are present; the search feed is loaded by
// searchButtonClick.
void GXCircleMemberManageController::loadData() {
    if (_list) _list->loadFeedFirstPage(GXCircleManageLists::feedOf({_lists.tab(), false}));
}

// Loads the search feed of the current tab from its first page. An empty field sends nothing and
// leaves the keyboard as it is.
void GXCircleMemberManageController::searchButtonClick() {
    const QString key = _searchBar ? _searchBar->txfield()->text() : QString();
    if (key.isEmpty()) return;
    _searchBar->txfield()->resignFirstResponder();
    if (_list) _list->loadFeedFirstPage(GXCircleManageLists::feedOf({_lists.tab(), true}));
}

// Loader of every feed. It turns the cursor into a tab and a search flag, picks the request, and
// passes the reply to done with the server's next path, from which the list continues.
void GXCircleMemberManageController::loadPage(const GXPageCursor& at, List::Done done) {
    // Tab, feed and first-page flag are fixed now and travel with the answer, since the user may
    // have switched tabs before it comes.
    const auto where = GXCircleManageLists::whereOf(at.feed);
    const bool first = at.replaces;
    const int feed = at.feed;
    QPointer<GXCircleMemberManageController> self(this);
    auto answer = [self, feed, where, first, done = std::move(done)](GXCircleManageLists::Page page,
                                                                     const ServiceFailure& failure) {
        // The tip is for a search that found nothing at all; an empty later page only means the
        // results have ended.
        if (!failure && where.search && first && page.listEmpty)
            GXTipView::showWithTitle(QStringLiteral("没有符合的搜索结果"));
        // A first page the service refused: the list says the refusal's words, until one answers.
        if (self && first && !failure.isTransport()) {
            // Success passes through here too: it stores an empty string, which clears an earlier
            // refusal of this feed. A transport failure never gets here and leaves the stored
            // words alone.
            const QString words = failure ? CirclesService::refusalText(failure) : QString();
            // An empty string means "not refused", so a refusal that comes without words gets a
            // general text to stay visible.
            self->_refusals[feed] = failure && words.isEmpty() ? QStringLiteral("加载失败") : words;
        }
        // Called after the refusal is stored, so a table drawn again from here already finds the
        // words.
        done(page.members, failure, page.nextPage);
    };
    // Only later pages have a server path. A first page gets its address from managePageURL, or
    // passes an empty one to the search.
    const QString next = first ? QString() : GXServiceURLs::mainHost() + at.path;
    if (where.search) {
        const QString key = _searchBar ? _searchBar->txfield()->text() : QString();
        CirclesService::searchMembers(this, next, _circleId, where.tab, key, std::move(answer));
        return;
    }
    CirclesService::managePage(this, first ? CirclesService::managePageURL(where.tab) : next, _circleId,
                               where.tab, std::move(answer));
}

void GXCircleMemberManageController::searchBarSearchButtonClicked(GXSearchBar*) { searchButtonClick(); }

// Typing only stores the words for this tab and shows the feed that goes with them. The request
// waits for the search button.
void GXCircleMemberManageController::searchBarTextDidChange(GXSearchBar* searchBar) {
    _lists.setSearchText(searchBar->txfield()->text());
    showShownFeed();
}

// One section per member. The blacklist and mute tabs keep at least one section, so with 0 rows
// the table still asks for a cell and gets the empty one. The member tab gives 0 sections when it
// has no rows, unless a refusal has to be shown.
int GXCircleMemberManageController::numberOfSections(pf::TableView*) {
    const int n = int(_list->rows().size());
    const bool members = _lists.tab() == GXCircleManageLists::Members && refusalShown().isEmpty();
    return members ? n : std::max(n, 1);
}

// value() gives an empty string for a feed without an entry, which callers read as no refusal.
QString GXCircleMemberManageController::refusalShown() const { return _refusals.value(_lists.shownFeed()); }

// Empty rows mean the single section is the empty cell, so this test has to match the one in
// cellForRow.
double GXCircleMemberManageController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return _list->rows().isEmpty() ? kManageEmptyH : kManageRowH;
}

pf::TableViewCell* GXCircleMemberManageController::cellForRow(pf::TableView* tableView,
                                                              const pf::IndexPath& indexPath) {
    const auto& shown = _list->rows();
    if (shown.isEmpty()) {
        auto* empty =
            static_cast<SearchResultEmptyCell*>(tableView->dequeueReusableCell(QStringLiteral("emptyCell")));
        if (!empty) empty = new SearchResultEmptyCell(QStringLiteral("emptyCell"));
        const QString refused = refusalShown();
        // A refusal comes first, since a refused list is not known to be empty; then the search
        // wording, then the cheerful text for a tab with nobody in it.
        empty->setTitle(!refused.isEmpty()   ? refused
                        : _lists.searching() ? QStringLiteral("没有符合的搜索结果")
                                             : QStringLiteral("太棒啦，你的圈子没有任何\n捣蛋的用户"));
        return empty;
    }
    auto* cell = static_cast<CellForCircleManageMemberList*>(
        tableView->dequeueReusableCell(QStringLiteral("manageMemberListCell")));
    QPointer<GXCircleMemberManageController> self(this);
    if (!cell) {
        cell = new CellForCircleManageMemberList();
        // Cells are reused, so the tap asks the cell which member it shows at that moment. A
        // member captured here would stay the first one the cell was made for.
        QPointer<CellForCircleManageMemberList> row(cell);
        cell->imgvIcon()->setUserInteractionEnabled(true);
        cell->imgvIcon()->addGestureRecognizer(
            new pf::TapGestureRecognizer([self, row](pf::GestureRecognizer*) {
                if (self && row && row->member()) self->openUserPage(*row->member());
            }));
    }
    const auto member = shownAt(indexPath.section);
    cell->loadMemberData(member, {});
    cell->btnIgnore()->setHidden(true);
    cell->btnChat()->setHidden(true);
    const int count = int(shown.size());
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.section, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.section, true));
    const bool open = _lists.openRow() == indexPath.section;
    cell->btnOperate()->setImage(pf::Image::named(open ? QStringLiteral("circle_ic_down_close")
                                                       : QStringLiteral("circle_ic_down_open")));
    // Nobody can manage themselves, so the own row has no arrow. A null member also ends here,
    // which lets the role test below use the pointer.
    bool arrow = member && !isSelf(*member);
    // A vice owner gets no arrow on the owner or on other vice owners, while ordinary members keep
    // theirs.
    if (arrow && viewerState() == int(GXCircleMemberState::ViceOwner))
        arrow = member->role() != int(GXCircleMemberRole::Owner) &&
                member->role() != int(GXCircleMemberRole::ViceOwner);
    cell->btnOperate()->setHidden(!arrow);
    return cell;
}

// Only the open section can have a bar. Being open is not enough: hasBar also weighs the tab, the
// viewer's state and the member, and a 0 here means no bar is built.
double GXCircleMemberManageController::heightForFooter(pf::TableView*, int section) {
    if (section != _lists.openRow()) return 0;
    const auto member = shownAt(section);
    if (!member) return 0;
    return GXCircleManageLists::hasBar(_lists.tab(), viewerState(), *member) ? kManageBarH : 0;
}

pf::View* GXCircleMemberManageController::viewForFooter(pf::TableView*, int section) {
    // Asking the height rule keeps view and height in agreement. Past this line the section has a
    // member, so the loop may read its flags without a test.
    if (heightForFooter(nullptr, section) <= 0) return nullptr;
    const auto member = shownAt(section);
    const bool room = _detailModel && _detailModel->hasChatRoom;
    auto* bar = new pf::View(QRectF(0, 0, kManageBarW, kManageBarH));
    QPointer<GXCircleMemberManageController> self(this);
    // Buttons and separators are computed from the same tab, viewer state and chat room flag.
    // Change the inputs of one call and the other must follow, or the lines will no longer fall
    // between the buttons.
    for (const auto& b : GXCircleManageLists::barButtons(_lists.tab(), viewerState(), room)) {
        bool flag = false;
        QString on, off, onPicture, offPicture;
        // flag is the member's present state. When it is set, the button offers to undo it: a
        // muted member gets 取消禁言, any other gets 禁言.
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
        // Dark on the row's light grey (the buttons' white title would not show on it).
        button->setTitleColor(kManageBarTitleColor);
        button->setTitle(flag ? on : off);
        button->setImage(pf::Image::named(flag ? onPicture : offPicture));
        // The tag carries the section to the handler, which takes the 100 off again: section 3 is
        // stored as 103 and read back as 3.
        button->setTag(section + 100);
        // Copied because b ends with this pass of the loop, while the button's action lives on.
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
    const auto member = shownAt(indexPath.section);
    // A section without a member and the viewer's own row never open.
    if (!member || isSelf(*member)) return;
    // The bar of the last row would appear below everything now on screen, so the content is moved
    // up by 130 to bring it into view. The offset grows here, and the scroll handler closes rows
    // only on a falling one.
    if (indexPath.section == int(_list->rows().size()) - 1) {
        const QPointF offset = tableView->contentOffset();
        tableView->setContentOffset(QPointF(offset.x(), offset.y() + 130));
    }
    _lists.toggleOpenRow(indexPath.section);
    _list->reloadRows();
}

void GXCircleMemberManageController::openUserPage(const GXCircleMemberModel& member) {
    if (isSelf(member))
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{QStringLiteral("shouldShowBack"), true}});
    else
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{QStringLiteral("userCode"), member.mdlCode}});
}

// Asks for confirmation and sends nothing itself. row is the section taken from the button's tag.
void GXCircleMemberManageController::operationButtonClick(Kind kind, int row) {
    const auto member = shownAt(row);
    if (!member) return;
    // What the question is about is kept as kind, user code and list, not as a row number: until
    // the answer comes, rows can move and the tab can change.
    _pendingKind = kind;
    _pendingCode = member->mdlCode;
    _pendingWhere = _lists.shown();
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
    // Only the action button of the current alert counts, at index 1. The code is cleared below,
    // so a second call for the same alert stops here and cannot send the operation twice.
    if (alert != _alert || index != 1 || _pendingCode.isEmpty()) return;
    const QString code = _pendingCode;
    const Kind kind = _pendingKind;
    const auto where = _pendingWhere;
    _pendingCode.clear();
    std::shared_ptr<GXCircleMemberModel> member;
    // Looks in the list where the question was asked, not the one showing now. If the member has
    // left it meanwhile, nothing is sent.
    for (const auto& m : _list->rowsOfFeed(GXCircleManageLists::feedOf(where)))
        if (m->mdlCode == code) member = m;
    if (!member) return;
    // state is the value to be set, the reverse of the present flag. A muted member gives "0",
    // which reaches shutupMember as false. Making a vice owner uses "2" instead of "1", and
    // entitleMember receives that string as it is.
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
        // First, so that each of the early returns below has already matched the showProgress
        // before the request.
        hideProgress();
        if (failure) {
            GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
            return;
        }
        // Wording for this operation and direction, used when the reply has no body or refuses
        // without a message. The rows change only after all three failure checks have passed.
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
        GXCircleManageLists::applyOperation(
            where, kind, state, code, [this](const GXCircleManageLists::Where& at) -> List::Rows& {
                return _list->mutableRowsOfFeed(GXCircleManageLists::feedOf(at));
            });
        GXTipView::showWithTitle(result.msg.isEmpty() ? GXCircleManageLists::successText(kind, state)
                                                      : result.msg);
        // Only blacklisting is announced, with true for added and false for removed, so that other
        // holders of this circle's members can follow.
        if (kind == Kind::Black) CircleBlacklistTeller::tell(_circleId, code, state == QLatin1String("1"));
        // Applying the operation can change the rows, and the open row is only a number, so it is
        // closed before the reload; otherwise the bar could appear under a different member.
        _lists.closeAllOpenRows();
        if (_list) _list->reloadRows();
    };
    // Exactly one case runs, so done is moved from once.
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

#include "moc_GXCircleMemberManageController.cpp"
