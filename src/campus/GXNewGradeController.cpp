/*
 * Shows the latest grades in a sectioned table, with a greeting above it and a button to all
 * grades below. The scores are either set beforehand or fetched by load, and both ways lead to
 * showDetail, which fills the head and rebuilds the table. The table's sections hold callbacks
 * into this controller that read _scores when they are called, so they have to be removed before
 * it goes away. The controller also listens to the share handler from viewDidLoad until its
 * destruction.
 */
#include "campus/GXNewGradeController.h"

#include "campus/CampusMetrics.h"
#include "campus/GradeListSource.h"
#include "campus/GradeNavigation.h"
#include "campus/GradeScreenLook.h"
#include "campus/GradeService.h"
#include "campus/NewGradeHeadView.h"
#include "grades/GradeAccount.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXSectionedTable.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareSheet.h"

namespace M = CampusMetrics;

namespace {
// The comment can arrive as the literal text <null>; it is shown as empty instead.
QString newGradeText(const QString& text) { return text == QLatin1String("<null>") ? QString() : text; }
}  // namespace

GXNewGradeController::GXNewGradeController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("最新成绩"));
}

// Ends everything that could still call back: the share listener and the table sections, whose
// lambdas capture this. Open progress indicators are taken back as well.
GXNewGradeController::~GXNewGradeController() {
    ShareHandler::sharedInstance().removeListener(this);
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setSections({});
}

void GXNewGradeController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// Does nothing at zero, so hides never outnumber this screen's own shows.
void GXNewGradeController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXNewGradeController::loadView() {
    GXController::loadView();
    GradeScreenLook::applyGradeColour(this);
    view()->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kGradeBackground)));
    const QRectF content = contentRect();
    _table = new GXSectionedTable(content);
    view()->addSubview(_table);

    _headView = new NewGradeHeadView(QRectF(0, 0, content.width(), M::kGradeHeadHeight));
    _headView->label1()->setText(QStringLiteral("哇!"));
    _headView->label2()->setText(QStringLiteral("同学"));
    _table->table()->setTableHeaderView(_headView);

    _viewButtons = new pf::View(QRectF(0, 0, content.width(), M::kNewGradeFooterHeight));
    _viewButtons->setBackgroundColor(Qt::transparent);
    _btnDetail = new pf::Button(
        QRectF(M::kFooterButton[0], M::kFooterButton[1], M::kFooterButton[2], M::kFooterButton[3]),
        _viewButtons);
    _btnDetail->setCornerRadius(M::kFooterButtonRadius);
    _btnDetail->setBackgroundColor(GradeScreenLook::themeColor());
    _btnDetail->setTitle(QStringLiteral("成绩详情"));
    _btnDetail->setTitleColor(Qt::white);
    _btnDetail->titleLabel()->setFont(pf::Font::systemFont(M::kFooterButtonFont));
    _btnDetail->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        // Passes no scores along, since this screen holds only the new ones.
        GradeNavigation::navigateToGradeDetailWithScore(this, nullptr);
    });
    _table->table()->setTableFooterView(_viewButtons);
}

void GXNewGradeController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("最新成绩"));
    if (navbar()) navbar()->setTitle(QStringLiteral("最新成绩"));
    _btnShare = GradeScreenLook::placeShareButton(this);
    _btnShare->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { shareButtonClicked(); });
    ShareHandler::sharedInstance().addListener(this);
    // Hidden until showDetail runs, so no empty head or table shows while the first request is on
    // its way.
    _table->setHidden(true);
    // Scores set before the view loads are shown directly and spare the request.
    if (_scores)
        showDetail();
    else
        downloadData();
}

void GXNewGradeController::viewDidAppear(bool animated) {
    GXController::viewDidAppear(animated);
    // Tries again when the screen comes back without scores. The progress test prevents a second
    // request while the one from viewDidLoad is still running.
    if (!_scores && _progressShown == 0) downloadData();
}

void GXNewGradeController::downloadData() { load(false); }

// The answer sorts failures in order: an expired session may repeat the request with retried set,
// invalid credentials get their own message, and the rest show the detail view with whatever
// scores are held, followed by a tip.
void GXNewGradeController::load(bool retried) {
    showProgress();
    GradeService::shareInstance().listNewScores(
        this, [this, retried](GradeService::Report scores, const ServiceFailure& failure) {
            hideProgress();
            if (!failure) {
                _scores = std::move(scores);
                showDetail();
                return;
            }
            if (GradeScreenLook::retryOnExpiredSession(failure, retried, this, [this] { load(true); }))
                return;
            if (GradeService::isInvalidCredential(failure)) {
                GradeScreenLook::showWithGradeLoginErrorCode(failure.code());
                return;
            }
            // Also runs without scores: the table appears with an empty name and comment, and the
            // share button is hidden.
            showDetail();
            // Network trouble has a general tip; other failures show their own message, or nothing
            // when it is empty.
            if (failure.layer() == ServiceFailure::Layer::Network)
                GXTipView::tipNetworkFail();
            else if (!failure.message().isEmpty())
                GXTipView::showWithTitle(failure.message());
        });
}

// Can be called again at any time after loadView; each call sets the head from _scores and
// replaces the sections.
void GXNewGradeController::showDetail() {
    if (!_table) return;
    _table->setHidden(false);
    // Sharing needs scores, so the button follows their presence.
    if (_btnShare) _btnShare->setHidden(!_scores);
    _headView->labName()->setText(_scores ? _scores->studentName() : QString());
    _headView->labTips()->setText(_scores ? newGradeText(_scores->comment) : QString());
    _headView->setNeedsLayout();
    reloadTable();
}

void GXNewGradeController::back(pf::Control*) { GradeNavigation::exitGradeQuery(this); }

void GXNewGradeController::shareButtonClicked() {
    ShareSheet::presentInController(this, GradeScreenLook::objForShareWith(_scores));
}

// The account is cleared before the request goes out, whatever the answer will be. Only a
// successful logout moves back to the login; a failure shows its message and stays here.
void GXNewGradeController::exitButtonClicked() {
    GradeAccount::exitAndClear();
    showProgress();
    GradeService::shareInstance().logout(this, [this](ThriftVoid, const ServiceFailure& failure) {
        hideProgress();
        if (failure) {
            GXTipView::showWithTitle(failure.message());
            return;
        }
        GradeNavigation::navigateBackToGradeLogin(this);
    });
}

void GXNewGradeController::shareManagerAuthorizeResp(const CredentialObj& credential) {
    // Goes on only when an error object is present and its code is 0; a tip then appears if there
    // is a text for that type.
    if (!credential.err || credential.err->code != 0) return;
    if (const QString tip = ShareHandler::cancelledAuthorizationText(credential.type); !tip.isEmpty())
        GXTipView::showWithTitle(tip);
}

int GXNewGradeController::numberOfSections(pf::TableView*) {
    return GradeListSource::numberOfSections(_scores);
}

int GXNewGradeController::numberOfRows(pf::TableView*, int section) {
    return GradeListSource::numberOfRows(_scores, section);
}

pf::TableViewCell* GXNewGradeController::cellForRow(pf::TableView* tableView,
                                                    const pf::IndexPath& indexPath) {
    return GradeListSource::cellForRow(_scores, tableView, indexPath);
}

double GXNewGradeController::heightForRow(pf::TableView*, const pf::IndexPath&) { return M::kGradeRowHeight; }

double GXNewGradeController::heightForHeader(pf::TableView*, int) { return M::kGradeSectionHeight; }

// Builds one section per entry that GradeListSource reports. Row counts, cells, row heights and
// headers are asked for later through the callbacks, while the header height is fixed now. Needs a
// live _table, which showDetail has checked.
void GXNewGradeController::reloadTable() {
    std::vector<GXSectionedTable::Section> sections;
    const int count = numberOfSections(_table->table());
    for (int s = 0; s < count; ++s) {
        GXSectionedTable::Section section;
        // s is captured by value, so each callback keeps its own section: with two sections the
        // first set asks for 0 and the second for 1, even after the loop has ended.
        section.rows = [this, s] { return numberOfRows(_table->table(), s); };
        section.cell = [this, s](pf::TableView* table, int row) {
            return cellForRow(table, pf::IndexPath::forRow(row, s));
        };
        section.height = [this, s](int row) {
            return heightForRow(_table->table(), pf::IndexPath::forRow(row, s));
        };
        section.header = [this, s](pf::TableView* table) { return viewForHeader(table, s); };
        section.headerHeight = heightForHeader(_table->table(), s);
        sections.push_back(std::move(section));
    }
    _table->setSections(std::move(sections));
    _table->reload();
}

// Hands over _heads, which belongs to this controller and so lasts across reloads.
pf::View* GXNewGradeController::viewForHeader(pf::TableView* tableView, int section) {
    return GradeListSource::viewForHeader(_scores, tableView, section, _heads);
}

#include "moc_GXNewGradeController.cpp"
