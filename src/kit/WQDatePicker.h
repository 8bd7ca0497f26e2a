#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class DatePicker;
}  // namespace pf

class WQDatePicker;

// What the date popup tells its screen.
class WQDPDelegate {
public:
    virtual ~WQDPDelegate() = default;
    // "确定" was tapped; read the date from picker().
    virtual void didFinishPicking(WQDatePicker* picker) {}
    // "取消" was tapped.
    virtual void didCancel(WQDatePicker* picker) {}
};

// A date picker that slides up from the bottom of the area it covers, over a dimmed background,
// with a toolbar of "取消" and "确定". It removes (and releases) itself when it has slid away.
class WQDatePicker : public pf::View {
    Q_OBJECT
public:
    // The default covers (0, 0, 320, 460).
    WQDatePicker();
    explicit WQDatePicker(const QRectF& frame, QWidget* parent = nullptr);
    ~WQDatePicker() override;

    pf::DatePicker* picker() const { return _picker; }
    bool touchToRemove() const { return _touchToRemove; }
    void setTouchToRemove(bool remove) { _touchToRemove = remove; }
    // Not owned.
    WQDPDelegate* delegate() const { return _delegate; }
    void setDelegate(WQDPDelegate* delegate) { _delegate = delegate; }

    pf::View* dimmingView() const { return _dimming; }
    pf::View* container() const { return _container; }
    pf::View* toolbar() const { return _toolbar; }
    pf::Button* cancelItem() const { return _cancel; }
    pf::Button* doneItem() const { return _done; }

    // Slides away and removes the popup.
    void moveDown();
    void pickDone();
    void pickCancel();
    // A touch on the popup outside the toolbar and picker.
    void touchOutside();

protected:
    void didMoveToSuperview() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    pf::View* _dimming;
    pf::View* _container;
    pf::View* _toolbar;
    pf::Button* _cancel;
    pf::Button* _done;
    pf::DatePicker* _picker;
    bool _touchToRemove = false;
    bool _movingDown = false;
    WQDPDelegate* _delegate = nullptr;
};
