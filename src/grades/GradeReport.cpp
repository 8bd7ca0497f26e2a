/*
 * Bounds-checked lookups in a report; the pointer from year() holds only while the list stays
 * unchanged.
 */
#include "grades/GradeReport.h"

QString GradeReport::studentName() const {
    if (years.isEmpty() || years.back().courses.isEmpty()) return {};
    return years.back().courses.front().studentName;
}

const GradeYear* GradeReport::year(int index) const {
    if (index < 0 || index >= years.size()) return nullptr;
    return &years[index];
}
