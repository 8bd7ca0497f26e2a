#pragma once

#include "kit/GXCell.h"

namespace pf {
class Label;
class View;
class ImageView;
}  // namespace pf
struct GradeCourse;

// One course of the grade lists: course, grade, credits and course type.
class GradeQueryCell final : public GXCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "gradeQueryCell";
    explicit GradeQueryCell(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                            QWidget* parent = nullptr);

    // A centred 15 pt label as the row's columns use.
    static pf::Label* label(QWidget* parent);
    // The credit as shown: empty when absent or holding "null".
    static QString creditText(const QString& credit);
    // The type as shown: "--" when empty.
    static QString typeText(const QString& type);

    void loadScore(const GradeCourse& score);
    void configPassed(bool passed);

    pf::Label* labCourse() const { return _labCourse; }
    pf::Label* labScore() const { return _labScore; }
    pf::Label* labCredit() const { return _labCredit; }
    pf::Label* labType() const { return _labType; }

    void layoutSubviews() override;

private:
    pf::View* _viewLineTop;
    pf::Label* _labCourse;
    pf::Label* _labScore;
    pf::Label* _labCredit;
    pf::Label* _labType;
    pf::View* _viewLineBottom;
    pf::ImageView* _viewLineDash;
};
