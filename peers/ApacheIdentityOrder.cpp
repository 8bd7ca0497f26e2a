// Apache's C++ generator declares operator< for structures held in sets and leaves its definition
// to the user: roles are held in sets of the identity records.
#include "Identity_types.h"

namespace Identity {

bool TRole::operator<(const TRole& other) const {
    if (id != other.id) return id < other.id;
    return code < other.code;
}

}  // namespace Identity
