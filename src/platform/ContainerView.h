#pragma once

#include "platform/View.h"

#include <functional>

namespace pf {

// A plain view that hands its layout to its owner (the containers' root views).
class ContainerView final : public View {
    Q_OBJECT
public:
    explicit ContainerView(const QRectF& frame = {}, QWidget* parent = nullptr) : View(frame, parent) {}
    std::function<void()> onLayout;
    void layoutSubviews() override {
        if (onLayout) onLayout();
    }
};

}  // namespace pf
