#pragma once

#include "feeditems/DCDelegate.h"
#include "feeditems/GXDynamic.h"

#include <QString>

// How a feed list view reaches the screen that owns it: opening an item (the screen gives the
// list its loader).
class DynamicAllViewDelegate : public DCDelegate {
public:
    virtual void navigateToDynamicDetail(const GXDynamicPtr& dynamic) = 0;
};
