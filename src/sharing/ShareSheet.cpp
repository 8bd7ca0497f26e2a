/*
 * Offers one share at a time and sees that its asker hears at most one result. The state is a
 * single static object: presentInController fills it and passes the share to ShareManager, and the
 * answer comes back through that callback or through deliverResult. Both end in answer(), which
 * empties the pending share, so whichever comes second finds nothing to do.
 */
#include "sharing/ShareSheet.h"

#include "platform/ViewController.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareManagerDelegate.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {

Q_LOGGING_CATEGORY(lcShareSheet, "campus.sharing")

struct SheetState {
    // The share waiting for its answer.
    std::optional<ShareObj> pending;
    // Becomes null when the controller is destroyed; answer() then drops the callback instead of
    // calling it.
    QPointer<pf::ViewController> asker;
    ShareSheet::Done done;
    int serial = 0;
    // Kept only for tests that asked for it.
    bool recording = false;
    QList<ShareObj> recorded;
};

SheetState& sheetState() {
    static SheetState state;
    return state;
}

// The asker hears once; false when it was answered already.
bool answer(const ShareSheet::Result& result) {
    SheetState& state = sheetState();
    if (!state.pending) return false;
    // The state is emptied before the callback runs, so a callback that presents another share
    // does not have its new pending share wiped on return.
    state.pending.reset();
    const ShareSheet::Done done = std::move(state.done);
    state.done = {};
    if (state.asker && done) done(result);
    return true;
}

ShareSheet::Result resultOf(const ShareObj& share) {
    ShareSheet::Result result;
    // No error and error 0 both count as shared; an error of 1 gives shared false with code 1.
    result.shared = !share.responseErr || *share.responseErr == 0;
    result.code = share.responseErr.value_or(-1);
    result.message = share.responseMsg;
    return result;
}

}  // namespace

void ShareSheet::presentInController(pf::ViewController* controller, const ShareObj& object, Done done) {
    SheetState& state = sheetState();
    state.pending = object;
    if (state.recording) state.recorded.append(object);
    state.asker = controller;
    state.done = std::move(done);
    // If share 1 is still open when share 2 is presented, the callback of 1 finds serial 2 and is
    // ignored.
    const int serial = ++state.serial;
    qCInfo(lcShareSheet) << "share offered, type" << object.type;
    ShareManager::presentInController(controller, object, [serial](const ShareObj& share) {
        // A later presentation has its own asker.
        if (sheetState().serial == serial) answer(resultOf(share));
    });
}

std::optional<ShareObj> ShareSheet::pending() { return sheetState().pending; }

QList<ShareObj> ShareSheet::presented() { return sheetState().recorded; }

void ShareSheet::deliverResult(const Result& result) {
    SheetState& state = sheetState();
    if (!state.pending) return;
    // Copied first because answer() clears the pending share, and the delegate still needs it
    // afterwards.
    ShareObj share = *state.pending;
    if (!result.shared) share.responseErr = result.code;
    answer(result);
    if (ShareManagerDelegate* delegate = ShareManager::instance().delegate())
        delegate->shareManagerShareResp(share);
}

void ShareSheet::resetForTesting(bool record) {
    sheetState() = SheetState();
    sheetState().recording = record;
}
