#include "circles/GXCircleMineViewController.h"

#include "circlemodels/GXCircleEdited.h"
#include "circles/CellForCircleListMine.h"
#include "circles/CircleTabMetrics.h"
#include "circles/GXCircleDetailsViewController.h"
#include "kit/GXCell.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"

namespace {

const QString kMineCircleWord = QStringLiteral("圈子");
constexpr char kMineCellId[] = "mineCell";
}  // namespace

GXCircleMineViewController::GXCircleMineViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("我的%1").arg(kMineCircleWord));
    // A circle its owner edited, from whichever page, shows its new face in these rows at once.
    GXChangeNotice<GXCircleEdited>::observe(this, [this](const GXCircleEdited& change) {
        if (!_list) return;
        bool changed = false;
        for (const GXCirclePtr& circle : _list->rows())
            if (circle && change.applyTo(*circle)) changed = true;
        if (changed) _list->reloadRows();
    });
}

GXCircleMineViewController::~GXCircleMineViewController() = default;

const GXCircleList& GXCircleMineViewController::mineDataSourceArray() const {
    static const GXCircleList kNone;
    return _list ? _list->rows() : kNone;
}

QString GXCircleMineViewController::titleText() const {
    return (_codeUser == GXSessionState::userCode() ? QStringLiteral("我的") : QStringLiteral("Ta的")) +
           kMineCircleWord;
}

QString GXCircleMineViewController::blankText() const {
    return _codeUser.isEmpty() ? QStringLiteral("您还没有加入任何%1").arg(kMineCircleWord)
                               : QStringLiteral("TA暂时没管理任何%1").arg(kMineCircleWord);
}

void GXCircleMineViewController::loadView() {
    GXController::loadView();
    _list = new List(contentRect(), GXPageCursor::Shape::Path);
    _list->tableView()->setPullDownEnabled(false);
    _list->setBackgroundColor(Qt::transparent);
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        CircleTabService::userCircles(
            this, at.isNewer() ? QString() : at.path, _codeUser,
            [done](CircleTabService::CirclePage page, const ServiceFailure& failure) {
                done(page.circles, failure, page.nextPage);
            });
    });
    // This list's own words for a lost page.
    _list->setTransportFailureText(QStringLiteral("服务器连接失败"));
    // Only a page that names no next one ends the list, however short.
    _list->setEndsWithoutNextPath(true);
    _list->setMoreOnlyWhenFilled(true);
    _list->setCellMaker([this](pf::TableView* table, const GXCirclePtr& circle, int row) {
        return makeCell(table, circle, row);
    });
    _list->setRowHeight(CircleTabMetrics::kListRowHeight);
    _list->setSectionHeader(6, [] { return new pf::View(); });
    _list->setTap([this](const GXCirclePtr& circle, int) { open(circle); });
    view()->addSubview(_list);
}

void GXCircleMineViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(titleText());
    if (navbar()) navbar()->setTitle(titleText());
    _list->setBlankText(blankText());
    loadMineCircleFromServer();
}

void GXCircleMineViewController::loadMineCircleFromServer() {
    if (_list) _list->loadFirstPage();
}

pf::TableViewCell* GXCircleMineViewController::makeCell(pf::TableView* tableView, const GXCirclePtr& circle,
                                                        int row) {
    const QString identifier = QString::fromLatin1(kMineCellId);
    auto* cell = qobject_cast<CellForCircleListMine*>(tableView->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new CellForCircleListMine(identifier);
        cell->configureCellBasicInfo();
        cell->imgvBadge()->setImage(pf::Image::named(QStringLiteral("circle_ic_newtrends_short")));
    }
    cell->loadCircleListData(circle);
    const int count = _list->rowCount();
    cell->setBackgroundView(GXCell::cellBGForCount(count, row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, row, true));
    return cell;
}

void GXCircleMineViewController::open(const GXCirclePtr& circle) {
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    auto* page = new GXCircleDetailsViewController();
    page->setCircleId(circle->mdlId);
    // An edit on the circle page loads the first page again.
    connect(page, &GXCircleDetailsViewController::circleEdited, this,
            &GXCircleMineViewController::loadMineCircleFromServer);
    nav->pushViewController(page, true);
}

#include "moc_GXCircleMineViewController.cpp"
