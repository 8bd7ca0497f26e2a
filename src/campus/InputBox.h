#pragma once

#include <QRectF>
#include <QString>

class QWidget;
namespace pf {
class Button;
class Label;
class TextField;
class View;
}  // namespace pf

// The parts of the white login boxes of the grade and running-count logins.
namespace InputBox {

pf::View* box(const QRectF& frame, QWidget* parent);
pf::View* line(const QRectF& frame, QWidget* parent);
pf::Label* title(const QString& text, double y, QWidget* parent);
pf::TextField* field(double y, double width, QWidget* parent);
// The blue login button on its stretchable pictures with the given caps.
pf::Button* loginButton(const QRectF& frame, double capV, double capH, QWidget* parent);

}  // namespace InputBox
