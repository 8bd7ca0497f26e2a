/*
 * Keeps the switch in an atomic, off until setOn() changes it.
 */
#include "platform/TestMode.h"

#include <atomic>

namespace pf {

namespace {
std::atomic<bool> g_testMode{false};
}

bool TestMode::isOn() { return g_testMode.load(); }

void TestMode::setOn(bool on) { g_testMode.store(on); }

}  // namespace pf
