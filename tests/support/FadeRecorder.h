#pragma once

#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/View.h"

#include <QList>
#include <QPointer>

namespace testing_support {

// An animation driver that notes, for every animation, the watched view's alpha when it starts
// and the alpha it ends on, with the duration; it then plays like the standard model (final values
// at once, the completion when the duration has passed on pf::Clock). Installed for its lifetime.
class FadeRecorder final : public pf::Animation::Driver {
public:
    struct Fade {
        double from;
        double to;
        double seconds;
    };

    FadeRecorder() { pf::Animation::setDriver(this); }
    ~FadeRecorder() override { pf::Animation::setDriver(nullptr); }
    FadeRecorder(const FadeRecorder&) = delete;
    FadeRecorder& operator=(const FadeRecorder&) = delete;

    void watch(pf::View* view) { _view = view; }
    // The animations that changed the watched view's alpha.
    const QList<Fade>& fades() const { return _fades; }

    pf::Clock::TimerId play(pf::Animation::Request request) override {
        const double from = _view ? _view->alpha() : -1;
        if (request.animations) request.animations();
        if (_view && _view->alpha() != from) _fades.append({from, _view->alpha(), request.duration});
        auto done = std::move(request.completion);
        const auto ms = qint64((request.delay + request.duration) * 1000 + 0.5);
        return pf::Clock::shared().schedule(ms, [done] {
            if (done) done(true);
        });
    }

private:
    QPointer<pf::View> _view;
    QList<Fade> _fades;
};

}  // namespace testing_support
