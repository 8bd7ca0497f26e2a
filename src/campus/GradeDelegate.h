#pragma once

#include <functional>

// What the grade manager asks of the application when a score call finds the session expired:
// log in again, then run block to repeat the call.
class GradeDelegate {
public:
    virtual ~GradeDelegate() = default;
    virtual void gradeRequestEncountError(int code, std::function<void()> block) = 0;
};
