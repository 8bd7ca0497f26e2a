/*
 * Lists an account's loans as a table of three columns, with a title line on top and a rule under
 * every line. viewDidLoad fixes the column widths and asks for the loans; a good reply is stored
 * and the table reloaded. The table then asks back for sections, heights and cells, all of which
 * are worked out from the section number and lineTexts. Text lines take the even sections and
 * rules the odd ones.
 */
#include "campus/UCABookController.h"

#include "campus/BookCell.h"
#include "campus/CampusMetrics.h"
#include "campus/CampusService.h"
#include "campus/UCTimeTableLabel.h"
#include "kit/GXNavigationBar.h"
#include "kit/MessageAlert.h"
#include "platform/Font.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace M = CampusMetrics;

UCABookController::UCABookController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("借阅信息"));
}

UCABookController::~UCABookController() {
    if (_mListView) {
        // The table holds plain pointers to this controller, so both are cleared before it goes.
        _mListView->setDataSource(nullptr);
        _mListView->setDelegate(nullptr);
    }
}

QStringList UCABookController::columnTitles() {
    return {QStringLiteral("书名"), QStringLiteral("借阅日期"), QStringLiteral("应还日期")};
}

QStringList UCABookController::lineTexts(int line) const {
    if (line == 0) return columnTitles();
    const CampusLoan loan = _loans.value(line - 1);
    return {loan.title, loan.borrowedOn, loan.dueOn};
}

UCABookController::Widths UCABookController::widthsFor(int tableWidth) {
    Widths widths;
    widths.m = tableWidth / 3;
    widths.r = tableWidth / 3;
    // The left column takes what the division leaves over, so the three always add up to the
    // table's width: 320 gives 108, 106 and 106.
    widths.l = tableWidth - 2 * (tableWidth / 3);
    return widths;
}

void UCABookController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(QColor::fromRgbF(237 / 255.0, 1.0, 237 / 255.0));
    _mListView = new pf::TableView(contentRect());
    _mListView->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _mListView->setBackgroundColor(Qt::transparent);
    _mListView->setDataSource(this);
    _mListView->setDelegate(this);
    view()->addSubview(_mListView);
}

void UCABookController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("借阅信息"));
    if (navbar()) navbar()->setTitle(QStringLiteral("借阅信息"));
    _loans.clear();
    // Must be set before the loans are asked for, because the reload after the reply measures the
    // rows with these widths.
    _widths = widthsFor(static_cast<int>(_mListView->bounds().width()));
    _mAccount = pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("zulusername"));
    GetJsonList(_mAccount);
}

void UCABookController::GetJsonList(const QString& account) {
    _hud.show(view());
    CampusService::loans(this, account, [this](QList<CampusLoan> loans, const ServiceFailure& failure) {
        if (failure.isTransport()) {
            // The indicator's failure stands in for the toast; a page that has shown no loans yet
            // offers to load again as well.
            _hud.failed();
            if (!_shown) showReloadButtonWithFrame(contentRect());
            return;
        }
        // A reply did arrive, so the indicator reports success even if the reply turns out to be
        // unusable; that case gets the alert below.
        _hud.succeeded();
        if (failure) {
            MessageAlert::Alert(QString(), QString::fromUtf8(CampusService::kParseError));
            return;
        }
        // From here on a transport failure no longer brings up the reload button, even if the list
        // was empty and only the titles are shown.
        _shown = true;
        _loans = std::move(loans);
        if (_mListView) _mListView->reloadData();
    });
}

void UCABookController::reloadButtonClicked(pf::Button* button) {
    GXController::reloadButtonClicked(button);
    // Uses the account read in viewDidLoad; the user defaults are not read again.
    GetJsonList(_mAccount);
}

double UCABookController::GetHeightForString(const QString& text, double width) {
    if (text.isNull()) return 0;
    // The width makes the text wrap, while 100000 leaves the height practically open.
    return pf::Font::sizeOfText(text, pf::Font::systemFont(M::kAcademicFont), QSizeF(width, 100000)).height();
}

// The titles' line and a line per loan, each followed by its rule.
int UCABookController::numberOfSections(pf::TableView*) { return (1 + int(_loans.size())) * 2; }

double UCABookController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    const int section = indexPath.section;
    if (section % 2 == 1) return section == 1 ? 2 : 1;
    const QStringList texts = lineTexts(section / 2);
    // As tall as the tallest of its three texts, each at its column's width.
    return std::max({GetHeightForString(texts.value(0), _widths.l),
                     GetHeightForString(texts.value(1), _widths.m),
                     GetHeightForString(texts.value(2), _widths.r)});
}

pf::TableViewCell* UCABookController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    const int section = indexPath.section;
    if (section % 2 == 1) {
        auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("Cell"));
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        // The rule is an empty label with a black background, set in by 10 on both sides.
        auto* line = new UCTimeTableLabel(
            QRectF(10, 0, tableView->bounds().width() - 20, section == 1 ? 2 : 1), cell->contentView());
        line->setBackgroundColor(Qt::black);
        return cell;
    }
    const QStringList texts = lineTexts(section / 2);
    auto* cell = new BookCell();
    // Passes on the same height the table was given for this row, so that the cell's contents and
    // the row agree.
    cell->loadLoan(texts.at(0), texts.at(1), texts.at(2), _widths.l, _widths.m, _widths.r,
                   heightForRow(tableView, indexPath));
    return cell;
}

#include "moc_UCABookController.cpp"
