/*
 * Carries out the operate button of a circle row and keeps the listed rows in step with joins made
 * elsewhere. A click is turned into a decision, which leads to a request, a toast or the
 * application screen; an accepted request changes the row and then posts the participation notice.
 * The constructor listens for that same notice, and applyNotice writes it into the list that _rows
 * returns. _running counts the progress indicators shown by this object, so that each one is
 * hidden once.
 */
#include "circles/CircleListJoin.h"

#include "circlemodels/GXCircleJoinExchange.h"
#include "circlemodels/GXCircleJoinRoad.h"
#include "circlemodels/GXCircleValues.h"
#include "circles/GXCircleApplyJoinViewController.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "services/ServiceFailure.h"

namespace Exchange = GXCircleJoinExchange;

CircleListJoin::CircleListJoin(pf::ViewController* screen, std::function<const GXCircleList&()> rows)
    : QObject(screen), _screen(screen), _rows(std::move(rows)) {
    pf::NotificationCenter::defaultCenter().addObserver(
        this, GXCircleJoinRoad::kParticipationNotice, [this](const pf::Notification& notice) {
            // rowsChanged runs only when a listed row matched, so notices about other circles
            // cause no reload.
            if (_rows && applyNotice(_rows(), notice.userInfo) && rowsChanged) rowsChanged();
        });
}

// Requests still under way have each shown the progress indicator, so it is hidden once for each
// of them; otherwise it could outlive the screen.
CircleListJoin::~CircleListJoin() {
    while (_running > 0) hideProgress();
}

void CircleListJoin::hideProgress() {
    // Keeps the count from going below zero and hides nothing that this object did not show.
    if (_running <= 0) return;
    --_running;
    GXActivity::hide(true);
}

bool CircleListJoin::applyNotice(const GXCircleList& rows, const QVariantMap& userInfo) {
    const QVariant id = userInfo.value(QStringLiteral("circleid"));
    if (!id.isValid() || id.isNull()) return false;
    for (const GXCirclePtr& circle : rows) {
        if (circle && circle->mdlId == id.toString()) {
            // countRelationFrom needs the old relation to work out the change in the member count,
            // so it is saved before the new one is written.
            const int before = circle->relation;
            circle->relation = GXCircleValues::intValue(userInfo.value(QStringLiteral("relation")));
            circle->countRelationFrom(before);
            return true;
        }
    }
    return false;
}

void CircleListJoin::didOperateButtonClicked(const GXCirclePtr& circle) {
    if (!circle) return;
    // The row's relation and range choose the step; the name is passed for the text of a toast.
    const Exchange::Decision decision =
        Exchange::decide(circle->relation, circle->rangeValue(), circle->mdlName, false);
    switch (decision.step) {
        case Exchange::Step::Quit:
            return joinOrQuitCircle(circle, Exchange::kExit);
        case Exchange::Step::Join:
            return joinOrQuitCircle(circle, Exchange::kJoin);
        case Exchange::Step::Toast:
            GXTipView::showWithTitle(decision.text);
            return;
        case Exchange::Step::Apply: {
            pf::NavigationController* nav = _screen ? _screen->navigationController() : nullptr;
            // Checked before the controller is created, so none is left without an owner when
            // there is nowhere to push it.
            if (!nav) return;
            auto* apply = new GXCircleApplyJoinViewController();
            apply->setCircleId(circle->mdlId);
            QPointer<CircleListJoin> self(this);
            // The block shares ownership of the circle, so the row's data is updated even if this
            // object is gone by then; only afterApply depends on self.
            apply->setSuccessBlock([self, circle] {
                Exchange::applyToRow(*circle, Exchange::kJoin);
                if (self && self->afterApply) self->afterApply();
            });
            nav->pushViewController(apply, true);
            return;
        }
        default:
            return;
    }
}

void CircleListJoin::joinOrQuitCircle(const GXCirclePtr& circle, const QString& action) {
    if (!circle) return;
    // Every path of the reply below ends in hideProgress, which takes this count back.
    ++_running;
    GXActivity::show(true);
    CircleTabService::joinOrQuit(
        this, circle->mdlId, action, std::nullopt,
        [this, circle, action](CircleTabService::JoinReply reply, const ServiceFailure& failure) {
            // Only a transport failure arrives here, since joinOrQuit passes a refusal on as a
            // reply. The row stays as it was and afterReply does not run.
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                hideProgress();
                return;
            }
            GXTipView::showWithTitle(Exchange::replyText(action, reply.accepted, reply.msg, reply.data));
            if (reply.accepted) {
                // The row is changed first because the notice carries the relation it has
                // afterwards.
                Exchange::applyToRow(*circle, action);
                // Every open list of this circle follows, this one too.
                GXCircleJoinRoad::postParticipation(circle->mdlId, circle->relation);
            }
            // Runs for a refused request too, unlike the notice.
            if (afterReply) afterReply();
            hideProgress();
        });
}

#include "moc_CircleListJoin.cpp"
