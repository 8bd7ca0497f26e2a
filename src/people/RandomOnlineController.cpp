/*
 * Fetches people from FindPersonService and lays them out as table rows. viewDidLoad, the footer
 * button and a choice in the filter sheet lead to loadUserList, which sends _currentFilter; its
 * callback stores the answer in _userList and reloads the table, whose row methods read that list.
 * loadView has to come first, as it builds the table and the button that the callback updates.
 * _progressShown links loadUserList, its callback and the destructor: it counts the calls to
 * GXActivity::show that still need a hide.
 */
#include "people/RandomOnlineController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/SearchResultEmptyCell.h"
#include "people/PeopleMetrics.h"
#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"
#include "userrows/UserPageOpener.h"

namespace {

namespace M = PeopleMetrics;

pf::Image buttonBackground(const char* name) {
    return pf::Image::named(QString::fromLatin1(name)).resizable(pf::EdgeInsets(11, 10, 11, 10));
}

}  // namespace

RandomOnlineController::RandomOnlineController(QObject* parent) : GXController(parent) {}

// A load may be unanswered when the screen goes, so each outstanding show gets its hide here. With
// two loads pending, _progressShown is 2 and the loop hides twice.
RandomOnlineController::~RandomOnlineController() {
    while (_progressShown > 0) {
        --_progressShown;
        GXActivity::hide(true);
    }
    // The table can still exist at this point, and it holds plain pointers to this object as data
    // source and delegate. They are cleared so that it does not call into a destroyed controller.
    if (_dataTable) {
        _dataTable->setDataSource(nullptr);
        _dataTable->setDelegate(nullptr);
    }
    // The sheet lies over the window and names this screen as its delegate: it goes first.
    delete _sheet.data();
}

void RandomOnlineController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(Qt::white);
    const QString title = QStringLiteral("当前在线");
    setTitle(title);
    if (navbar()) {
        navbar()->setTitle(title);
        navbar()->setRighView(
            GXNavigationBar::filterButtonTarget([this](pf::Control*) { filterButtonClick(); }));
    }
    // The list starts kListInset below the top of the content area and ends the same distance
    // above its bottom, which is why the height loses the inset twice.
    const QRectF content = contentRect();
    _dataTable = new pf::TableView(
        QRectF(0, content.top() + M::kListInset, 320, content.height() - 2 * M::kListInset));
    _dataTable->setDataSource(this);
    _dataTable->setDelegate(this);
    _dataTable->setBounces(true);
    _dataTable->setAlwaysBounceVertical(true);
    // The list is clear over the white view.
    _dataTable->setBackgroundColor(Qt::transparent);
    _dataTable->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    auto* footer = new pf::View(QRectF(0, 0, 320, 60));
    _switchButton = new pf::Button(QRectF(10, 20, 300, 40), footer);
    _switchButton->setBackgroundImage(buttonBackground("com_bt_a1_normal"));
    _switchButton->setBackgroundImage(buttonBackground("com_bt_a1_pressed"), pf::Control::Highlighted);
    _switchButton->setTitle(QStringLiteral("换一批"));
    _switchButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { loadUserList(); });
    // Hidden until an answer shows that the batch is large enough; the footer keeps its 60 points
    // of height either way.
    _switchButton->setHidden(true);
    _dataTable->setTableFooterView(footer);
    view()->addSubview(_dataTable);
}

void RandomOnlineController::viewDidLoad() {
    GXController::viewDidLoad();
    // Must be set before loadUserList, which passes it on. "0" is the index of "全部", the first
    // entry of the filter sheet.
    _currentFilter = QStringLiteral("0");
    loadUserList();
}

// Used for the first load, for another batch and after a filter change. The table is hidden while
// waiting, and the callback shows it again before it looks at the result, so a failed load does
// not leave the screen blank.
void RandomOnlineController::loadUserList() {
    ++_progressShown;
    GXActivity::show(true);
    if (_dataTable) _dataTable->setHidden(true);
    FindPersonService::randomOnline(this, _currentFilter,
                                    [this](Persons persons, const ServiceFailure& failure) {
                                        if (_progressShown > 0) {
                                            --_progressShown;
                                            GXActivity::hide(true);
                                        }
                                        if (_dataTable) _dataTable->setHidden(false);
                                        if (failure.isTransport()) {
                                            GXTipView::tipNetworkFail();
                                            // Both failure branches return before _userList is
                                            // touched, so the previous batch and the state of the
                                            // button stay as they were.
                                            return;
                                        }
                                        if (failure) {
                                            if (!failure.message().isEmpty())
                                                GXTipView::showWithTitle(failure.message());
                                            return;
                                        }
                                        _userList = persons;
                                        // 11 people hide the button and 12 show it. An empty
                                        // answer leaves it as it was, so a button already visible
                                        // can still be used to try again.
                                        if (!persons.isEmpty() && _switchButton)
                                            _switchButton->setHidden(persons.size() < kFullBatch);
                                        if (_dataTable) _dataTable->reloadData();
                                    });
}

void RandomOnlineController::filterButtonClick() {
    // _sheet becomes null when the sheet is deleted, which happens after its closing animation.
    // Until then another press of the filter button does nothing.
    if (_sheet) return;
    _sheet =
        new pf::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                            {QStringLiteral("全部"), QStringLiteral("只看帅哥"), QStringLiteral("只看美女")});
    _sheet->showInView(view());
}

// With no destructive button the three choices have indexes 0 to 2 and cancel has 3, so cancelling
// falls out here without a load. The index itself is the filter value: reordering the titles in
// filterButtonClick would change what is requested.
void RandomOnlineController::clickedButtonAtIndex(pf::ActionSheet*, int index) {
    if (index < 0 || index > 2) return;
    _currentFilter = QString::number(index);
    loadUserList();
}

void RandomOnlineController::popout() {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void RandomOnlineController::didClickPerson(const QString& codeUser) {
    openUserPage(navigationController(), codeUser);
}

int RandomOnlineController::numberOfRows(pf::TableView*, int) {
    // An empty list still has one row, which holds the empty-result cell; heightForRow and
    // cellForRow make the same test and must stay in step.
    if (_userList.isEmpty()) return 1;
    // Rounds up to whole rows of three: 7 people give (7 + 2) / 3 = 3 rows.
    return static_cast<int>((_userList.size() + 2) / 3);
}

double RandomOnlineController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return _userList.isEmpty() ? M::kEmptyRowHeight : M::kTileRowHeight;
}

pf::TableViewCell* RandomOnlineController::cellForRow(pf::TableView* tableView,
                                                      const pf::IndexPath& indexPath) {
    if (_userList.isEmpty()) {
        auto* empty = qobject_cast<SearchResultEmptyCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(M::kEmptyCellId)));
        if (!empty) empty = new SearchResultEmptyCell(QString::fromLatin1(M::kEmptyCellId));
        return empty;
    }
    auto* cell =
        qobject_cast<LaoxiangCell*>(tableView->dequeueReusableCell(QString::fromLatin1(M::kLaoxiangCellId)));
    if (!cell) {
        cell = new LaoxiangCell(QString::fromLatin1(M::kLaoxiangCellId));
        // Needed just for a new cell, since a reused one was created here and already has this
        // delegate.
        cell->setDelegate(this);
    }
    // mid() stops at the end of the list, so the last row may get fewer than three: with 7 people,
    // row 2 starts at 6 and gets one.
    cell->setUserArray(_userList.mid(indexPath.row * 3, 3));
    return cell;
}

#include "moc_RandomOnlineController.cpp"
