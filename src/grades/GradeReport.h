#pragma once

#include "grades/GradeYear.h"

#include <QList>
#include <QString>

#include <memory>

// A reply of the score service: the grades by school year with the comment and the totals. Texts
// the reply leaves out stay null.
struct GradeReport {
    using Ptr = std::shared_ptr<const GradeReport>;

    QString comment;
    QString totalCredit;
    QString avgResult;
    QList<GradeYear> years;

    // The student's name: that of the first course of the last school year; null when there is
    // none.
    QString studentName() const;
    // The courses of the school year at `index`; null when there is no such year.
    const GradeYear* year(int index) const;
};
