// The post and vote menu over a window: layout, what closes it, the opener's block and the bar
// strip that lets touches through.
#include "HeadlinesTestSupport.h"

#include "headlines/GXShortCutView.h"
#include "headlines/ShortCutButton.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QMouseEvent>

namespace {
namespace CAMPUS_TEST_FILE {

// Opens the shared post and vote menu over a test window, closes it in four ways and checks what
// the delegate and the opener's block hear. The fixture wires both before a test: the recorder
// through the class-wide default delegate, the block on the shared menu itself. Fades run on the
// test clock, so clock.advance(400) decides on which side of a fade a check stands.
struct ChoiceRecorder : ShortCutdelegate {
    QStringList choices;
    void shortCutViewDidClickPost(GXShortCutView*) override { choices << "post"; }
    void shortCutViewDidClickVote(GXShortCutView*) override { choices << "vote"; }
};

class GXShortCutViewTest : public HeadlinesServerTest {
protected:
    void SetUp() override {
        HeadlinesServerTest::SetUp();
        GXShortCutView::setDefaultDelegate(&recorder);
        menu = &GXShortCutView::sharedShortCut();
        menu->setBlock([this] { ++blocks; });
    }
    void TearDown() override {
        // The shared menu outlives the fixture, while its block captures this and the default
        // delegate points at a member; both are cleared before the fixture goes.
        menu->setBlock({});
        menu->removeFromSuperview();
        GXShortCutView::setDefaultDelegate(nullptr);
        HeadlinesServerTest::TearDown();
    }
    ChoiceRecorder recorder;
    GXShortCutView* menu = nullptr;
    int blocks = 0;
};

TEST_F(GXShortCutViewTest, OpensOverTheWindowBelowTheBars) {
    menu->show();
    ASSERT_EQ(menu->superview(), window.get());
    EXPECT_EQ(menu->frame(), window->bounds());
    EXPECT_EQ(menu->ivBackground()->frame(),
              QRectF(0, 64, window->bounds().width(), window->bounds().height() - 64));
    EXPECT_FALSE(menu->ivBackground()->image().isNull());  // the blurred window
    EXPECT_EQ(menu->btnPost()->frame(), QRectF(47, 111, 92, 92));
    EXPECT_EQ(menu->btnVote()->frame(), QRectF(185, 111, 92, 92));
    EXPECT_EQ(menu->btnPost()->labTitle()->text(), "发帖");
    EXPECT_EQ(menu->btnVote()->labTitle()->text(), "发投票");
    // The bar strip is not the menu's: touches there reach the navigation bar.
    EXPECT_FALSE(menu->mask().contains(QPoint(20, 30)));
    // The mask starts below the top 64 pt: y 30 falls in the strip above it, y 300 inside the
    // menu.
    EXPECT_TRUE(menu->mask().contains(QPoint(20, 300)));
    clock.advance(400);
    EXPECT_EQ(menu->alpha(), 1);
}

TEST_F(GXShortCutViewTest, EveryWayOfClosingRunsTheBlockOnceTheFadeEnds) {
    struct Case {
        const char* name;
        std::function<void()> close;
        QStringList choices;
    };
    const Case cases[] = {
        {"vote", [&] { menu->btnVote()->button()->sendActions(pf::Control::TouchUpInside); }, {"vote"}},
        {"post", [&] { menu->btnPost()->button()->sendActions(pf::Control::TouchUpInside); }, {"post"}},
        {"touch outside the choices",
         [&] {
             // (20, 400) lies left of and below both choices, which start at x 47 and end at y 203
             // (111 + 92), so the press hits neither.
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 400), QPointF(20, 400), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(menu, &press);
         },
         {}},
        {"the opener's button", [&] { menu->hide(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder and one counter serve all the passes, so each pass starts them empty.
        recorder.choices.clear();
        blocks = 0;
        menu->show();
        clock.advance(400);
        c.close();
        EXPECT_EQ(recorder.choices, c.choices);  // told while the menu fades
        EXPECT_EQ(blocks, 0);
        clock.advance(400);
        EXPECT_EQ(blocks, 1);
        EXPECT_EQ(menu->superview(), nullptr);
        menu->hide();  // closed: nothing more
        // Another whole fade time passes, so that a block run by the second hide() would show as a
        // count of 2.
        clock.advance(400);
        EXPECT_EQ(blocks, 1);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
