#include "campus/GXGradeDetailController.h"

#include "campus/CampusMetrics.h"
#include "campus/DetailHeadView.h"
#include "campus/GradeListSource.h"
#include "campus/GradeManager.h"
#include "campus/GradeNavigation.h"
#include "campus/GradeScreenLook.h"
#include "interfaces/identity/Score.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "sharing/ShareSheet.h"

namespace M = CampusMetrics;

namespace {
QString detailText(const std::optional<std::string>& value) {
    if (!value) return {};
    const QString text = QString::fromStdString(*value);
    return text == QLatin1String("<null>") ? QString() : text;
}

void showFailureText(const ServiceFailure& failure) {
    if (GradeManager::isInvalidCredential(failure))
        GradeManager::showWithGradeLoginErrorCode(failure.code());
    else if (failure.layer() == ServiceFailure::Layer::Network)
        GXTipView::tipNetworkFail();
    else if (!failure.message().isEmpty())
        GXTipView::showWithTitle(failure.message());
}
}  // namespace

GXGradeDetailController::GXGradeDetailController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("成绩详情"));
}

GXGradeDetailController::~GXGradeDetailController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
}

void GXGradeDetailController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXGradeDetailController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXGradeDetailController::loadView() {
    GXController::loadView();
    GradeScreenLook::applyGradeColour(this);
    const QRectF content = contentRect();
    _table = new GXPullRefreshTableView(content);
    _table->setLoadMoreEnabled(false);
    _table->setPullDownEnabled(true);
    view()->addSubview(_table);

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
    _btnLogout->setBackgroundColor(GradeManager::themeColor());
    _btnLogout->setTitle(QStringLiteral("退出登录"));
    _btnLogout->setTitleColor(Qt::white);
    _btnLogout->titleLabel()->setFont(pf::Font::systemFont(M::kFooterButtonFont));
    _btnLogout->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { exitButtonClicked(); });
    _viewButtons->setParent(_table);  // owned with the list, never shown
    _viewButtons->setHidden(true);
    // The rows are asked for only once the header and footer are in place.
    _table->setDelegate(this);
}

void GXGradeDetailController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("成绩详情"));
    if (navbar()) navbar()->setTitle(QStringLiteral("成绩详情"));
    _btnShare = GradeScreenLook::placeShareButton(this);
    _btnShare->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { shareButtonClicked(); });
    _table->setHidden(true);
    _headView->labName()->setText(QStringLiteral("0"));
}

void GXGradeDetailController::viewDidAppear(bool animated) {
    GXController::viewDidAppear(animated);
    downloadData();
}

void GXGradeDetailController::back(pf::Control*) { GradeNavigation::exitGradeQuery(this); }

void GXGradeDetailController::downloadData() {
    if (_scores) {
        showDetail();
        return;
    }
    if (_progressShown > 0) return;  // the load from the last appearance still runs
    load(false);
}

void GXGradeDetailController::load(bool retried) {
    showProgress();
    GradeManager::shareInstance().listAllScores(
        this, [this, retried](GradeManager::Scores scores, const ServiceFailure& failure) {
            hideProgress();
            if (!failure) {
                _scores = std::move(scores);
                showDetail();
                return;
            }
            if (GradeManager::retryOnExpiredSession(failure, retried, [this] { load(true); })) return;
            showFailureText(failure);
            showDetail();
        });
}

void GXGradeDetailController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    refreshForce();
}

void GXGradeDetailController::refreshForce() { refreshForce(false); }

void GXGradeDetailController::refreshForce(bool retried) {
    showProgress();
    GradeManager::shareInstance().refresh(
        this, [this, retried](GradeManager::Scores scores, const ServiceFailure& failure) {
            hideProgress();
            if (!failure) {
                _scores = std::move(scores);
                _table->pullRefreshTableViewDidFinishedLoading();
                showDetail();
                return;
            }
            if (GradeManager::retryOnExpiredSession(failure, retried, [this] { refreshForce(true); })) {
                _table->pullRefreshTableViewDidFinishedLoading();
                return;
            }
            _table->pullRefreshTableViewDidFinishedLoading();
            showFailureText(failure);
            if (!GradeManager::isInvalidCredential(failure)) showDetail();
        });
}

void GXGradeDetailController::showDetail() {
    if (!_table) return;
    _table->setHidden(false);
    if (_btnShare) _btnShare->setHidden(!_scores);
    _headView->labTips()->setText(_scores ? detailText(_scores->comment()) : QString());
    _headView->setNeedsLayout();
    _table->reloadTableViewData();
    const QString total = _scores ? detailText(_scores->totalCredit()) : QString();
    const float credit = total.toFloat();
    if (credit != _headView->labName()->text().toFloat()) _headView->animateCreditFrom(0, credit);
}

void GXGradeDetailController::exitButtonClicked() {
    GradeManager::exitAndClear();
    showProgress();
    GradeManager::shareInstance().logout(this, [this](ThriftVoid, const ServiceFailure& failure) {
        hideProgress();
        if (failure) {
            GXTipView::showWithTitle(failure.message());
            return;
        }
        GradeNavigation::navigateBackToGradeLogin(this);
    });
}

void GXGradeDetailController::shareButtonClicked() {
    ShareSheet::presentInController(this, GradeManager::objForShareWith(_scores));
}

int GXGradeDetailController::numberOfSections(pf::TableView*) {
    return GradeListSource::numberOfSections(_scores);
}

int GXGradeDetailController::numberOfRows(pf::TableView*, int section) {
    return GradeListSource::numberOfRows(_scores, section);
}

pf::TableViewCell* GXGradeDetailController::cellForRow(pf::TableView* tableView,
                                                       const pf::IndexPath& indexPath) {
    return GradeListSource::cellForRow(_scores, tableView, indexPath);
}

double GXGradeDetailController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return M::kGradeRowHeight;
}

double GXGradeDetailController::heightForHeader(pf::TableView*, int) { return M::kGradeSectionHeight; }

pf::View* GXGradeDetailController::viewForHeader(pf::TableView* tableView, int section) {
    return GradeListSource::viewForHeader(_scores, tableView, section, _heads);
}
