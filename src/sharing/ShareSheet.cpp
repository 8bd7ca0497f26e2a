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
    int serial = 0;
};

SheetState& sheetState() {
    static SheetState state;
    return state;
}

// The asker hears once; false when it was answered already.
bool answer(const ShareSheet::Result& result) {
    SheetState& state = sheetState();
    if (state.answered || state.presented.isEmpty()) return false;
    state.answered = true;
    const ShareSheet::Done done = std::move(state.done);
    state.done = {};
    if (state.asker && done) done(result);
    return true;
}

ShareSheet::Result resultOf(const ShareObj& share) {
    ShareSheet::Result result;
    result.shared = !share.responseErr || *share.responseErr == 0;
    result.code = share.responseErr.value_or(-1);
    result.message = share.responseMsg;
    return result;
}

}  // namespace

void ShareSheet::presentInController(pf::ViewController* controller, const ShareObj& object, Done done) {
    SheetState& state = sheetState();
    state.presented.append(object);
    state.asker = controller;
    state.done = std::move(done);
    state.answered = false;
    const int serial = ++state.serial;
    qCInfo(lcShareSheet) << "share offered, type" << object.type;
    ShareManager::presentInController(controller, object, [serial](const ShareObj& share) {
        // A later presentation has its own asker.
        if (sheetState().serial == serial) answer(resultOf(share));
    });
}

QList<ShareObj> ShareSheet::presented() { return sheetState().presented; }

void ShareSheet::deliverResult(const Result& result) {
    SheetState& state = sheetState();
    if (state.answered || state.presented.isEmpty()) return;
    ShareObj share = state.presented.last();
    if (!result.shared) share.responseErr = result.code;
    answer(result);
    if (ShareManagerDelegate* delegate = ShareManager::instance().delegate())
        delegate->shareManagerShareResp(share);
}

void ShareSheet::resetForTesting() { sheetState() = SheetState(); }
