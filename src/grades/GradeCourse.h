#pragma once

#include <QString>

// One course's grade as the score service reports it. Texts the reply leaves out stay null.
struct GradeCourse {
    int year = 0;
    int term = 0;
    QString idsNo;
    // The student's name.
    QString studentName;
    QString course;
    QString result;
    QString credit;
    QString courseType;
    QString domain;
};
