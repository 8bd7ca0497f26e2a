#pragma once

#include "grades/GradeCourse.h"

#include <QList>
#include <QString>

// The grades of one school year, in the order the service gives them.
struct GradeYear {
    QString year;
    QList<GradeCourse> courses;
};
