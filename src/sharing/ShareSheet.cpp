#include "sharing/ShareSheet.h"

#include "platform/ViewController.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareManagerDelegate.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {

Q_LOGGING_CATEGORY(lcShareSheet, "campus.sharing")

struct SheetState {
    QList<ShareObj> presented;
    QPointer<pf::ViewController> asker;
    ShareSheet::Done done;
    bool answered = true;
};

SheetState& sheetState() {
    static SheetState state;
    return state;
}

}  // namespace

void ShareSheet::presentInController(pf::ViewController* controller, const ShareObj& object, Done done) {
    SheetState& state = sheetState();
    state.presented.append(object);
    state.asker = controller;
    state.done = std::move(done);
    state.answered = false;
    qCInfo(lcShareSheet) << "share offered, type" << object.type;
}

QList<ShareObj> ShareSheet::presented() { return sheetState().presented; }

void ShareSheet::deliverResult(const Result& result) {
    SheetState& state = sheetState();
    if (state.answered || state.presented.isEmpty()) return;
    state.answered = true;
    ShareObj answer = state.presented.last();
    if (!result.shared) answer.responseErr = result.code;
    const Done done = std::move(state.done);
    state.done = {};
    if (state.asker && done) done(result);
    if (ShareManagerDelegate* delegate = ShareManager::instance().delegate())
        delegate->shareManagerShareResp(answer);
}

void ShareSheet::resetForTesting() { sheetState() = SheetState(); }
