#pragma once

namespace pf {
class View;
}

// One member of a view's frame at a time; the setters keep the other three.
class UIViewFrame final {
public:
    static double x(const pf::View* view);
    static double y(const pf::View* view);
    static double width(const pf::View* view);
    static double height(const pf::View* view);
    static void setX(pf::View* view, double x);
    static void setY(pf::View* view, double y);
    static void setWidth(pf::View* view, double width);
    static void setHeight(pf::View* view, double height);
};
