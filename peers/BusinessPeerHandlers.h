#pragma once

// Shared pieces of the content and commerce handlers (BusinessPeer*.cpp only).

#include "Type_types.h"

#include <thrift/TToString.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace peers::business {

// The platform exception with a code and a message, as the services raise it.
[[noreturn]] inline void fail(int32_t code, const std::string& message) {
    Type::TZulException ex;
    ex.__set_code(code);
    ex.__set_msg(message);
    throw ex;
}

template <class T>
std::string text(const T& value) {
    return apache::thrift::to_string(value);
}

// The page of `items` from `offset`, at most `limit` long (a limit of 0 or less gives nothing).
template <class T>
std::vector<T> page(const std::vector<T>& items, int64_t offset, int64_t limit) {
    std::vector<T> out;
    if (offset < 0) offset = 0;
    for (int64_t i = offset;
         i < static_cast<int64_t>(items.size()) && static_cast<int64_t>(out.size()) < limit; ++i)
        out.push_back(items[static_cast<size_t>(i)]);
    return out;
}

inline bool contains(const std::string& haystack, const std::string& needle) {
    return needle.empty() || haystack.find(needle) != std::string::npos;
}

}  // namespace peers::business
