#pragma once

#include "commerce/Goods.h"

#include <QMetaType>

#include <memory>

// A goods item handed to a screen opened by name ("product", as the goods page hands its goods to
// the order confirmation when they are bought at once).
using TakeawayGoods = std::shared_ptr<const commerce::Goods>;
Q_DECLARE_METATYPE(TakeawayGoods)
