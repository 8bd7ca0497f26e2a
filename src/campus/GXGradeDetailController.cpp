/*
 * Shows all grades in a sectioned list under a head that counts up the credits. Appearing calls
 * downloadData, which shows scores already held or starts the list's load; the list calls back
 * into load(), which asks GradeService and stores the report in _scores. Sections, head and share
 * button are all drawn from _scores by way of showDetail. Two one-shot flags, _loadAll and
 * _retrying, tell load() what kind of load it is serving.
 */
#include "campus/GXGradeDetailController.h"

#include "campus/CampusMetrics.h"
#include "campus/DetailHeadView.h"
#include "campus/GradeListSource.h"
#include "campus/GradeNavigation.h"
#include "campus/GradeScreenLook.h"
#include "campus/GradeService.h"
#include "grades/GradeAccount.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "sharing/ShareSheet.h"

#include <utility>

namespace M = CampusMetrics;

namespace {
// The literal text "<null>" stands for a missing value and is shown as nothing.
QString detailText(const QString& text) { return text == QLatin1String("<null>") ? QString() : text; }

// The order decides which text wins: a refused credential first, then a network failure, then the
// failure's own message. With none of these and an empty message nothing is shown.
void showFailureText(const ServiceFailure& failure) {
    if (GradeService::isInvalidCredential(failure))
        GradeScreenLook::showWithGradeLoginErrorCode(failure.code());
    else if (failure.layer() == ServiceFailure::Layer::Network)
        GXTipView::tipNetworkFail();
    else if (!failure.message().isEmpty())
        GXTipView::showWithTitle(failure.message());
}
}  // namespace

GXGradeDetailController::GXGradeDetailController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("成绩详情"));
}

// Takes back each progress display this screen still has open, such as one from a logout without
// an answer yet, since its callback can no longer do so.
GXGradeDetailController::~GXGradeDetailController() {
    while (_progressShown > 0) hideProgress();
}

void GXGradeDetailController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXGradeDetailController::hideProgress() {
    // The count covers this screen's own displays, so an extra call cannot hide one that was
    // opened elsewhere.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXGradeDetailController::loadView() {
    GXController::loadView();
    GradeScreenLook::applyGradeColour(this);
    const QRectF content = contentRect();
    // The whole list comes in one answer: each school year a section, a pull-down has the service fetch
    // the grades again.
    _list = new GXRefreshTable<int>(content);
    // A row of the list is only a section index. The callbacks read _scores when they are called,
    // so a new report needs new indices but no new callbacks.
    _list->setSectionPerRow([this](const int& group, int) {
        GXSectionedTable::Section section;
        section.rows = [this, group] { return GradeListSource::numberOfRows(_scores, group); };
        section.cell = [this, group](pf::TableView* table, int row) {
            return GradeListSource::cellForRow(_scores, table, pf::IndexPath::forRow(row, group));
        };
        section.height = [](int) { return M::kGradeRowHeight; };
        section.headerHeight = M::kGradeSectionHeight;
        section.header = [this, group](pf::TableView* table) {
            return GradeListSource::viewForHeader(_scores, table, group, _heads);
        };
        return section;
    });
    _list->setLoader([this](GXRefreshTable<int>::Done done) { load(std::move(done)); });
    view()->addSubview(_list);
    _table = _list->tableView();

    _headView = new DetailHeadView(QRectF(0, 0, content.width(), M::kGradeHeadHeight));
    _headView->label1()->setText(QStringLiteral("您目前已获"));
    _headView->label2()->setText(QStringLiteral("个学分"));
    _headView->labName()->setText(QString());
    _table->table()->setTableHeaderView(_headView);

    // The grade logout: built with its action, not placed in the list.
    _viewButtons = new pf::View(QRectF(0, 0, content.width(), M::kDetailFooterHeight));
    _viewButtons->setBackgroundColor(Qt::transparent);
    _btnLogout = new pf::Button(
        QRectF(M::kLogoutButton[0], M::kLogoutButton[1], M::kLogoutButton[2], M::kLogoutButton[3]),
        _viewButtons);
    _btnLogout->setCornerRadius(M::kFooterButtonRadius);
    _btnLogout->setBackgroundColor(GradeScreenLook::themeColor());
    _btnLogout->setTitle(QStringLiteral("退出登录"));
    _btnLogout->setTitleColor(Qt::white);
    _btnLogout->titleLabel()->setFont(pf::Font::systemFont(M::kFooterButtonFont));
    _btnLogout->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { exitButtonClicked(); });
    _viewButtons->setParent(_table);  // owned with the list, never shown
    _viewButtons->setHidden(true);
}

void GXGradeDetailController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("成绩详情"));
    if (navbar()) navbar()->setTitle(QStringLiteral("成绩详情"));
    _btnShare = GradeScreenLook::placeShareButton(this);
    _btnShare->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { shareButtonClicked(); });
    // The list stays hidden until showDetail has something to present. The "0" below is also what
    // showDetail compares the credit with, so a total of 0 starts no count.
    _table->setHidden(true);
    _headView->labName()->setText(QStringLiteral("0"));
}

void GXGradeDetailController::viewDidAppear(bool animated) {
    GXController::viewDidAppear(animated);
    downloadData();
}

void GXGradeDetailController::back(pf::Control*) { GradeNavigation::exitGradeQuery(this); }

void GXGradeDetailController::downloadData() {
    // Runs on each appearance, so returning to the screen with scores in hand only redraws them.
    if (_scores) {
        showDetail();
        return;
    }
    if (_list->isLoading()) return;  // the load from the last appearance still runs
    // Set right before load(), which consumes it; without it the first load would count as a
    // forced refresh.
    _loadAll = true;
    _list->load();
}

void GXGradeDetailController::refreshForce() { _list->refresh(); }

void GXGradeDetailController::load(GXRefreshTable<int>::Done done) {
    // The first load reads the grades the service holds; a pull-down has it fetch them again.
    const bool all = std::exchange(_loadAll, false);
    const bool retried = std::exchange(_retrying, false);
    auto answer = [this, all, retried, done](GradeService::Report scores, const ServiceFailure& failure) {
        if (!failure) {
            // Stored before done() is called, because groups() counts the sections of _scores and
            // the cells are drawn from it.
            _scores = std::move(scores);
            done(groups(), failure);
            showDetail();
            return;
        }
        // The list is done with this load before an expired session's repeat starts the next one.
        done({}, failure);
        // The repeat may come after a new login, when the screen may be gone.
        QPointer<GXGradeDetailController> self(this);
        const bool repeats = GradeScreenLook::retryOnExpiredSession(failure, retried, [self, all] {
            if (!self) return;
            // Set just before the new load so that it arrives there as retried, which tells
            // retryOnExpiredSession that this one is already a repeat. The kind of load is kept
            // too: a first load stays one and a pull-down stays a refresh.
            self->_retrying = true;
            if (all) {
                self->_loadAll = true;
                self->_list->load();
            } else {
                self->_list->refresh();
            }
        });
        // The repeat brings its own answer, so this failure is not shown.
        if (repeats) return;
        // The list says nothing of a refusal: its text is shown here.
        if (!failure.isTransport()) showFailureText(failure);
        // A first load that fails still reveals the list, even without scores. After a pull-down
        // refused for its credential the screen is left as it was.
        if (all || !GradeService::isInvalidCredential(failure)) showDetail();
    };
    if (all)
        GradeService::shareInstance().listAllScores(this, std::move(answer));
    else
        GradeService::shareInstance().refresh(this, std::move(answer));
}

QList<int> GXGradeDetailController::groups() const {
    QList<int> rows;
    for (int i = 0; i < GradeListSource::numberOfSections(_scores); ++i) rows << i;
    return rows;
}

void GXGradeDetailController::showDetail() {
    if (!_table) return;
    _table->setHidden(false);
    if (_btnShare) _btnShare->setHidden(!_scores);
    _headView->labTips()->setText(_scores ? detailText(_scores->comment) : QString());
    _headView->setNeedsLayout();
    // Scores handed over before the screen showed have no rows yet; loaded ones have just been placed.
    if (_list->rowCount() != GradeListSource::numberOfSections(_scores)) _list->setRows(groups());
    const QString total = _scores ? detailText(_scores->totalCredit) : QString();
    const float credit = total.toFloat();
    // Compares with the number on show, so a redraw with 12.5 already displayed does not count
    // again. A missing or unreadable total converts to 0.
    if (credit != _headView->labName()->text().toFloat()) _headView->animateCreditFrom(0, credit);
}

void GXGradeDetailController::exitButtonClicked() {
    // Runs before the request and whatever its answer; if the logout then fails, the screen stays
    // open and shows the message.
    GradeAccount::exitAndClear();
    showProgress();
    GradeService::shareInstance().logout(this, [this](ThriftVoid, const ServiceFailure& failure) {
        // Comes before the failure test, so both outcomes close the progress opened above.
        hideProgress();
        if (failure) {
            GXTipView::showWithTitle(failure.message());
            return;
        }
        GradeNavigation::navigateBackToGradeLogin(this);
    });
}

void GXGradeDetailController::shareButtonClicked() {
    ShareSheet::presentInController(this, GradeScreenLook::objForShareWith(_scores));
}

#include "moc_GXGradeDetailController.cpp"
