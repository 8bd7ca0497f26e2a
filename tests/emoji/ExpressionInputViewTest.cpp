// The emoji keyboard against emoji lists of chosen sizes: pages and their dots, the place of
// every button, taps, paging both ways, and a missing list.
#include "emoji/ExpressionInputView.h"
#include "emoji/GXPageControl.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ScrollView.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

class Codes final : public ExpressionInputViewDelegate {
public:
    void expressionSelected(const QString& code) override { chosen << code; }
    QStringList chosen;
};

class ExpressionInputViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Image::setResourcesPath(dir.path());
        app = std::make_unique<pf::Application>();
        testing_support::spin();
    }
    void TearDown() override {
        app.reset();
        // Back to the resource folders of the bundle (all of them: the folder that stood first
        // alone would hide the pictures of the others from the tests after this one).
        pf::Image::setResourcesPath({});
    }
    // A list of n emoji; n < 0 writes no resource.
    void writeList(int n) {
        QFile::remove(dir.filePath(QStringLiteral("KeybordExpression.json")));
        if (n < 0) return;
        QJsonArray entries;
        for (int i = 0; i < n; ++i)
            entries.append(QJsonObject{{"code", QStringLiteral("[e%1]").arg(i)},
                                       {"image", QStringLiteral("missing_%1").arg(i)}});
        QFile file(dir.filePath(QStringLiteral("KeybordExpression.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"expression", entries}}).toJson());
    }

    QTemporaryDir dir;
    std::unique_ptr<pf::Application> app;
    testing_support::ManualClock clock;
};

TEST_F(ExpressionInputViewTest, PagesDotsAndButtonPlaces) {
    struct Case {
        int count;
        int pages;
        double alpha;
        double contentWidth;
    };
    const Case cases[] = {
        {-1, 0, 0, 0}, {0, 0, 0, 0}, {24, 1, 0, 320}, {25, 2, 1, 640}, {330, 14, 1, 14 * 320}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        writeList(c.count);
        Codes codes;
        ExpressionInputView keyboard(&codes);
        EXPECT_EQ(keyboard.bounds().size(), QSizeF(320, 216));
        EXPECT_EQ(keyboard.keyCount(), qMax(0, c.count));
        EXPECT_EQ(keyboard.pageControl()->numberPage(), c.pages);
        EXPECT_EQ(keyboard.pageControl()->dots().size(), c.pages);
        EXPECT_EQ(keyboard.pageControl()->alpha(), c.alpha);
        EXPECT_EQ(keyboard.pageControl()->current(), 0);
        EXPECT_EQ(keyboard.scroll()->contentSize().width(), c.contentWidth);
        EXPECT_TRUE(keyboard.btnDefault()->isSelected());
        EXPECT_EQ(keyboard.btnDefault()->title(), QStringLiteral("默认"));
        if (c.count >= 25) {
            // The 25th starts page 2 at its first row and column; the 24th ends page 1.
            EXPECT_EQ(keyboard.emojiButton(24)->frame(), QRectF(330, 17, 34, 34));
            EXPECT_EQ(keyboard.emojiButton(23)->frame(), QRectF(7 * 38 + 10, 2 * 43 + 17, 34, 34));
            EXPECT_EQ(keyboard.emojiButton(24)->tag(), 24);
            // A button without its picture still hands out its code.
            keyboard.emojiButton(24)->sendActions(pf::Control::TouchUpInside);
            EXPECT_EQ(codes.chosen, QStringList{QStringLiteral("[e24]")});
        }
        if (c.count >= 24) {
            // Dots centred, 20 wide each.
            const auto& dots = keyboard.pageControl()->dots();
            EXPECT_EQ(dots.first()->frame().left(), (320 - c.pages * 20) / 2.0);
            EXPECT_TRUE(dots.first()->isSelected());
        }
    }
}

TEST_F(ExpressionInputViewTest, ScrollingSelectsADotAndADotScrolls) {
    writeList(60);  // three pages
    ExpressionInputView keyboard;
    GXPageControl* dots = keyboard.pageControl();
    struct Case {
        double offset;
        int page;
    };
    // Past the middle of a page selects the next dot.
    for (const Case& c : {Case{159, 0}, Case{160, 1}, Case{480, 2}, Case{100, 0}}) {
        SCOPED_TRACE(c.offset);
        keyboard.scroll()->setContentOffset(QPointF(c.offset, 0));
        EXPECT_EQ(dots->current(), c.page);
        for (int i = 0; i < dots->dots().size(); ++i) EXPECT_EQ(dots->dots()[i]->isSelected(), i == c.page);
    }
    dots->dots()[2]->sendActions(pf::Control::TouchUpInside);
    clock.advance(1000);
    EXPECT_EQ(keyboard.scroll()->contentOffset().x(), 640);
    EXPECT_EQ(dots->current(), 2);
    // Out-of-range pages are held to the last dot; a cleared target is not told.
    dots->setCurrent(9);
    EXPECT_EQ(dots->current(), 2);
    dots->addTarget(nullptr, [](GXPageControl*) { FAIL(); });
    dots->dots()[0]->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(dots->current(), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
