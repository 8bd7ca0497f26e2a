#pragma once

#include "platform/View.h"

namespace pf {
class Label;
}

// The head of the grade lists: "label1 name label2" centred on one line, the service's remark below.
class NewGradeHeadView : public pf::View {
    Q_OBJECT
public:
    explicit NewGradeHeadView(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::Label* label1() const { return _label1; }
    pf::Label* labName() const { return _labName; }
    pf::Label* label2() const { return _label2; }
    pf::Label* labTips() const { return _labTips; }

    void layoutSubviews() override;

protected:
    pf::Label* _label1;
    pf::Label* _labName;
    pf::Label* _label2;
    pf::Label* _labTips;
};
