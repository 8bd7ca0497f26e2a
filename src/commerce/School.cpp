/*
 * Looks up a campus by id and returns a copy of the first match.
 */
#include "commerce/School.h"

namespace commerce {

std::optional<Campus> School::campus(qint64 campusId) const {
    for (const Campus& c : campuses)
        if (c.id == campusId) return c;
    return std::nullopt;
}

}  // namespace commerce
