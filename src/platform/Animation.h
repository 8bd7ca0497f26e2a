#pragma once

#include "platform/Clock.h"

#include <QFlags>
#include <QList>
#include <QPointF>

#include <functional>

namespace pf {

class View;

// Block animations and view transitions.
//
// The standard model applies the final values at once (the animations block runs when the
// animation starts) and calls the completion with finished = true once the duration has passed on
// pf::Clock. An animation that repeats or reverses is its movement, so the standard model plays it
// over time instead: the frames and alphas the block changes go from their values before the block
// to the block's values in each run (and back, with Autoreverse), a frame every kFrameMs on
// pf::Clock, repeatCount runs (infinity: until its views are gone, then the completion hears
// finished = false); at the end the views keep the block's values. A driver installed with
// setDriver() can interpolate every animation instead; it gets the same request and must call the
// completion exactly once.
class Animation final {
public:
    enum Option {
        None = 0,
        CurveEaseInOut = 0,
        CurveEaseIn = 1 << 0,
        CurveEaseOut = 1 << 1,
        CurveLinear = 1 << 2,
        AllowUserInteraction = 1 << 3,
        BeginFromCurrentState = 1 << 4,
        // Plays the animation repeatCount times (see Request).
        Repeat = 1 << 5,
        // Each run goes back to the start values after reaching the end ones.
        Autoreverse = 1 << 6,
    };
    Q_DECLARE_FLAGS(Options, Option)

    static constexpr qint64 kFrameMs = 16;

    enum class Transition { None, PushFromRight, PushFromLeft, MoveInFromRight, MoveInFromBottom, Fade };

    using Block = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    struct Request {
        double duration = 0;  // seconds
        double delay = 0;     // seconds
        Options options;
        // With Repeat: how many runs (each there and, with Autoreverse, back); 0 plays one run,
        // infinity (HUGE_VAL) runs for as long as the views live.
        double repeatCount = 0;
        Transition transition = Transition::None;
        View* view = nullptr;  // the view a transition plays on; nullptr for block animations
        Block animations;
        Completion completion;
        // Key-frame animations also say where they stand at a progress from 0 to 1, for drivers
        // that draw the frames in between; animations applies the state at 1.
        std::function<void(double progress)> frame;
    };

    // Key frames of one view played together as one group, holding their end state: the centre
    // along a quadratic curve from start to end bent towards control, a uniform scale through
    // values evenly spaced in time (none: the view keeps its size), and the alpha from one value
    // to another.
    struct Keyframes {
        QPointF start;
        QPointF control;
        QPointF end;
        QList<double> scales;
        double fromAlpha = 1.0;
        double toAlpha = 1.0;
    };
    struct KeyframeState {
        QPointF center;
        double scale = 1.0;
        double alpha = 1.0;
    };
    // Where the key frames stand at progress t (clamped to 0..1).
    static KeyframeState keyframeState(const Keyframes& frames, double t);

    // Something that plays animations; the default applies final values at once.
    class Driver {
    public:
        virtual ~Driver() = default;
        // Returns the clock entry that ends the animation (0 when it finished synchronously).
        virtual Clock::TimerId play(Request request) = 0;
    };

    static Clock::TimerId animate(double duration, Block animations, Completion completion = {});
    static Clock::TimerId animate(double duration, double delay, Options options, Block animations,
                                  Completion completion = {});
    // The same, repeated (options gain Repeat): the completion comes after every run has played.
    static Clock::TimerId animateRepeating(double duration, double delay, Options options, double repeatCount,
                                           Block animations, Completion completion = {});
    // Stops an animation that plays over time (a repeating or reversing one), by the id its start
    // returned, waiting or running: its views stay where they stand and its completion hears
    // finished = false. Other ids and finished animations are left alone.
    static void stop(Clock::TimerId animation);
    // The time from the start of an animation's first run to the end of its last one (infinity for
    // an endless one).
    static double totalDuration(const Request& request);
    // Where a run stands at time seconds after the start: the progress from 0 to 1 along the
    // curve of the options, going back on every second leg with Autoreverse.
    static double progressAt(const Request& request, double seconds);
    // Views call this before they change their frame or alpha, so that an animation playing over
    // time learns what its block changes.
    static void viewWillChange(View* view);
    // A transition of view's content (for example a screen sliding in): changes run at the start.
    static Clock::TimerId transition(View* view, Transition type, double duration, Block changes,
                                     Completion completion = {});

    // Plays the key frames on view for duration seconds: its centre, size (the size it has now
    // times the scale) and alpha follow the frames; the completion comes once they end.
    static Clock::TimerId animateKeyframes(View* view, double duration, Keyframes frames,
                                           Completion completion = {});

    // Replaces the driver (nullptr restores the standard one); the caller keeps ownership.
    static void setDriver(Driver* driver);
    static Driver* driver();

    // Animations started and not finished yet.
    static int runningCount();

private:
    static Clock::TimerId play(Request request);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Animation::Options)

}  // namespace pf
