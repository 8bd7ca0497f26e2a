/*
 * Gives each load of a table a sequence number and lets only the answer to the current one
 * through. load() replaces a running load, while refresh() leaves it alone and starts nothing;
 * both begin in start(), which hands the number to startLoader(). The result comes back to
 * answered(), which ends the progress and the pull-down, applies the data and rebuilds the rows.
 */
#include "kit/GXRefreshTable.h"

#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/Clock.h"

GXRefreshTableBase::GXRefreshTableBase(const QRectF& frame, pf::TableView::Style style)
    : GXSectionedTable(frame, style, WithPullList{}) {
    _labBlank = GXController::blankLabelWithFrame(QRectF(QPointF(), frame.size()), QString());
    _labBlank->setHidden(true);
    addSubview(_labBlank);
}

GXRefreshTableBase::~GXRefreshTableBase() {
    // The answer of a running load reaches nobody now: its progress goes with the table.
    while (_progressShown > 0) hideProgress();
}

void GXRefreshTableBase::setBlankText(const QString& text) {
    _blankText = text;
    _labBlank->setText(text);
}

void GXRefreshTableBase::layoutSubviews() {
    GXSectionedTable::layoutSubviews();
    _labBlank->setFrame(bounds());
}

void GXRefreshTableBase::load() {
    if (_canLoad && !_canLoad()) return;
    if (_running) {
        // Makes the old answer stale: if load 4 is running, the new one becomes 5 and answer 4 is
        // dropped. Its progress must be hidden here, as answered() will not get that far.
        _running = 0;
        if (_showsProgress) hideProgress();
    }
    start();
}

bool GXRefreshTableBase::refresh() {
    if (_running) return false;
    if (_canLoad && !_canLoad()) return false;
    return start();
}

bool GXRefreshTableBase::start() {
    // Set before the loader starts, so an answer given inside startLoader() is recognised.
    _running = ++_nextSeq;
    if (_showsProgress) showProgress();
    QPointer<GXRefreshTableBase> self(this);
    startLoader(_running);
    return self != nullptr;
}

void GXRefreshTableBase::pulledDown() {
    if (_pullDownDelay <= 0) return pullDown();
    pf::Clock::shared().schedule(
        qRound64(_pullDownDelay * 1000), [this] { pullDown(); }, this);
}

void GXRefreshTableBase::pullDown() {
    // While a load runs, its answer ends this pull-down too; a pull-down that loads nothing ends
    // at once.
    QPointer<GXRefreshTableBase> self(this);
    const bool started = refresh();
    if (self && !started && !_running) endPullDown();
}

void GXRefreshTableBase::endPullDown() {
    if (tableView()->isLoadingLatest()) tableView()->finishPullingDown();
}

void GXRefreshTableBase::answered(quint64 seq, const ServiceFailure& failure,
                                  const std::function<void()>& apply) {
    if (seq == 0 || seq != _running) return;  // overtaken, or answered twice
    // Cleared before the callbacks run, so _onLoaded can start the next load.
    _running = 0;
    if (_showsProgress) hideProgress();
    endPullDown();
    if (failure.isTransport()) {
        if (!_silentOnFailure) GXTipView::tipNetworkFail();
    } else {
        _answered = true;
        // A refusal keeps the rows and says nothing.
        if (!failure) apply();
    }
    QPointer<GXRefreshTableBase> self(this);
    reloadRows();
    if (self && _onLoaded) _onLoaded(failure);
}

void GXRefreshTableBase::reloadRows() {
    rowsChanged();
    // The blank text needs an answer first: a transport failure on the first load leaves it hidden
    // even with no rows.
    _labBlank->setHidden(!_answered || rowCount() > 0);
    _labBlank->setText(_blankText);
    reload();
}

void GXRefreshTableBase::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXRefreshTableBase::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

#include "moc_GXRefreshTable.cpp"
