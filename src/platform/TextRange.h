#pragma once

namespace pf {

// A stretch of a text: where it starts and how many characters (UTF-16 units) it covers.
struct TextRange {
    int location = 0;
    int length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

}  // namespace pf
