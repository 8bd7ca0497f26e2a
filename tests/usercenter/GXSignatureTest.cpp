// The signature editor: counting, the length check on the untrimmed text, clearing, the keyboard.
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Render.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "support/ScopedApplicationContext.h"
#include "support/ScreenToasts.h"
#include "support/TestSupport.h"
#include "usercenter/GXSignatureController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

namespace signature_tests {

// Runs the editor in a real window without starting a peer. open() puts a new screen on a new
// navigation stack, and the text handed back by the screen lands in returned.
class GXSignatureTest : public ::testing::Test {
protected:
    // The context comes first and the window last, each built on what precedes it; TearDown() goes
    // the other way.
    void SetUp() override {
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration("http://127.0.0.1:9"));
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    // The screens go before the window and the window before the application. The keyboard is
    // shared by the whole process, so it is reset to keep its state out of the next test. flush()
    // then carries out pending deletions while the context still exists.
    void TearDown() override {
        nav.reset();
        window.reset();
        app.reset();
        pf::Keyboard::shared().reset();
        flush();
        context.reset();
    }
    // Spinning the event loop alone may leave deleteLater() objects waiting, so their deferred
    // deletions are sent explicitly, for all receivers.
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    GXSignatureController* open(const QString& initial) {
        auto* screen = new GXSignatureController();
        screen->setInitSignature(initial);
        screen->setFinishblock([this](const QString& text) { returned = text; });
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
        nav->pushViewController(screen, false);
        screen->view();
        // Time is moved by hand, so steps of the opening that wait on this clock fall due without
        // a real delay.
        clock.advance(500);
        flush();
        return screen;
    }
    QStringList toasts() { return testing_support::takeToasts(*window); }

    std::optional<testing_support::ScopedApplicationContext> context;
    testing_support::ManualClock clock;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
    // Empty until the finish block runs, which keeps "nothing handed back" apart from an empty
    // signature handed back.
    std::optional<QString> returned;
};

TEST_F(GXSignatureTest, DoneChecksTheUntrimmedTextAndHandsBackTheTrimmedOne) {
    struct Case {
        const char* name;
        QString text;
        QString counter;
        std::optional<QString> returned;
    };
    // The counter is 140 less the length, where a Chinese character counts two and a letter, space
    // or line break one. So 70 characters leave 0 and 71 leave -2; "  签名 \n" takes 2 + 4 + 2 = 8
    // and leaves 132. The 140 letters with two spaces would fit once trimmed, but are refused
    // because the check comes before the trimming.
    const Case cases[] = {
        {"70 characters", QString(70, QChar(0x5b57)), "0", QString(70, QChar(0x5b57))},
        {"71 characters", QString(71, QChar(0x5b57)), "-2", std::nullopt},
        {"140 letters and spaces", QString(140, 'a') + "  ", "-2", std::nullopt},
        {"spaces only", "   \n ", "135", QString("")},
        {"trimmed", "  签名 \n", "132", QString("签名")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all the cases, so an earlier result would otherwise pass for
        // this one's.
        returned.reset();
        GXSignatureController* screen = open(QString());
        screen->tvSignature()->typeForTesting(c.text);
        EXPECT_EQ(screen->btnClear()->title(), c.counter);
        screen->done();
        flush();
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(toasts(), c.returned ? QStringList() : QStringList{"个人介绍长度不能超过140"});
        // Refused: the screen stays with the text for shortening.
        EXPECT_EQ(nav->topViewController() == screen, !c.returned.has_value());
    }
}

// The counter and the clear glyph share one small button: in the drawn button every column of the
// counter's ink lies left of every column of the glyph's, whatever the count.
TEST_F(GXSignatureTest, TheCounterNeverRunsIntoTheClearGlyph) {
    GXSignatureController* screen = open(QString());
    // These lengths give 140, 126, 0, -10 and -100, so the counter is tried from one digit up to
    // three digits with a minus sign.
    for (const int letters : {0, 14, 140, 150, 240}) {
        screen->tvSignature()->setText(QString(letters, 'a'));
        // Called directly, so the counter is renewed whether or not setText() reports the change
        // itself.
        screen->textChanged();
        const QString counter = QString::number(140 - letters);
        SCOPED_TRACE(counter.toStdString());
        ASSERT_EQ(screen->btnClear()->title(), counter);
        // The title has just changed its width, so the button is laid out again before it is
        // drawn.
        screen->btnClear()->layoutSubviews();
        const QImage drawn = pf::Render::toImage(screen->btnClear()).convertToFormat(QImage::Format_RGB32);
        // The counter's ink is blue (324f85 on a light grey), the glyph's a darker neutral grey.
        int counterRight = -1;
        // Both start values mean "nothing found" and lie outside the image. The two ASSERTs below
        // test for them, since -1 < width would let an empty drawing pass the final comparison.
        int glyphLeft = drawn.width();
        for (int x = 0; x < drawn.width(); ++x) {
            for (int y = 0; y < drawn.height(); ++y) {
                const QColor c = drawn.pixelColor(x, y);
                // Full counter ink gives 0x85 - 0x32 = 83, well over 25, which leaves room for
                // paler edge pixels. The glyph needs nearly equal red and blue and a value below
                // 215, which keeps the light background out; pixels that fit neither test are
                // ignored.
                if (c.blue() - c.red() > 25)
                    counterRight = std::max(counterRight, x);
                else if (std::abs(c.red() - c.blue()) < 12 && c.value() < 215)
                    glyphLeft = std::min(glyphLeft, x);
            }
        }
        ASSERT_GE(counterRight, 0) << "no counter drawn";
        ASSERT_LT(glyphLeft, drawn.width()) << "no glyph drawn";
        EXPECT_LT(counterRight, glyphLeft) << "the counter runs into the glyph";
    }
}

TEST_F(GXSignatureTest, OpensWithTheKeyboardAndClears) {
    GXSignatureController* screen = open(QString());
    EXPECT_FALSE(screen->labTip()->isHidden());
    EXPECT_EQ(screen->btnClear()->title(), "140");
    EXPECT_TRUE(pf::Keyboard::shared().isVisible());
    // The text view ends 20 points above the bottom (the desktop's keyboard covers nothing); the
    // counter sits on its bottom edge.
    const double bottom = screen->view()->bounds().height() - 20;
    EXPECT_DOUBLE_EQ(screen->tvSignature()->frame().bottom(), bottom);
    EXPECT_DOUBLE_EQ(screen->btnClear()->frame().top(), bottom);

    // open() replaces the navigation stack that held the first screen, so only filled is used from
    // here on.
    GXSignatureController* filled = open(QStringLiteral("旧签名"));
    EXPECT_TRUE(filled->labTip()->isHidden());
    // Three Chinese characters count six: 140 - 6 = 134.
    EXPECT_EQ(filled->btnClear()->title(), "134");
    filled->btnClear()->sendActions(pf::Control::TouchUpInside);
    EXPECT_TRUE(filled->tvSignature()->text().isEmpty());
    EXPECT_EQ(filled->btnClear()->title(), "140");
    EXPECT_FALSE(filled->labTip()->isHidden());
}

}  // namespace signature_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
