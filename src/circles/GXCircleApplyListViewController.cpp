/*
 * Lists the pending applications of a circle and lets the user agree to one, ignore one or agree
 * to all. viewDidLoad() requests the list once; after that the rows change only through answers to
 * these operations. A successful answer goes to handled() or admitted(), which take the rows out
 * and update the row count, and both end in finishAnswer(), which redraws the table and posts the
 * change for the rest of the program. The table reads _tableRowsCount and not the list's size, so
 * the two have to be updated together before a reload.
 */
#include "circles/GXCircleApplyListViewController.h"

#include "circlemodels/GXCircleApplicationsDecided.h"
#include "circles/CellForCircleMemberApplyList.h"
#include "circles/CirclesService.h"
#include "kit/GXActivity.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"

namespace {
constexpr double kApplyAllW = 74, kApplyAllH = 44;
constexpr qint64 kApplyRedrawMs = 300;
const QString kApplyNoCode = QStringLiteral("用户id为空，服务器又出bug了");
}  // namespace

GXCircleApplyListViewController::GXCircleApplyListViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("%1加入申请列表").arg(QStringLiteral("圈子")));
}

// Requests end with their owner and their replies never run, so each progress this page still has
// showing is hidden here, one hide for each show.
GXCircleApplyListViewController::~GXCircleApplyListViewController() {
    while (_progressShown > 0) hideProgress();
    // The table must not ask a half-destroyed page for rows.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

// Counted and not a flag, because the list request and several operations can overlap; each reply
// takes back only its own show.
void GXCircleApplyListViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXCircleApplyListViewController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXCircleApplyListViewController::loadView() {
    GXController::loadView();
    _table = new pf::TableView(contentRect());
    _table->setDataSource(this);
    _table->setDelegate(this);
    _table->setBackgroundColor(Qt::transparent);
    view()->addSubview(_table);
}

void GXCircleApplyListViewController::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("申请处理"));
    _agreeAll = new pf::Button(QRectF(0, 0, kApplyAllW, kApplyAllH));
    _agreeAll->setTitle(QStringLiteral("全部同意"));
    _agreeAll->titleLabel()->setFont(pf::Font::systemFont(14));
    // Hidden until the list has come and reloadTableview() finds at least two applications.
    _agreeAll->setHidden(true);
    QPointer<GXCircleApplyListViewController> self(this);
    _agreeAll->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->didAgreeAllButtonTouched();
    });
    if (navbar()) navbar()->setRighView(_agreeAll);
    showProgress();
    CirclesService::applications(
        this, _circleId,
        [this](QList<std::shared_ptr<GXCircleApplyModel>> applications, const ServiceFailure& failure) {
            hideProgress();
            // A failure of the connection gives the tip and leaves the table alone. Any other
            // failure goes on without a tip and reloads with the list as it is, which is empty on
            // this first load.
            if (failure.isTransport()) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            if (!failure) _list.setApplications(std::move(applications));
            reloadTableview();
        });
}

// The row count is taken before reloadData(), because the table asks numberOfRows() for it.
void GXCircleApplyListViewController::reloadTableview() {
    _tableRowsCount = int(_list.applications().size());
    if (_agreeAll) _agreeAll->setHidden(!_list.offersAgreeAll());
    if (_table) _table->reloadData();
}

int GXCircleApplyListViewController::numberOfRows(pf::TableView*, int) { return _tableRowsCount; }

double GXCircleApplyListViewController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    const auto& all = _list.applications();
    // The count the table works with is stored apart from the list, so a row is checked against
    // the list itself before it is used; here a row outside it gets height 0.
    if (indexPath.row < 0 || indexPath.row >= all.size()) return 0;
    return CellForCircleMemberApplyList::heightWithModel(*all.at(indexPath.row));
}

pf::TableViewCell* GXCircleApplyListViewController::cellForRow(pf::TableView* tableView,
                                                               const pf::IndexPath& indexPath) {
    // The cast is unchecked and counts on "applyCell" being used for this cell class alone.
    auto* cell = static_cast<CellForCircleMemberApplyList*>(
        tableView->dequeueReusableCell(QStringLiteral("applyCell")));
    if (!cell) cell = new CellForCircleMemberApplyList();
    const auto& all = _list.applications();
    if (indexPath.row < 0 || indexPath.row >= all.size()) return cell;
    // The buttons act on the row's application at tap time, by the applicant's code.
    QPointer<GXCircleApplyListViewController> self(this);
    QPointer<CellForCircleMemberApplyList> row(cell);
    cell->loadData(
        all.at(indexPath.row),
        [self, row](pf::Control*) {
            if (self && row && row->apply()) self->didAgreeApplyButtonTouched(row->apply()->mdlCodeUser);
        },
        [self, row](pf::Control*) {
            if (self && row && row->apply()) self->didIgnoreApplyButtonTouched(row->apply()->mdlCodeUser);
        });
    return cell;
}

void GXCircleApplyListViewController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const auto& all = _list.applications();
    if (indexPath.row < 0 || indexPath.row >= all.size()) return;
    const QString code = all.at(indexPath.row)->mdlCodeUser;
    // The user's own row opens their user centre, with a back button asked for; any other opens
    // that person's details by code.
    if (code == GXSessionState::userCode())
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{QStringLiteral("shouldShowBack"), true}});
    else
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{QStringLiteral("userCode"), code}});
}

void GXCircleApplyListViewController::didAgreeApplyButtonTouched(const QString& code) {
    // An empty code would ask the service to agree to all applications, so a row without one must
    // stop here.
    if (code.isEmpty()) {
        GXTipView::showWithTitle(kApplyNoCode);
        return;
    }
    showProgress();
    CirclesService::agreeApplications(
        this, _circleId, code, [this, code](CirclesService::Operation result, const ServiceFailure& failure) {
            hideProgress();
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            // The last argument lets a non-empty message from the service replace the success text
            // too, so the user sees its own words on either outcome.
            GXTipView::showWithTitle(CirclesService::operationText(result, QStringLiteral("同意成功"),
                                                                   QStringLiteral("同意失败"), true));
            // On a refusal, or a reply without a body, the row stays and can be tried again.
            if (result.hasBody && result.done) handled(code, true, false);
        });
}

void GXCircleApplyListViewController::didIgnoreApplyButtonTouched(const QString& code) {
    if (code.isEmpty()) {
        GXTipView::showWithTitle(kApplyNoCode);
        return;
    }
    showProgress();
    CirclesService::refuseApplication(
        this, _circleId, code, [this, code](CirclesService::Operation result, const ServiceFailure& failure) {
            hideProgress();
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            GXTipView::showWithTitle(CirclesService::operationText(result, QStringLiteral("忽略成功"),
                                                                   QStringLiteral("忽略失败"), true));
            // Ignoring takes the row out just as agreeing does, but is reported with nobody
            // admitted.
            if (result.hasBody && result.done) handled(code, false, false);
        });
}

// Sends an empty code, which stands for all pending applications, including those this page has
// not loaded.
void GXCircleApplyListViewController::didAgreeAllButtonTouched() {
    showProgress();
    CirclesService::agreeApplications(
        this, _circleId, QString(), [this](CirclesService::Operation result, const ServiceFailure& failure) {
            hideProgress();
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            GXTipView::showWithTitle(CirclesService::operationText(result, QStringLiteral("同意成功"),
                                                                   QStringLiteral("同意失败"), true));
            if (!result.hasBody || !result.done) return;
            // Those it names admitted leave the list; the others stay, told the words of their join.
            // An answer that names no one admitted every applicant.
            if (result.admitted)
                admitted(*result.admitted);
            else
                handled(QString(), true, true);
        });
}

// For an answer that names the admitted. With 5 rows and 3 of their codes named, 2 rows stay, both
// counts are 3 and the last value is false. The counts come from the answer and not from the rows
// removed, so a named applicant who was not listed here is counted too.
void GXCircleApplyListViewController::admitted(const QStringList& codes) {
    for (const QString& code : codes) _list.removeCode(code);
    _tableRowsCount = int(_list.applications().size());
    const int count = int(codes.size());
    finishAnswer(GXCircleApplicationsDecided{_circleId, count, count, _list.applications().isEmpty()});
}

// `code` is used only when `all` is false. Agreeing to all 4 rows reports 4 answered and 4
// admitted; ignoring one reports 1 and 0.
void GXCircleApplyListViewController::handled(const QString& code, bool agreed, bool all) {
    GXCircleApplicationsDecided change{_circleId, 0, 0, all};
    if (all) {
        // Counted before the list is cleared; afterwards it would be 0.
        change.answered = int(_list.applications().size());
        _list.clear();
        _tableRowsCount = 0;
    } else {
        // The applicant's row now, wherever earlier replies moved it.
        if (!_list.removeCode(code)) return;
        _tableRowsCount = int(_list.applications().size());
        change.answered = 1;
    }
    if (agreed) change.admitted = change.answered;
    finishAnswer(change);
}

// Callers have already updated the list and _tableRowsCount, so the first reload shows the new
// rows at once. The second, 300 ms later, goes through reloadTableview() and also settles the
// agree-all button: going from 2 rows to 1, the button disappears only then.
void GXCircleApplyListViewController::finishAnswer(const GXCircleApplicationsDecided& change) {
    if (_table) _table->reloadData();
    pf::Clock::shared().schedule(
        kApplyRedrawMs, [this] { reloadTableview(); }, this);
    // Posted last, when this page's own list and count already reflect the answer.
    GXChangeNotice<GXCircleApplicationsDecided>::post(change);
}

#include "moc_GXCircleApplyListViewController.cpp"
