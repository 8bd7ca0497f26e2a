#pragma once

class GXController;
namespace pf {
class Button;
}

// What the three grade screens share of their look: the grade colour on the status strip and the
// bar, and the bar's share button.
namespace GradeScreenLook {

void applyGradeColour(GXController* screen);
// A 44 x 44 share button as the bar's right view.
pf::Button* placeShareButton(GXController* screen);

}  // namespace GradeScreenLook
