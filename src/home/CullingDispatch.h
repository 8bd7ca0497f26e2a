#pragma once

#include "headlines/GXCullingItem.h"

class GXObjectJumpController;

// What a tap on a curated entry opens, by its object type: 1 post, 2 activity, 3 subject, 4 album,
// 5 circle, 6 user, 7 live event, 8 takeaway goods, 9 web page, 10 takeaway shop; any other opens
// nothing. The opened screen gets the entry's source and statistics id; goods and shops also
// send a hit record.
class CullingDispatch final {
public:
    static void open(GXObjectJumpController& host, const GXCullingItem& item);
};
