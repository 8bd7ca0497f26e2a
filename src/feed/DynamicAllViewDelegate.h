#pragma once

#include "feed/DCDelegate.h"
#include "feed/GXDynamic.h"

#include <QString>

// How a feed list view reaches the screen that owns it: loading a page and opening an item.
class DynamicAllViewDelegate : public DCDelegate {
public:
    // Loads a page: list type (0 from the list views: the screen uses its own), "refresh" or
    // "more", and the paging cursor.
    virtual void downloadListWithType(int type, const QString& action, const QString& timestamp,
                                      bool preCheck) = 0;
    virtual void navigateToDynamicDetail(const GXDynamicPtr& dynamic) = 0;
};
