// What the window draws apart stays apart, read in its pixels: a row of a list draws inside its own
// row and nothing is drawn over it (a vote post of 小明's under 小红's Ta的帖子), and two toasts up
// at once are both read (the composer's place tip and its refusal to post without a circle).
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "feeditems/GXDCellPost.h"
#include "feeditems/GXVoteItemView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Render.h"
#include "platform/TextView.h"
#include "posts/PostController.h"
#include "router/GXScreenRegistry.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QImage>

#include <cstdlib>

namespace {
namespace CAMPUS_TEST_FILE {

using tour_steps::StepsTour;

// Pixels that differ between two drawings of the window within a rectangle of window points (only
// inside it, or only outside it within an area), past the blending of an edge.
int differingPixels(const QImage& a, const QImage& b, const QRectF& area, const QRectF& rect, bool inside) {
    const double scale = pf::Render::kScale;
    const QRect pixels = QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect() & a.rect();
    const QRectF within(rect.topLeft() * scale, rect.size() * scale);
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (within.contains(QPointF(x + 0.5, y + 0.5)) != inside) continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
                std::abs(qBlue(p) - qBlue(q)) > 16)
                ++count;
        }
    }
    return count;
}

class DrawnApartTour : public StepsTour {
protected:
    QRectF inWindow(const pf::View* view) {
        return QRectF(view->mapTo(driver().window(), QPointF(0, 0)), view->frame().size());
    }
    QImage drawn() { return pf::Render::toImage(driver().window()).convertToFormat(QImage::Format_RGB32); }

    // The rows of the list on show, each against the window drawn with that row alone: what it
    // draws stays inside its frame, and what the window shows inside its frame is that row's. One
    // line for each row that fails.
    QStringList rowsDrawnOverOthers(const QList<pf::View*>& rows, const QRectF& list) {
        QStringList faults;
        const QImage all = drawn();
        for (pf::View* row : rows) row->setHidden(true);
        const QImage none = drawn();
        for (pf::View* row : rows) {
            row->setHidden(false);
            const QImage alone = drawn();
            row->setHidden(true);
            const QRectF own = inWindow(row);
            const QString name = rowName(row);
            // A point's edge blends the rows on either side of it.
            if (const int out = differingPixels(alone, none, list, own.adjusted(-1, -1, 1, 1), false);
                out > 0)
                faults << QStringLiteral("%1 draws %2 pixels outside its row").arg(name).arg(out);
            if (const int in = differingPixels(alone, all, list, own.adjusted(1, 1, -1, -1), true); in > 0)
                faults << QStringLiteral("%1 has %2 pixels of another row drawn over it").arg(name).arg(in);
        }
        for (pf::View* row : rows) row->setHidden(false);
        return faults;
    }
    static QString rowName(pf::View* row) {
        auto* post = qobject_cast<GXDCellPost*>(row);
        return QStringLiteral("the row \"%1\"").arg(post ? post->labTitle()->text() : QString());
    }
};

// 小明's vote post, under 小红's Ta的帖子 of him among his other posts: drawn whole in its row (its
// author, title, text and options), with nothing of it over the row below and nothing of that row
// over it.
TEST_F(DrawnApartTour, AVotePostInAnotherStudentsPostsIsDrawnInItsOwnRow) {
    const QString title = QStringLiteral("期末复习去哪");
    const QStringList options{QStringLiteral("图书馆"), QStringLiteral("自习室")};
    // 小明 posts it from the circle tab's composer.
    toTheTabs();
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << describe();
    ASSERT_TRUE(waitForScreen("GXCircleRoot2Controller")) << describe();
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView()) << describe();
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().tap(QStringLiteral("发投票"))) << describe();
    ASSERT_TRUE(waitForScreen("PostController")) << describe();
    auto* composer = qobject_cast<PostController*>(driver().screen());
    driver().tap(composer->btnCircle());
    ASSERT_TRUE(waitForScreen("GXCircleListController")) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("篮球社0"))) << describe();
    ASSERT_TRUE(waitForScreen("PostController")) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("标题(选填)"))) << describe();
    ASSERT_TRUE(driver().type(title));
    driver().tap(composer->tvContent());
    ASSERT_TRUE(driver().type(QStringLiteral("图书馆人多，自习室没空调，大家选一个")));
    ASSERT_TRUE(driver().tap(QStringLiteral("编辑投票选项"))) << describe();
    ASSERT_TRUE(waitForScreen("GXVoteEditController")) << describe();
    for (const QString& option : options) {
        ASSERT_TRUE(driver().tap(QStringLiteral("选项描述不超过15个字"))) << describe();
        ASSERT_TRUE(driver().type(option));
    }
    bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(waitForScreen("PostController")) << describe();
    driver().tap(composer->btnCommit());
    ASSERT_TRUE(toasted(QStringLiteral("发布成功"))) << driver().toasts().join(' ').toStdString();

    // 小红 opens his page and its 帖子.
    relaunchAs(QStringLiteral("student2"));
    if (HasFatalFailure()) return;
    auto* nav = driver().screen() ? driver().screen()->navigationController() : nullptr;
    ASSERT_TRUE(nav) << describe();
    GXScreenRegistry::pushScreen(nav, QStringLiteral("GXUserDetailsViewController"),
                                 {{QStringLiteral("userCode"), QStringLiteral("10001")}});
    ASSERT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
    CellUserHome* home = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (home = driver().find<CellUserHome>()) != nullptr; }))
        << describe();
    driver().settle(1500);
    driver().tap(home->btnPost()->button());
    ASSERT_TRUE(waitForScreen("GXMyPostController")) << describe();
    ASSERT_TRUE(driver().waitForText(title)) << describe();
    driver().settle(1500);

    GXDCellPost* vote = nullptr;
    QList<pf::View*> rows;
    for (pf::View* view : driver().findAll("GXDCellPost")) {
        auto* row = qobject_cast<GXDCellPost*>(view);
        if (!row) continue;
        rows << row;
        if (row->labTitle()->text() == title) vote = row;
    }
    ASSERT_TRUE(vote) << describe();
    ASSERT_GE(rows.size(), 2) << "the vote post and a post below it";
    // Every row's author is seen, and the vote's options, each on top where it is drawn.
    for (pf::View* view : rows) {
        auto* row = qobject_cast<GXDCellPost*>(view);
        EXPECT_EQ(row->labUserName()->text(), QStringLiteral("小明")) << rowName(row).toStdString();
        EXPECT_TRUE(driver().isVisible(row->labUserName()))
            << rowName(row).toStdString() << ": the author's name is covered";
    }
    int shown = 0;
    for (GXVoteItemView* option : vote->optionViews()) {
        if (option->isHidden()) continue;
        ++shown;
        EXPECT_TRUE(driver().isVisible(option->labDesc())) << option->labDesc()->text().toStdString();
    }
    EXPECT_EQ(shown, options.size());
    // The list's part of the window: below the bar, down to the window's bottom.
    const QRectF list = QRectF(driver().window()->bounds()).adjusted(0, 64, 0, 0);
    const QStringList faults = rowsDrawnOverOthers(rows, list);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    if (!faults.isEmpty()) driver().saveScreenshot(screenshotFolder() + "/vote-row-drawn-over.png");
}

// The composer opens on a desktop with no position and says why as it opens; the student writes a
// line and taps 发布 before choosing a circle, and is told to choose one while the first words still
// stand: both toasts are read, each drawn in the window as it is without the other.
TEST_F(DrawnApartTour, TwoToastsOnTheComposerAreBothRead) {
    const QString noPlace = QStringLiteral("无法获取当前位置，请检查电脑的定位服务");
    const QString noCircle = QStringLiteral("请选择圈子");
    ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << describe();
    app()->navigateToPost();
    ASSERT_TRUE(waitForScreen("PostController")) << describe();
    ASSERT_TRUE(toasted(noPlace)) << driver().toasts().join(" | ").toStdString();
    auto* composer = qobject_cast<PostController*>(driver().screen());
    ASSERT_TRUE(composer);
    driver().tap(composer->tvContent());
    ASSERT_TRUE(driver().type(QStringLiteral("明天的讲座改到三楼")));
    driver().tap(composer->btnCommit());
    ASSERT_TRUE(toasted(noCircle)) << driver().toasts().join(" | ").toStdString();
    // Both stand, faded in.
    QList<GXTipView*> tips;
    ASSERT_TRUE(driver().waitFor(
        [&] {
            tips.clear();
            for (pf::View* view : driver().window()->subviews())
                if (auto* tip = qobject_cast<GXTipView*>(view); tip && tip->alpha() >= 1) tips << tip;
            return tips.size() == 2;
        },
        1000))
        << driver().toasts().join(" | ").toStdString();
    const auto words = [&](GXTipView* tip) {
        const QRectF text = tip->labTitle()->frame().translated(tip->frame().topLeft());
        return drawn().copy(
            QRectF(text.topLeft() * pf::Render::kScale, text.size() * pf::Render::kScale).toAlignedRect());
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(tips[i]->title().toStdString());
        const QImage together = words(tips[i]);
        tips[1 - i]->setHidden(true);
        const QImage alone = words(tips[i]);
        tips[1 - i]->setHidden(false);
        EXPECT_TRUE(together == alone) << "the other toast is drawn over these words";
        EXPECT_TRUE(QRectF(driver().window()->bounds()).contains(tips[i]->frame()));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
