/*
 * Turns animation requests into work on pf::Clock: the public starters fill a Request and play()
 * hands it to the current driver. The standard driver runs a plain request's block and schedules
 * its completion, while a repeating or reversing block becomes an OverTime run that moves the
 * views frame by frame. Such a run learns what to move by executing the block while g_capture
 * points at its track list, which views fill through viewWillChange(). stop() finds these runs
 * again by the id their caller received.
 */
#include "platform/Animation.h"

#include "platform/View.h"

#include <QPointer>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace pf {

namespace {

// Raised when the standard driver accepts a request, so a delay counts as running, and lowered
// just before the completion is called, so a completion no longer sees its own animation in the
// count.
int g_running = 0;

// Negative times become 0: 0.35 gives 350 ms, -1 gives 0.
qint64 toMs(double seconds) { return qMax<qint64>(0, qRound64(seconds * 1000.0)); }

// What an animations block changed on one view: the values before it and the block's own.
struct Track {
    // Turns null when the view is destroyed, so later frames can skip it.
    QPointer<View> view;
    QRectF fromFrame, toFrame;
    double fromAlpha = 1, toAlpha = 1;
};

// The tracks of the block being run, while an animation that plays over time runs one.
std::vector<Track>* g_capture = nullptr;

// The previous list is put back after the block, so an animation started inside another one's
// block collects its own changes without ending the outer capture. The end values are read once
// the whole block has run, and tracks whose view died or whose values ended where they began are
// dropped.
std::vector<Track> capture(const Animation::Block& block) {
    std::vector<Track> tracks;
    std::vector<Track>* const outer = std::exchange(g_capture, &tracks);
    if (block) block();
    g_capture = outer;
    for (Track& t : tracks) {
        if (!t.view) continue;
        t.toFrame = t.view->frame();
        t.toAlpha = t.view->alpha();
    }
    std::erase_if(tracks, [](const Track& t) {
        return !t.view || (t.fromFrame == t.toFrame && t.fromAlpha == t.toAlpha);
    });
    return tracks;
}

void show(const std::vector<Track>& tracks, double p) {
    const auto mix = [p](double from, double to) { return from + (to - from) * p; };
    for (const Track& t : tracks) {
        if (!t.view) continue;
        // Writes just the properties the block changed: a run that fades a view leaves its frame
        // free for other code to move meanwhile.
        if (t.fromFrame != t.toFrame) {
            t.view->setFrame(QRectF(mix(t.fromFrame.x(), t.toFrame.x()), mix(t.fromFrame.y(), t.toFrame.y()),
                                    mix(t.fromFrame.width(), t.toFrame.width()),
                                    mix(t.fromFrame.height(), t.toFrame.height())));
        }
        if (t.fromAlpha != t.toAlpha) t.view->setAlpha(mix(t.fromAlpha, t.toAlpha));
    }
}

struct OverTime;

// The animations playing over time that have not finished, by the id their start returned.
std::map<Clock::TimerId, std::weak_ptr<OverTime>>& overTimeRuns() {
    // The pointers are weak because the closures given to the clock keep a run alive; the map
    // serves for lookup.
    static std::map<Clock::TimerId, std::weak_ptr<OverTime>> runs;
    return runs;
}

// A repeating or reversing animation, played frame by frame.
struct OverTime {
    Animation::Request request;
    std::vector<Track> tracks;
    qint64 begin = 0;
    Clock::TimerId timer = 0;
    Clock::TimerId delayTimer = 0;
    Clock::TimerId id = 0;  // the id its start returned
    bool finished = false;

    void start() {
        // The delay entry has fired by now, so finish() must not cancel it.
        delayTimer = 0;
        tracks = capture(request.animations);
        const double total = Animation::totalDuration(request);
        if (tracks.empty() && !request.frame) {
            // Nothing moves: the completion comes when the runs would have ended.
            const std::shared_ptr<OverTime> self = selfRef.lock();
            // An endless run with nothing to move has no end to wait for, so it completes at once.
            if (!std::isfinite(total)) return finish(true);
            timer = Clock::shared().schedule(toMs(total), [self] { self->finish(true); });
            return;
        }
        begin = Clock::shared().now();
        // The block has just set the end values; this puts the views back at the start instead of
        // leaving them there until the first tick.
        showAt(0);
        const std::shared_ptr<OverTime> self = selfRef.lock();
        timer = Clock::shared().repeat(Animation::kFrameMs, [self] { self->tick(); });
    }

    void tick() {
        const bool alive = request.frame || std::any_of(tracks.begin(), tracks.end(),
                                                        [](const Track& t) { return !t.view.isNull(); });
        if (!alive) return finish(false);
        const double elapsed = (Clock::shared().now() - begin) / 1000.0;
        // The end needs its own case because progressAt() wraps there: two runs of 0.5 s at 1.0 s
        // give leg 2 with nothing within it, which is progress 0. An endless run has an infinite
        // total and does not pass this test.
        if (elapsed >= Animation::totalDuration(request)) {
            // The views keep the block's values.
            if (request.frame)
                request.frame(1.0);
            else
                show(tracks, 1.0);
            return finish(true);
        }
        showAt(elapsed);
    }

    void showAt(double seconds) {
        const double p = Animation::progressAt(request, seconds);
        if (request.frame)
            request.frame(p);
        else
            show(tracks, p);
    }

    // Ends a run once, whichever of the last tick, a vanished view or stop() comes first. The
    // timers, the map entry, the count and the block's captures are released before the completion
    // is called, so a completion may start another animation and finds this one gone.
    void finish(bool completed) {
        if (finished) return;
        finished = true;
        if (timer) Clock::shared().cancel(timer);
        if (delayTimer) Clock::shared().cancel(delayTimer);
        timer = delayTimer = 0;
        if (id) overTimeRuns().erase(id);
        --g_running;
        tracks.clear();
        auto completion = std::move(request.completion);
        request = {};
        if (completion) completion(completed);
    }

    std::weak_ptr<OverTime> selfRef;
};

// A zero duration leaves no frames to show, and a transition is not played from tracks, so both
// take the immediate path whatever their options say.
bool playsOverTime(const Animation::Request& r) {
    return r.transition == Animation::Transition::None && r.duration > 0 &&
           (r.options & (Animation::Repeat | Animation::Autoreverse));
}

Clock::TimerId playOverTime(Animation::Request request) {
    ++g_running;
    auto run = std::make_shared<OverTime>();
    run->selfRef = run;
    run->request = std::move(request);
    const qint64 delay = toMs(run->request.delay);
    if (delay > 0) {
        run->delayTimer = Clock::shared().schedule(delay, [run] { run->start(); });
        // The caller keeps the delay entry's id even after start() has created the frame timer,
        // which is why stop() goes through the map and not straight to the clock.
        run->id = run->delayTimer;
    } else {
        run->start();
        // start() can finish the run synchronously, while id is still 0; registering it afterwards
        // would leave a finished run in the map.
        if (run->finished) return 0;
        run->id = run->timer;
    }
    overTimeRuns()[run->id] = run;
    return run->id;
}

// Applies the final values at once and reports completion after the delay and every run.
class ImmediateDriver final : public Animation::Driver {
public:
    Clock::TimerId play(Animation::Request request) override {
        if (playsOverTime(request)) return playOverTime(std::move(request));
        auto& clock = Clock::shared();
        ++g_running;
        const qint64 delay = toMs(request.delay);
        const qint64 duration = toMs(Animation::totalDuration(request));
        // With a delay of 0.1 s and a duration of 0.3 s the block runs at 100 ms and this at 400
        // ms. Even a zero duration hands it to the clock.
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
    if (request.duration <= 0) return 0;
    // A count below 1 still plays one run. Three runs of 0.5 s with Autoreverse take 0.5 * 3 * 2 =
    // 3 s.
    const double runs = request.options.testFlag(Repeat) ? qMax(1.0, request.repeatCount) : 1.0;
    const double legs = request.options.testFlag(Autoreverse) ? 2.0 : 1.0;
    return request.duration * runs * legs;
}

double Animation::progressAt(const Request& request, double seconds) {
    if (request.duration <= 0) return 1.0;
    const double legs = qMax(0.0, seconds) / request.duration;
    const double leg = std::floor(legs);
    const double within = legs - leg;
    // Odd legs run backwards, and the curve is applied to the mirrored time, so the way back
    // retraces the same values. With a duration of 0.5 s, 0.625 s is leg 1 and 0.25 within it, so
    // t is 0.75; CurveEaseIn then gives 0.5625.
    const bool back = request.options.testFlag(Autoreverse) && std::fmod(leg, 2.0) == 1.0;
    const double t = back ? 1.0 - within : within;
    if (request.options.testFlag(CurveLinear)) return t;
    if (request.options.testFlag(CurveEaseIn)) return t * t;
    if (request.options.testFlag(CurveEaseOut)) return 1.0 - (1.0 - t) * (1.0 - t);
    // CurveEaseInOut is 0 and cannot be tested as a flag, so it is what remains when no other
    // curve is set.
    return t * t * (3.0 - 2.0 * t);
}

void Animation::stop(Clock::TimerId animation) {
    const auto found = overTimeRuns().find(animation);
    if (found == overTimeRuns().end()) return;
    // finish() erases the map entry itself, so found must not be used after it.
    if (const std::shared_ptr<OverTime> run = found->second.lock()) {
        run->finish(false);
    } else {
        overTimeRuns().erase(found);
    }
}

void Animation::viewWillChange(View* view) {
    if (!g_capture || !view) return;
    // The first report of a view wins: a block that sets the frame twice must still start from the
    // frame before the block, not from the one in between.
    for (const Track& t : *g_capture)
        if (t.view == view) return;
    Track t;
    t.view = view;
    t.fromFrame = view->frame();
    t.fromAlpha = view->alpha();
    g_capture->push_back(std::move(t));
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
    // A start of (0, 0), a control of (50, 100) and an end of (100, 0) give (50, 50) at t = 0.5:
    // the curve bends towards control without reaching it.
    state.center = u * u * frames.start + 2 * u * t * frames.control + t * t * frames.end;
    const int n = int(frames.scales.size());
    if (n == 1) state.scale = frames.scales.first();
    if (n > 1) {
        // n values split the time into n - 1 equal legs, each a straight line between two values.
        const double position = t * (n - 1);
        // At t = 1 position equals n - 1, and the cap keeps leg + 1 inside the list. For the
        // scales 1, 1.5, 0.5 at t = 0.75, position is 1.5, leg 1 and within 0.5, which gives 1.0.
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
    // Taken once at the call, so scales apply to the original size and do not compound from frame
    // to frame.
    const QSizeF size = view ? view->frame().size() : QSizeF();
    auto apply = [target, size, frames](double progress) {
        if (!target) return;
        const KeyframeState state = keyframeState(frames, progress);
        const QSizeF scaled = size * state.scale;
        // Scaling keeps the centre in place: 100 x 50 at scale 0.5 around (100, 100) gives a 50 x
        // 25 frame at (75, 87.5).
        target->setFrame(QRectF(state.center - QPointF(scaled.width() / 2, scaled.height() / 2), scaled));
        target->setAlpha(state.alpha);
    };
    Request r;
    r.duration = duration;
    // Key frames carry their own timing, so progress must reach them without a further curve.
    r.options = CurveLinear;
    r.frame = apply;
    r.animations = [apply] { apply(1.0); };
    r.completion = std::move(completion);
    return play(std::move(r));
}

// Affects later requests; runs already started by the standard driver keep their own clock
// entries.
void Animation::setDriver(Driver* driver) { g_driver = driver; }

Animation::Driver* Animation::driver() { return g_driver ? g_driver : &standardDriver(); }

int Animation::runningCount() { return g_running; }

Clock::TimerId Animation::play(Request request) { return driver()->play(std::move(request)); }

}  // namespace pf
