#pragma once

#include "platform/Control.h"

namespace pf {

// An on/off switch: a tap toggles it and sends value-changed.
class Switch : public Control {
    Q_OBJECT
public:
    static constexpr double kWidth = 79;
    static constexpr double kHeight = 27;

    // The size is fixed; only the frame's origin is used.
    explicit Switch(const QRectF& frame = {}, QWidget* parent = nullptr);

    bool isOn() const { return _on; }
    void setOn(bool on, bool animated = false);
    QColor onTintColor() const { return _onTint; }
    void setOnTintColor(const QColor& color);

    void setFrame(const QRectF& frame) override;
    QSizeF sizeThatFits(const QSizeF&) const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _on = false;
    QColor _onTint{0x4c, 0xd9, 0x64};
};

}  // namespace pf
