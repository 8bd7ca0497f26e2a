#include "platform/Animation.h"

#include "platform/View.h"

#include <QPointer>
#include <QtGlobal>

namespace pf {

namespace {

int g_running = 0;

qint64 toMs(double seconds) { return qMax<qint64>(0, qRound64(seconds * 1000.0)); }

// Applies the final values at once and reports completion after the delay and every run.
class ImmediateDriver final : public Animation::Driver {
public:
    Clock::TimerId play(Animation::Request request) override {
        auto& clock = Clock::shared();
        ++g_running;
        const qint64 delay = toMs(request.delay);
        const qint64 duration = toMs(Animation::totalDuration(request));
        auto finish = [completion = std::move(request.completion)] {
            --g_running;
            if (completion) completion(true);
        };
        if (delay <= 0) {
            if (request.animations) request.animations();
            return clock.schedule(duration, std::move(finish));
        }
        // With a delay the values change when the animation starts, not when it is asked for.
        return clock.schedule(delay, [animations = std::move(request.animations), finish = std::move(finish),
                                      duration]() mutable {
            if (animations) animations();
            Clock::shared().schedule(duration, std::move(finish));
        });
    }
};

ImmediateDriver& standardDriver() {
    static ImmediateDriver d;
    return d;
}

Animation::Driver* g_driver = nullptr;

}  // namespace

Clock::TimerId Animation::animate(double duration, Block animations, Completion completion) {
    return animate(duration, 0, None, std::move(animations), std::move(completion));
}

Clock::TimerId Animation::animate(double duration, double delay, Options options, Block animations,
                                  Completion completion) {
    Request r;
    r.duration = duration;
    r.delay = delay;
    r.options = options;
    r.animations = std::move(animations);
    r.completion = std::move(completion);
    return play(std::move(r));
}

Clock::TimerId Animation::animateRepeating(double duration, double delay, Options options, double repeatCount,
                                           Block animations, Completion completion) {
    Request r;
    r.duration = duration;
    r.delay = delay;
    r.options = options | Repeat;
    r.repeatCount = repeatCount;
    r.animations = std::move(animations);
    r.completion = std::move(completion);
    return play(std::move(r));
}

double Animation::totalDuration(const Request& request) {
    const double runs = request.options.testFlag(Repeat) ? qMax(1.0, request.repeatCount) : 1.0;
    const double legs = request.options.testFlag(Autoreverse) ? 2.0 : 1.0;
    return request.duration * runs * legs;
}

Clock::TimerId Animation::transition(View* view, Transition type, double duration, Block changes,
                                     Completion completion) {
    Request r;
    r.duration = duration;
    r.transition = type;
    r.view = view;
    r.animations = std::move(changes);
    r.completion = std::move(completion);
    return play(std::move(r));
}

Animation::KeyframeState Animation::keyframeState(const Keyframes& frames, double t) {
    t = qBound(0.0, t, 1.0);
    const double u = 1.0 - t;
    KeyframeState state;
    state.center = u * u * frames.start + 2 * u * t * frames.control + t * t * frames.end;
    const int n = int(frames.scales.size());
    if (n == 1) state.scale = frames.scales.first();
    if (n > 1) {
        // n values split the time into n - 1 equal legs, each a straight line between two values.
        const double position = t * (n - 1);
        const int leg = qMin(int(position), n - 2);
        const double within = position - leg;
        state.scale = frames.scales[leg] + (frames.scales[leg + 1] - frames.scales[leg]) * within;
    }
    state.alpha = frames.fromAlpha + (frames.toAlpha - frames.fromAlpha) * t;
    return state;
}

Clock::TimerId Animation::animateKeyframes(View* view, double duration, Keyframes frames,
                                           Completion completion) {
    QPointer<View> target(view);
    const QSizeF size = view ? view->frame().size() : QSizeF();
    auto apply = [target, size, frames](double progress) {
        if (!target) return;
        const KeyframeState state = keyframeState(frames, progress);
        const QSizeF scaled = size * state.scale;
        target->setFrame(QRectF(state.center - QPointF(scaled.width() / 2, scaled.height() / 2), scaled));
        target->setAlpha(state.alpha);
    };
    Request r;
    r.duration = duration;
    r.options = CurveLinear;
    r.frame = apply;
    r.animations = [apply] { apply(1.0); };
    r.completion = std::move(completion);
    return play(std::move(r));
}

void Animation::setDriver(Driver* driver) { g_driver = driver; }

Animation::Driver* Animation::driver() { return g_driver ? g_driver : &standardDriver(); }

int Animation::runningCount() { return g_running; }

Clock::TimerId Animation::play(Request request) { return driver()->play(std::move(request)); }

}  // namespace pf
