/*
 * Lists the circles found for a keyword below a search bar, using the paged list of the base
 * class. The opener sets the initial text before the view loads; viewDidLoad copies it into the
 * bar and searches for it. That search and the bar's own go through
 * downloadCircleWithSearchString, which stores the text and loads the first page, and the loader
 * then reads the stored text.
 */
#include "circles/GXCircleFindResultController.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Font.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "services/ServiceFailure.h"

namespace {
const QString kFindTitle = QStringLiteral("发现%1").arg(QStringLiteral("圈子"));
constexpr double kSearchBarHeight = 40;
}  // namespace

GXCircleFindResultController::GXCircleFindResultController(QObject* parent) : CircleRowsController(parent) {
    setStrPageName(kFindTitle);
    // The join hooks are set before loadView has made the list, so each checks _list when it runs.
    _join->afterReply = [this] {
        if (_list) _list->reloadRows();
    };
    _join->afterApply = [this] {
        if (_list) _list->reloadRows();
    };
}

void GXCircleFindResultController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _searchBar = new GXSearchBar(QRectF(0, content.top(), content.width(), kSearchBarHeight));
    _searchBar->setDelegate(this);
    _searchBar->txfield()->setPlaceholder(QStringLiteral("请输入圈子关键字搜索"));
    _searchBar->txfield()->setFont(pf::Font::systemFont(14));
    view()->addSubview(_searchBar);
    makeList(content.adjusted(0, kSearchBarHeight, 0, 0),
             [this](const QString& path, CommunityCall::Done<CircleTabService::CirclePage> done) {
                 // An empty path means the first page, which is asked for by name. A further page
                 // is asked for by its path alone, with an empty name.
                 CircleTabService::searchCircles(this, path, path.isEmpty() ? _searchText : QString(),
                                                 std::move(done));
             });
    _list->setOnLoaded([this](const GXPageCursor& at, const ServiceFailure& failure) {
        // A refused or unreadable page keeps the rows too, with the network text.
        if (failure && !failure.isTransport()) GXTipView::tipNetworkFail();
        // The tip needs a success as well as an empty list, so a failed search does not claim that
        // nothing was found.
        if (!failure && at.isNewer() && _list->rows().isEmpty())
            GXTipView::showWithTitle(QStringLiteral("抱歉，没有找到相应结果"));
    });
    _list->setMoreOnlyWhenFilled(true);
    setTitle(kFindTitle);
    if (navbar()) navbar()->setTitle(kFindTitle);
}

void GXCircleFindResultController::viewDidLoad() {
    GXController::viewDidLoad();
    // The opener's text goes out as typed; a blank one is not searched.
    _searchBar->txfield()->setText(_initSearchString);
    if (!_initSearchString.trimmed().isEmpty()) downloadCircleWithSearchString(_initSearchString);
}

void GXCircleFindResultController::searchButtonClicked() {
    // A missing bar counts as blank text, so _searchBar is known to exist once the check below has
    // passed.
    const QString text = _searchBar ? _searchBar->txfield()->text().trimmed() : QString();
    if (text.isEmpty()) return;
    _searchBar->txfield()->resignFirstResponder();
    downloadCircleWithSearchString(text);
}

void GXCircleFindResultController::downloadCircleWithSearchString(const QString& text) {
    // Stored before the load starts, because the loader reads _searchText when it asks for the
    // first page. The list must exist, so this may be called only after loadView.
    _searchText = text;
    _list->loadFirstPage();
}

// Keeps the search button visible for as long as the field is being edited.
void GXCircleFindResultController::textFieldDidBeginEditing(pf::TextField*) {
    if (_searchBar) _searchBar->setSearchButtonHidden(false, true);
}

void GXCircleFindResultController::textFieldDidEndEditing(pf::TextField*) {
    if (_searchBar) _searchBar->setSearchButtonHidden(true, true);
}

#include "moc_GXCircleFindResultController.cpp"
