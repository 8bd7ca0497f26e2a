/*
 * Runs the shake-to-vote screen. loadData fetches the open item into _model, from which the
 * table's rows and heights are drawn. A shake starts the animation view, whose end comes back
 * through shakeDidEnded and sends the vote. A successful vote is written into the same _model and
 * the table reloads, so the rows follow the model and are not changed directly. Requests show the
 * progress through a counter, which lets the destructor take back what is still showing.
 */
#include "activities/GXDirectShakeController.h"

#include "activities/ActivitiesMetrics.h"
#include "activities/ActivitiesService.h"
#include "activities/DirectJump.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/SystemSound.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"

GXDirectShakeController::GXDirectShakeController(QObject* parent) : GXController(parent) {}

// A request without its answer has left a show without its hide, and the loop pays these back
// because the indicator is shared beyond this screen. The delegates are cleared since the views
// may outlive this object and would otherwise call into it.
GXDirectShakeController::~GXDirectShakeController() {
    pf::Motion::shared().resignFirstResponder(this);
    while (_progressShown > 0) hideProgress();
    if (_dataTable) {
        _dataTable->setDelegate(nullptr);
        _dataTable->setDataSource(nullptr);
    }
    if (_animationView) _animationView->setDelegate(nullptr);
}

void GXDirectShakeController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// The guard keeps this screen from hiding more often than it has shown, which could take away a
// progress shown by another.
void GXDirectShakeController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// The order of adding is the order of stacking: the animation view comes after the table and so
// covers it. It spans the whole view, not just the content rectangle, and stays hidden until a
// shake.
void GXDirectShakeController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _dataTable = new pf::TableView(QRectF(0, content.y(), 320, content.height()));
    _dataTable->setBackgroundColor(ActivitiesMetrics::kLiveBackground);
    _dataTable->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _dataTable->setAlwaysBounceVertical(true);
    _dataTable->setTableHeaderView(new pf::View(QRectF(0, 0, 320, 3)));
    _dataTable->setDataSource(this);
    _dataTable->setDelegate(this);
    view()->addSubview(_dataTable);
    _animationView = new GXDirectShakeAnimationView(QRectF(0, 0, 320, view()->bounds().height()));
    _animationView->setHidden(true);
    _animationView->setDelegate(this);
    view()->addSubview(_animationView);
    // Over the list, under the status strip and the bar: the closed halves never hide the way back.
    if (vStatusBarBG()) view()->bringSubviewToFront(vStatusBarBG());
    if (navbar()) view()->bringSubviewToFront(navbar());
}

void GXDirectShakeController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("摇一摇"));
    if (navbar()) navbar()->setTitle(QStringLiteral("摇一摇"));
    setStrPageName(QStringLiteral("摇一摇"));
    // Reads _idLive, so the identifier has to be set before the view loads.
    loadData();
    pf::Motion::shared().becomeFirstResponder(this);
}

void GXDirectShakeController::loadData() {
    showProgress();
    ActivitiesService::liveShake(this, _idLive,
                                 [this](GXDirectShakeModel model, const ServiceFailure& failure) {
                                     hideProgress();
                                     // A transport failure gets a tip, while other failures end
                                     // silently. In both cases the model loaded before stays on
                                     // screen.
                                     if (failure.isTransport()) return void(GXTipView::tipNetworkFail());
                                     if (failure) return;
                                     _model = model;
                                     if (_dataTable) _dataTable->reloadData();
                                 });
}

// Nothing is voted here. The vote waits for the animation's end, and a further shake during a run
// starts the animation again.
void GXDirectShakeController::motionEnded(pf::MotionSubtype subtype) {
    if (subtype != pf::MotionSubtype::Shake || !_animationView) return;
    pf::SystemSound::shared().vibrate();
    _animationView->setHidden(false);
    _animationView->startAnimation();
}

void GXDirectShakeController::shakeDidEnded() {
    if (_animationView) _animationView->setHidden(true);
    showProgress();
    const QString item = _model ? _model->idLiveCell : QString();
    ActivitiesService::liveVote(this, ActivitiesService::VoteFrom::Shake, _idLive, item,
                                [this](ActivitiesService::VoteResult result, const ServiceFailure& failure) {
                                    hideProgress();
                                    // Failures outside the envelope layer get the network tip. An
                                    // envelope failure goes on to the last line and shows its own
                                    // message, where a success shows the message of the result.
                                    if (failure && failure.layer() != ServiceFailure::Layer::Envelope)
                                        return void(GXTipView::tipNetworkFail());
                                    if (!failure && _model) {
                                        // The state 2 makes cellForRow swap the prompt for the
                                        // voted badge on the reload, and the new count reaches the
                                        // badge on the picture.
                                        _model->voteState = 2;
                                        _model->numPull = result.numPull;
                                        if (_dataTable) _dataTable->reloadData();
                                    }
                                    GXTipView::showWithTitle(failure ? failure.message() : result.message);
                                });
}

void GXDirectShakeController::didClickOnActor(const GXUser& user) {
    DirectJump::openUser(navigationController(), user.code());
}

// A reload rather than a repaint: the row's height follows the picture's proportions, so
// heightForRow has to be asked again.
void GXDirectShakeController::voteCellDidLoadImage(QObject*) {
    if (_dataTable) _dataTable->reloadData();
}

// Without a model there are no sections. With one, section 0 holds the item and its performers,
// and section 1 the prompt.
int GXDirectShakeController::numberOfSections(pf::TableView*) { return _model ? 2 : 0; }

int GXDirectShakeController::numberOfRows(pf::TableView*, int section) { return section == 0 ? 2 : 1; }

pf::TableViewCell* GXDirectShakeController::cellForRow(pf::TableView* tableView,
                                                       const pf::IndexPath& indexPath) {
    if (!_model) return GXCell::blankCell();
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto* cell =
            qobject_cast<GXDirectShakeInfoCell*>(tableView->dequeueReusableCell(QStringLiteral("infoCell")));
        // The cast also gives null when there is no cell to reuse, so a new one is made in either
        // case.
        if (!cell) cell = new GXDirectShakeInfoCell();
        cell->setDelegate(this);
        cell->setModel(*_model);
        return cell;
    }
    if (indexPath.section == 0) {
        auto* cell = qobject_cast<GXDirectShakePeopleCell*>(
            tableView->dequeueReusableCell(QStringLiteral("peopleCell")));
        if (!cell) cell = new GXDirectShakePeopleCell();
        cell->setDelegate(this);
        cell->setActorArray(_model->actorList.value_or(QList<GXUser>()));
        return cell;
    }
    auto* cell = qobject_cast<GXDirectShakeImageCell*>(
        tableView->dequeueReusableCell(QStringLiteral("shakeImageCell")));
    if (!cell) cell = new GXDirectShakeImageCell();
    cell->setIsVoted(_model->voteState == 2);
    cell->setPrompt(GXDirectShakeImageCell::promptText(_model->maxNum));
    return cell;
}

double GXDirectShakeController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (!_model) return 0;
    if (indexPath.section == 0 && indexPath.row == 0)
        return GXDirectShakeInfoCell::heightForShakeInfo(*_model);
    if (indexPath.section == 0) {
        // An absent list and an empty one both get a fixed row. Otherwise the 20 added below are
        // the label's 10 points above and 10 beneath.
        if (!_model->actorList || _model->actorList->isEmpty()) return 40;
        return GXDirectShakePeopleCell::heightForActorArray(*_model->actorList) + 20;
    }
    return ActivitiesMetrics::kShakePromptHeight;
}

void GXDirectShakeController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // Both rows of section 0 lead to the item's target; the prompt row is merely deselected.
    if (indexPath.section == 0 && _model)
        DirectJump::open(navigationController(), _model->typeJump, _model->url);
}

#include "moc_GXDirectShakeController.cpp"
