#pragma once

#include <QHashFunctions>

#include <compare>

namespace pf {

// A row of a table: its section and its row within the section.
struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath forRow(int row, int section) { return IndexPath{section, row}; }
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

inline size_t qHash(const IndexPath& ip, size_t seed = 0) { return qHashMulti(seed, ip.section, ip.row); }

}  // namespace pf
