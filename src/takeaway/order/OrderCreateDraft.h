#pragma once

#include <QString>

#include <memory>

class OrderTOrderCreate;

// One shop's order being confirmed: the record that goes on the wire, and beside it what the
// screen shows of the chosen arrival time (never sent, never stored).
struct OrderCreateDraft {
    std::shared_ptr<OrderTOrderCreate> create;
    QString tempDateStr;
};
