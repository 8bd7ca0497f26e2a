#include "kit/GXAppContext.h"

namespace {
GXAppContext*& slot() {
    static GXAppContext* context = nullptr;
    return context;
}
}  // namespace

GXAppContext* GXAppContext::shared() { return slot(); }

void GXAppContext::setShared(GXAppContext* context) { slot() = context; }
