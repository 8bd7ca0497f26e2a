#pragma once

#include <memory>

// The progress indicator held for one request: shown when made and hidden exactly once, when the
// answer arrives (release()) or, at the latest, when the request's completion is dropped
// unanswered (its screen went away first).
class ActivityHold final {
public:
    static std::shared_ptr<ActivityHold> show();
    ~ActivityHold();
    ActivityHold(const ActivityHold&) = delete;
    ActivityHold& operator=(const ActivityHold&) = delete;

    void release();

private:
    ActivityHold() = default;
    bool _held = true;
};
