#pragma once

#include "platform/View.h"

#include <functional>

namespace pf {
class ActivityIndicatorView;
class Button;
}  // namespace pf

// The load-more footer of a list: a button whose title tells the state, with a spinner while
// loading.
class GXManualLoadMoreView : public pf::View {
    Q_OBJECT
public:
    enum State { Normal = 0, Loading = 1, NoMore = 2 };
    using Action = std::function<void(GXManualLoadMoreView* sender)>;

    // "正在加载" for 1, "没有更多了" for 2, "点击查看更多" for any other value.
    static QString titleForState(int state);

    // A tap on the button runs action (when given).
    explicit GXManualLoadMoreView(const QRectF& frame = {}, Action action = {}, QWidget* parent = nullptr);

    int state() const { return _state; }
    void setState(int state);
    double indentationWidth() const { return _indentationWidth; }
    // Never more than 140.
    void setIndentationWidth(double width);
    // Shows the state without storing it.
    void configureWithState(int state);

    pf::Button* button() const { return _button; }
    pf::ActivityIndicatorView* activity() const { return _activity; }

    void layoutSubviews() override;

private:
    pf::Button* _button = nullptr;
    pf::ActivityIndicatorView* _activity = nullptr;
    int _state = Normal;
    double _indentationWidth = 0;
};
