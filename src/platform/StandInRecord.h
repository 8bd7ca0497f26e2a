#pragma once

#include <QList>

namespace pf {

// The device stand-ins keep what the application asked of them, for tests and the demo run to read:
// at most this many entries each, the oldest dropped first.
inline constexpr int kStandInMaxRecorded = 1000;

template <typename T>
void recordStandInEntry(QList<T>& entries, T entry) {
    if (entries.size() >= kStandInMaxRecorded) entries.removeFirst();
    entries.append(std::move(entry));
}

}  // namespace pf
