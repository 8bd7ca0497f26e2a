#pragma once

#include <QPointer>

#include "kit/GXProgressIndicator.h"
namespace pf {
class View;
}

// The progress indicator of an academic request over a screen's view: "加载中..." while it runs;
// on a transport failure a cross with "获取失败,请检查网络" for one second.
class AcademicHud final {
public:
    static constexpr char kLoadingText[] = "加载中...";
    static constexpr char kFailureText[] = "获取失败,请检查网络";

    void show(pf::View* view);
    void succeeded();
    void failed();
    GXProgressIndicator* indicator() const { return _indicator; }

private:
    QPointer<GXProgressIndicator> _indicator;
};
