#pragma once

// What the feed row tests share: the line height of the system font and a feed item parsed from
// its entry with the given kind.
#include "feeditems/GXDynamic.h"
#include "platform/Font.h"

#include <QVariantMap>

#include <memory>

namespace feed_cells_testing {

inline double lh(double size) { return pf::Font::lineHeight(pf::Font::systemFont(size)); }

template <class T>
std::shared_ptr<T> parse(int type, QVariantMap entry = {}) {
    entry.insert("feedType", type);
    return std::dynamic_pointer_cast<T>(GXDynamic::dynamicWithDic(entry));
}

}  // namespace feed_cells_testing
