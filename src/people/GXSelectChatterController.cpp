/*
 * Lets the user pick someone to chat with from followed users, a local filter of them, or a server
 * search. Three tables share one frame below the search bar, and _model.state decides which is
 * visible. Typing switches to the filter, and the search button asks the server, whose answer
 * switches to the results. Each finished load copies its rows into the model and runs
 * finishLoading(), which brings tables, labels and pull-down in line with the state. A tap in any
 * of the tables ends in choose().
 */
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

// Shared by all three tables. The cell's own chat button is hidden because a tap on the row
// already opens the chat.
pf::TableViewCell* personCell(pf::TableView* table, const GXSelectChatterController::Person& person) {
    auto* cell =
        qobject_cast<FriendSearchFocusCell*>(table->dequeueReusableCell(QString::fromLatin1(kCellId)));
    if (!cell) cell = new FriendSearchFocusCell(QString::fromLatin1(kCellId));
    cell->chatButton()->setHidden(true);
    cell->setUser(person);
    return cell;
}

}  // namespace

GXSelectChatterController::GXSelectChatterController(QObject* parent) : GXController(parent) {}

// Takes back every progress still counted, then detaches from the search bar, which could
// otherwise call a destroyed delegate.
GXSelectChatterController::~GXSelectChatterController() {
    while (_progressShown > 0) hideProgress();
    if (_searchbar) _searchbar->setDelegate(nullptr);
}

// Makes a list for the followed users or for the search; they differ in the cursor shape given
// here and in the loader set later. The list is added to the view at once, so the order of calls
// is the stacking order.
GXSelectChatterController::List* GXSelectChatterController::makeList(GXPageCursor::Shape shape,
                                                                     const QRectF& frame) {
    auto* list = new List(frame, shape);
    list->setCellMaker(
        [](pf::TableView* table, const Person& person, int) { return personCell(table, person); });
    list->setRowHeight(M::kFocusRowHeight);
    list->setTap([this](const Person& person, int) { choose(person); });
    // While editing the list loads no more.
    list->setCanLoad([this](const GXPageCursor& cursor) {
        // A load of newer rows is always allowed; only older pages wait until the field has lost
        // the focus.
        return cursor.isNewer() || !(_searchbar && _searchbar->txfield()->isFirstResponder());
    });
    view()->addSubview(list);
    return list;
}

// The followed users that match the typed text: the screen filters them itself, the table only
// shows them (no pull-down, no paging).
void GXSelectChatterController::makeFilterTable(const QRectF& frame) {
    _filter = new GXSectionedTable(frame);
    GXSectionedTable::Section matching;
    // Rows are read from the model whenever the table asks, so after a new filter a reload() is
    // enough. The bounds checks below cover a row number left over from a longer result.
    matching.rows = [this] { return int(_model.arrFilter().size()); };
    matching.cell = [this](pf::TableView* table, int row) -> pf::TableViewCell* {
        const auto& persons = _model.arrFilter();
        return row < persons.size() ? personCell(table, persons.at(row)) : nullptr;
    };
    matching.height = [](int) { return M::kFocusRowHeight; };
    matching.tap = [this](int row) {
        const auto& persons = _model.arrFilter();
        if (row < persons.size()) choose(persons.at(row));
    };
    _filter->setSections({matching});
    view()->addSubview(_filter);
}

// Ends editing first, then refuses the current user's own entry with a tip; anyone else is passed
// to GXPeopleChat.
void GXSelectChatterController::choose(const Person& chosen) {
    const Person person = chosen;  // the rows may change under the chat that opens
    if (_searchbar) _searchbar->txfield()->resignFirstResponder();
    if (person->mdlCodeUser == GXSessionState::userCode()) {
        GXTipView::showWithTitle(QStringLiteral("不可以与自己私信"));
        return;
    }
    // The four strings must stay in the order of GXPeopleChat::Person: code, name, icon address,
    // gender. A swapped pair would still compile.
    GXPeopleChat::openChat(navigationController(), {person->mdlCodeUser, person->mdlNameUser,
                                                    person->mdlUserPhotoUrl, person->mdlGender});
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
    // All three tables take this same frame, so exactly one of them may be visible at a time;
    // showState() sees to that.
    const QRectF listFrame(content.left(), content.top() + M::kSearchBarHeight, content.width(),
                           content.height() - M::kSearchBarHeight);
    _attention = makeList(GXPageCursor::Shape::TimeStamp, listFrame);
    _attention->setPageSize(FindPersonService::kAttentionPageSize);
    // A pull-down loads the first page again; one that brings nobody changes nothing.
    _attention->setRefreshFromStart(true);
    _attention->setFirstPageEnd(GXFirstPageEnd::BySizeUnlessEmpty);
    // The stamp of a row is what lets the list ask for the page after it.
    _attention->setStamp([](const Person& person) { return person->mdlTimestamp; });
    // A load of newer rows sends no stamp and so starts from the beginning; an older page sends
    // the stamp the cursor holds.
    _attention->setLoader([this](const GXPageCursor& at, List::Done done) {
        FindPersonService::myAttentionPage(
            this,
            QString::fromLatin1(at.isNewer() ? FindPersonService::kPageNewer : FindPersonService::kPageOlder),
            at.isNewer() ? QString() : at.stamp, std::move(done));
    });
    _attention->setOnLoaded([this](const GXPageCursor&, const ServiceFailure&) {
        // finishLoading() tests this copy, not the list, to decide on the blank label.
        _model.arrAttention() = _attention->rows();
        finishLoading();
    });
    makeFilterTable(listFrame);
    _search = makeList(GXPageCursor::Shape::Path, listFrame);
    // Pages go on while the server names the next one, whatever their size.
    _search->setPageSize(0);
    _search->setLoader([this](const GXPageCursor& at, List::Done done) {
        // Besides clearing the field's focus, this lifts the block on older pages set in
        // makeList().
        if (_searchbar) _searchbar->txfield()->resignFirstResponder();
        // The search text goes only with the first page. Later pages are asked for with an empty
        // text and the path the server gave.
        FindPersonService::search(this, at.isNewer() ? _model.searchString : QString(), at.path,
                                  [done](FindPersonService::PathPage page, const ServiceFailure& failure) {
                                      // An empty next path ends the paging. A page with 0 entries
                                      // ends it even when it names a further path, so empty pages
                                      // are not requested one after another.
                                      const QString next =
                                          page.entries > 0 && page.more ? *page.more : QString();
                                      done(std::move(page.persons), failure, next);
                                  });
    });
    _search->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        // The results come into view only once the server has answered. After a transport failure
        // the state stays as it was, and the user keeps the table already on screen.
        if (!failure.isTransport()) _model.state = SelectChatterModel::Search;
        _model.arrSearch() = _search->rows();
        finishLoading();
    });
    showState();
    const QString title = QStringLiteral("选择聊天对象");
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    // Both labels are added after the tables so that they lie above them, and they stay hidden
    // until a state calls for them.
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
    // Set before the load starts, because finishLoading() picks the table and labels by this
    // state.
    _model.state = SelectChatterModel::Attention;
    downloadAttentionFirst();
}

void GXSelectChatterController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// Calls without a matching showProgress() are ignored, so the count cannot fall below zero or hide
// a progress shown by someone else.
void GXSelectChatterController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

QString GXSelectChatterController::fieldText() const {
    return _searchbar ? _searchbar->txfield()->text() : QString();
}

// The list for the current state, or null while filtering, since the filter table is not a List.
// Callers have to check for null.
GXSelectChatterController::List* GXSelectChatterController::list() const {
    switch (_model.state) {
        case SelectChatterModel::Search:
            return _search;
        case SelectChatterModel::Filter:
            return nullptr;
        default:
            return _attention;
    }
}

GXPullRefreshTableView* GXSelectChatterController::table() const {
    List* shown = list();
    return shown ? shown->tableView() : nullptr;
}

// While filtering list() is null, so both lists are hidden and only the filter table remains.
void GXSelectChatterController::showState() {
    for (List* each : {_attention.data(), _search.data()})
        if (each) each->setHidden(each != list());
    if (_filter) _filter->setHidden(_model.state != SelectChatterModel::Filter);
}

// Loading newer rows means the first page here, because the list was set to refresh from the
// start.
void GXSelectChatterController::downloadAttentionFirst() {
    if (_attention) _attention->loadNewer();
}

void GXSelectChatterController::downloadMoreAttention() {
    if (_attention) _attention->loadOlder();
}

// Any change of the text, clearing it included, moves to the filter state. The model has to be
// filtered before the reload, since the table reads its rows from there.
void GXSelectChatterController::searchBarTextDidChange(GXSearchBar*) {
    _model.state = SelectChatterModel::Filter;
    _model.filterWithString(fieldText());
    if (_filter) _filter->reload();
    showState();
    configNoSearchedTip();
    configureTablePullability();
}

// With nothing typed it only ends editing and keeps the current table. The text is stored in the
// model, where the loader picks it up for the first page.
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

// The search button is visible only while the field is being edited.
void GXSelectChatterController::textFieldDidBeginEditing(pf::TextField*) {
    if (_searchbar) _searchbar->setSearchButtonHidden(false, true);
}

void GXSelectChatterController::textFieldDidEndEditing(pf::TextField*) {
    if (_searchbar) _searchbar->setSearchButtonHidden(true, true);
}

// The path only chooses between the first page and the next one. Its value is not passed on, as
// the list continues from the path in its own cursor.
void GXSelectChatterController::loadSearchWithString(const QString& text, const QString& path) {
    if (!_search) return;
    if (path.isEmpty()) {
        _model.searchString = text;
        _search->loadFirstPage();
    } else {
        _search->loadOlder();
    }
}

// Shown only for a finished search without results; an empty filter shows no tip.
void GXSelectChatterController::configNoSearchedTip() {
    if (_labNoSearched)
        _labNoSearched->setHidden(
            !(_model.state == SelectChatterModel::Search && _model.arrSearch().isEmpty()));
}

void GXSelectChatterController::configureTablePullability() {
    // The filtered followed users have no pull-down at all.
    GXPullRefreshTableView* shown = table();
    if (!shown) return;
    // Followed users can always be pulled down, while the search allows it only as long as a next
    // path is known. _search is not null when it is read here, because in that state it is the
    // list whose table was just found.
    shown->setPullDownEnabled(_model.state != SelectChatterModel::Search || !_search->nextPath().isEmpty());
}

// Common end of both lists' loads. A load of followed users may finish after the user has begun
// typing; the blank label then stays hidden, because the state is no longer Attention.
void GXSelectChatterController::finishLoading() {
    if (_labBlank)
        _labBlank->setHidden(
            !(_model.state == SelectChatterModel::Attention && _model.arrAttention().isEmpty()));
    showState();
    configNoSearchedTip();
    configureTablePullability();
}

#include "moc_GXSelectChatterController.cpp"
