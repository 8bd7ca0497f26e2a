#pragma once

#include <QtGlobal>

namespace testing_support {

// Each kind of request with the deadline that ends it whatever its reply does: a plain reply, a
// download, and a reply of a service that asks for a longer idle time-out.
struct RequestDeadlineCase {
    const char* name;
    bool download;
    double idleSeconds;  // 0: the default
    qint64 deadlineMs;
};

inline constexpr RequestDeadlineCase kRequestDeadlineCases[] = {
    {"reply", false, 0, 60000},
    {"download", true, 0, 180000},
    {"reply of a slow service", false, 100, 200000},
};

}  // namespace testing_support
