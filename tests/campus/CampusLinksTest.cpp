// The home's four campus shortcuts as the link router follows them: each link opens its screen on
// the demo data (the grades and timetable after the binding check).
#include "CampusFixture.h"
#include "campus/CampusScreens.h"
#include "campus/GXGradeDetailController.h"
#include "campus/GXHeraldController.h"
#include "campus/UCABookController.h"
#include "campus/UCATimeTableController.h"
#include "platform/UserDefaults.h"
#include "router/GXObjectJumpController.h"

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_testing;

namespace {

class CampusLinksTest : public CampusFixture {};

TEST_F(CampusLinksTest, TheHomesShortcutsOpenTheCampusScreens) {
    registerCampusScreens();
    // The idsNo given here is the number the last check of the test expects to find stored.
    bind(QJsonObject{{"dova", 1}, {"dovaInfo", QJsonObject{{"idsNo", "2023010101"}}}});
    auto* from = new GXObjectJumpController();
    nav->pushViewController(from, false);
    from->view();
    const struct {
        const char* link;
        // A qobject_cast to another class gives null, which turns into false here, so a wrong or
        // missing screen fails the check.
        std::function<bool(pf::ViewController*)> opened;
    } cases[] = {
        {"sns://campus/score",
         [](pf::ViewController* vc) { return qobject_cast<GXGradeDetailController*>(vc); }},
        {"sns://campus/kebiao",
         [](pf::ViewController* vc) { return qobject_cast<UCATimeTableController*>(vc); }},
        {"sns://campus/jieyue", [](pf::ViewController* vc) { return qobject_cast<UCABookController*>(vc); }},
        {"sns://campus/running",
         [](pf::ViewController* vc) { return qobject_cast<GXHeraldController*>(vc); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Each case starts again from the same two controllers, so the screen of the case before
        // cannot be taken for this one's.
        nav->setViewControllers({root, from}, false);
        flush();
        from->jumpWithURL(QString::fromLatin1(c.link), QString());
        // The first settle lets the binding check and the push happen; the clock then ends the
        // animation, and the second settle covers requests and deletions that this sets off.
        settle();
        clock.advance(1000);  // the push's animation
        settle();
        EXPECT_TRUE(c.opened(nav->topViewController()));
        EXPECT_TRUE(toasts().isEmpty());
    }
    // Read once after all four links: the number from the binding reply has been kept in the user
    // defaults.
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey("zulusername"), "2023010101");
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
