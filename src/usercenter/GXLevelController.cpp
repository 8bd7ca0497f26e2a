/*
 * Fills a table of five sections from the current user's model. The model is looked up again for
 * each row and each tap, and no copy is kept here, so a change shows once the rows are built
 * again. The section number links everything: it decides the row count, the height, the cell and
 * what a tap opens. The help rows push either a web page or the certification list.
 */
#include "usercenter/GXLevelController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXGradeDescController.h"
#include "usercenter/GXMedalDescController.h"
#include "usercenter/LevelCells.h"
#include "usercenter/UserCenterService.h"

namespace {

// The values are the table's section numbers, so their order is the order on screen. The section
// count in the header and the texts in cellForRow() must change along with them.
enum LevelSection { kLevelPoints = 0, kLevelMedals, kLevelHelp, kLevelPointsHelp, kLevelAuthHelp };
constexpr double kLevelPointsHeight = 112;
constexpr double kLevelRowHeight = 51;

// Without a current user the list is empty, which leaves the medal section without a row.
QList<QVariant> levelMedals() {
    const GXUserCenterModel* user = GXUserCenterModel::current();
    return user ? user->arrMedal : QList<QVariant>();
}

}  // namespace

GXLevelController::GXLevelController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("我的等级"));
}

// Gives back each progress indicator whose request is still open: with _progressShown at 2 the
// loop hides twice and then stops.
GXLevelController::~GXLevelController() {
    while (_progressShown-- > 0) GXActivity::hide(true);
    // The table holds plain pointers to this page as source and delegate, so they are taken back
    // in case the table lives longer.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXLevelController::loadView() {
    GXController::loadView();
    _table = new pf::TableView(contentRect());
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXLevelController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("我的等级"));
    if (navbar()) navbar()->setTitle(QStringLiteral("我的等级"));
}

int GXLevelController::numberOfRows(pf::TableView*, int section) {
    // All medals share one row.
    return section == kLevelMedals ? (levelMedals().isEmpty() ? 0 : 1) : 1;
}

double GXLevelController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    switch (indexPath.section) {
        case kLevelPoints:
            return kLevelPointsHeight;
        case kLevelMedals:
            // Must be measured from the same list that cellForRow() gives the cell, or the medals
            // would not fit the row.
            return CellMyMedal::heightForMedas(levelMedals());
        default:
            return kLevelRowHeight;
    }
}

// The view is empty; the gap between the sections comes from heightForHeader().
pf::View* GXLevelController::viewForHeader(pf::TableView*, int) { return new pf::View(QRectF()); }

pf::TableViewCell* GXLevelController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    const GXUserCenterModel* user = GXUserCenterModel::current();
    if (indexPath.section == kLevelPoints) {
        auto* cell = qobject_cast<GradeCell*>(tableView->dequeueReusableCell(QStringLiteral("gradecellid")));
        if (!cell) cell = new GradeCell();
        // Stands in for a missing user, so the lines below need no null checks.
        const GXUserCenterModel empty;
        const GXUserCenterModel& m = user ? *user : empty;
        if (!m.grade.isEmpty()) cell->labLevel()->setText(m.grade);
        cell->labGrade()->setText(m.score.isNull() ? QString() : m.score.toString());
        // A limit of 500 reads "/500"; a null limit leaves just "/".
        cell->labAll()->setText(QStringLiteral("/%1").arg(m.limit.isNull() ? QString() : m.limit.toString()));
        // Without a ratio from the score and the limit, the bar is not touched.
        if (const auto ratio = GradeCell::ratioFor(m.score, m.limit)) cell->setRatio(*ratio);
        return cell;
    }
    if (indexPath.section == kLevelMedals) {
        auto* cell =
            qobject_cast<CellMyMedal*>(tableView->dequeueReusableCell(QStringLiteral("medalcellid")));
        if (!cell) cell = new CellMyMedal();
        cell->setArrMedals(levelMedals());
        return cell;
    }
    auto* cell = qobject_cast<LevelCell*>(tableView->dequeueReusableCell(QStringLiteral("levelcellid")));
    if (!cell) cell = new LevelCell();
    // Indexed from kLevelHelp: section 3 gives entry 1. The sections from kLevelHelp on need one
    // text each, in the same order.
    static const char* const texts[] = {"等级说明", "如何获取积分", "认证说明 "};
    cell->textLabel()->setText(QString::fromUtf8(texts[indexPath.section - kLevelHelp]));
    return cell;
}

void GXLevelController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const GXUserCenterModel* user = GXUserCenterModel::current();
    switch (indexPath.section) {
        case kLevelHelp:
            jumpToDesc(QStringLiteral("等级说明"), user ? user->strLevelDesc : QString());
            // Without a user the address is null and the page opens blank.
            break;
        case kLevelPointsHelp:
            jumpToDesc(QStringLiteral("获取积分"), user ? user->strLevelHow : QString());
            break;
        case kLevelAuthHelp:
            jumpToAuthDesc();
            break;
        // The points card and the medals do not react to a tap.
        default:
            break;
    }
}

// The title and the address are set before the push, because the page reads them when its view
// loads.
void GXLevelController::jumpToDesc(const QString& title, const QString& url) {
    auto* page = new GXGradeDescController();
    page->setTitle(title);
    page->setStrPageName(title);
    page->setStrURL(url);
    if (navigationController()) navigationController()->pushViewController(page, true);
}

void GXLevelController::jumpToAuthDesc() {
    if (navigationController()) navigationController()->pushViewController(new GXAuthDescController(), true);
}

void GXLevelController::jumpToMedalDesc() {
    if (navigationController()) navigationController()->pushViewController(new GXMedalDescController(), true);
}

// The counter pairs each show with one hide, either in the callback or in the destructor.
void GXLevelController::download() {
    ++_progressShown;
    GXActivity::show(true);
    UserCenterService::myGrade(this, [this](bool, const ServiceFailure& failure) {
        if (_progressShown > 0) {
            --_progressShown;
            GXActivity::hide(true);
        }
        // A refusal by the server passes without a message.
        if (failure.isTransport()) GXTipView::tipNetworkFail();
    });
}

#include "moc_GXLevelController.cpp"
