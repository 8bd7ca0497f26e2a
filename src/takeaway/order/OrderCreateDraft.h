#pragma once

#include "commerce/NewOrder.h"

#include <QString>

// One shop's order being confirmed: the order that is sent, and beside it what the screen shows
// of the chosen arrival time (never sent, never stored).
struct OrderCreateDraft {
    commerce::NewOrder order;
    QString tempDateStr;
};
