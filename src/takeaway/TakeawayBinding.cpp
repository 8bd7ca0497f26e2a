#include "takeaway/TakeawayBinding.h"

#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "sharing/ShareHandler.h"

#include <QPointer>

namespace {

// Holds one show of the progress indicator for as long as it lives, so that a binding whose owner
// goes before the answer gives the indicator back with it.
class ProgressHold final : public QObject {
public:
    explicit ProgressHold(QObject* owner) : QObject(owner) { GXActivity::show(true); }
    ~ProgressHold() override { release(); }
    void release() {
        if (!_shown) return;
        _shown = false;
        GXActivity::hide(true);
    }

private:
    bool _shown = true;
};

}  // namespace

QString TakeawayBinding::sourceOf(int credentialType) {
    return ShareHandler::boundPlatformCode(credentialType);
}

void TakeawayBinding::bind(QObject* owner, const std::function<void(TakeawayService::Changed)>& send,
                           std::function<void(const ServiceFailure&)> done) {
    QPointer<ProgressHold> hold(new ProgressHold(owner));
    send([hold, done = std::move(done)](std::monostate, const ServiceFailure& failure) {
        if (hold) {
            hold->release();
            hold->deleteLater();
        }
        if (failure.isTransport()) {
            GXTipView::tipNetworkFail();
            return;
        }
        if (done) done(failure);
    });
}
