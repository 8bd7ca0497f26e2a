#pragma once

#include "platform/View.h"

#include <QPointer>

#include <functional>

namespace pf {
class Button;
class ImageView;
}  // namespace pf

// An on/off switch of fixed size 77 x 27 with "OFF" and "ON" halves and a sliding indicator.
class GXSwitch : public pf::View {
    Q_OBJECT
public:
    GXSwitch();
    explicit GXSwitch(const QRectF& frame, QWidget* parent = nullptr);

    // The origin applies; the size stays 77 x 27.
    void setFrame(const QRectF& frame) override;

    bool isOn() const { return _on; }
    void setOn(bool on) { setOn(on, false); }
    void setOn(bool on, bool animated);
    // Replaces the one target and action; the action runs after a tap toggled the switch, only
    // while the target exists (a null target always).
    void addTarget(QObject* target, std::function<void()> action);

    pf::ImageView* backgroundView() const { return _background; }
    pf::ImageView* indicator() const { return _indicator; }
    pf::Button* offButton() const { return _off; }
    pf::Button* onButton() const { return _onButton; }

    // The finger's touch.
    void touchBegan();
    void touchEnded();
    void touchCancelled();

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    pf::ImageView* _background;
    pf::ImageView* _indicator;
    pf::Button* _off;
    pf::Button* _onButton;
    bool _on = false;
    QPointer<QObject> _target;
    bool _hasTarget = false;
    std::function<void()> _action;
};
