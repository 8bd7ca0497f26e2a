/*
 * Keeps the one registered shell without owning it, and counts the countdown timer's holders: the
 * first starts it, the last release stops it, and surplus releases are ignored.
 */
#include "kit/GXAppContext.h"

namespace {
GXAppContext*& slot() {
    static GXAppContext* context = nullptr;
    return context;
}
}  // namespace

GXAppContext* GXAppContext::shared() { return slot(); }

void GXAppContext::setShared(GXAppContext* context) { slot() = context; }

void GXAppContext::retainCountDownTimer() {
    if (_countDownHolders++ == 0) startCountDownTimer();
}

void GXAppContext::releaseCountDownTimer() {
    if (_countDownHolders <= 0) return;
    if (--_countDownHolders == 0) stopCountDownTimer();
}
