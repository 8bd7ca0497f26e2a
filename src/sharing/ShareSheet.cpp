#include "sharing/ShareSheet.h"

#include "platform/ViewController.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {

Q_LOGGING_CATEGORY(lcShareSheet, "campus.sharing")

struct SheetState {
    QList<ShareObj> presented;
    QPointer<pf::ViewController> asker;
    ShareSheet::Done done;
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
    qCInfo(lcShareSheet) << "share offered, type" << object.type;
}

QList<ShareObj> ShareSheet::presented() { return sheetState().presented; }

void ShareSheet::deliverResult(const Result& result) {
    SheetState& state = sheetState();
    if (!state.asker || !state.done) return;
    const Done done = std::move(state.done);
    state.done = {};
    done(result);
}

void ShareSheet::resetForTesting() { sheetState() = SheetState(); }
