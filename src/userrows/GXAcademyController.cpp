/*
 * Shows a list of departments in a table and reports the tapped one. Loading the view sets up the
 * table, then viewDidLoad starts the download, whose reply fills the list and reloads the rows. A
 * tap stores the choice, runs the callbacks and goes back. Progress indicators are counted, so
 * that each one shown is also taken down.
 */
#include "userrows/GXAcademyController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "userrows/CellForUserCenterSchool.h"
#include "userrows/UserProfileService.h"

GXAcademyController::GXAcademyController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("院系列表"));
}

// Takes down the indicators of downloads still waiting for a reply, then detaches the table, which
// must not call back into a destroyed controller.
GXAcademyController::~GXAcademyController() {
    while (_progressShown-- > 0) GXActivity::hide(true);
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXAcademyController::loadView() {
    GXController::loadView();
    // The table fills what is left below the bar: with a bar ending at 64 in a view 568 high it
    // gets 504.
    const double top = navbar() ? navbar()->frame().bottom() : contentRect().y();
    _table = new pf::TableView(QRectF(0, top, view()->bounds().width(), view()->bounds().height() - top));
    _table->setBackgroundColor(Qt::transparent);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setTableFooterView(new pf::View(QRectF(0, 0, 320, 10)));
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
    setTitle(QStringLiteral("选择院系"));
    if (navbar()) navbar()->setTitle(QStringLiteral("选择院系"));
}

void GXAcademyController::viewDidLoad() {
    GXController::viewDidLoad();
    downloadAcademy();
}

void GXAcademyController::downloadAcademy() {
    ++_progressShown;
    GXActivity::show(true);
    UserProfileService::departments(this, _schoolid,
                                    [this](QList<GXAcademy> list, const ServiceFailure& failure) {
                                        // The count drops with each reply, leaving the destructor
                                        // only the indicators still up.
                                        if (_progressShown > 0) {
                                            --_progressShown;
                                            GXActivity::hide(true);
                                        }
                                        // Whatever went wrong, the server's words are not shown.
                                        if (failure)
                                            GXTipView::tipNetworkFail();
                                        else
                                            _arrAcademy.append(list);
                                        if (_table) _table->reloadData();
                                    });
}

pf::TableViewCell* GXAcademyController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    auto* cell = qobject_cast<CellForUserCenterSchool*>(
        tableView->dequeueReusableCell(QString::fromLatin1(CellForUserCenterSchool::kReuseIdentifier)));
    if (!cell) cell = new CellForUserCenterSchool();
    const GXAcademy& academy = _arrAcademy[indexPath.row];
    cell->lblTitle()->setText(academy.name.toString());
    const QString code = academy.code.isNull() ? QString() : academy.code.toString();
    // An empty preset marks no row; without that test a department with a null code would match
    // it, as both compare as empty strings.
    const bool current = !_initAcademyid.isEmpty() && code == _initAcademyid;
    cell->setSelected(current, false);
    if (current) _lastSelected = indexPath;
    return cell;
}

void GXAcademyController::didSelectRow(pf::TableView*, const pf::IndexPath& indexPath) {
    _lastSelected = indexPath;
    // The choice must be stored before the callbacks run, because _chosenBlock takes no arguments
    // and its receiver reads chosenCode and chosenName.
    _chosen = _arrAcademy[indexPath.row];
    if (academyBlock) academyBlock(_chosen);
    if (_chosenBlock) _chosenBlock();
    back();
}

#include "moc_GXAcademyController.cpp"
