// The home tab as a student walks it from the run command: the news, each shortcut and poster,
// the announcements and the curated subject with its comments.
#include "support/TourFixture.h"

#include "home/CullingSubjectView.h"
#include "home/GXCullingSubjectController.h"
#include "kit/GXNavigationBar.h"
#include "peers/HttpTestServer.h"
#include "postmodels/CommentView.h"
#include "postmodels/GXComment.h"

#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/View.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

// The first news of the demo's campus source and its summary (peers/demo/BusinessDemoData.cpp).
const QString kFirstNews = QStringLiteral("我校举行2026级新生开学典礼");

}  // namespace

class HomeTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    }

    // Taps the poster on screen; the screen it opened.
    QString tapPosterShown() {
        pf::View* poster = nullptr;
        if (!driver().waitFor([&] { return (poster = driver().findClass("MainAdView")) != nullptr; }))
            return {};
        const QString home = driver().screenClass();
        driver().tap(poster);
        driver().waitFor([&] { return driver().screenClass() != home; });
        return driver().screenClass();
    }
    // The curated subject's page, opened from its poster (the strip swiped on until the poster on
    // show is the subject's).
    void openCuratedSubject() {
        for (int round = 0; round < 4 && tapPosterShown() != "GXCullingSubjectController"; ++round) {
            ASSERT_TRUE(driver().back());
            ASSERT_NO_FATAL_FAILURE(swipePosters());
        }
        ASSERT_EQ(driver().screenClass(), "GXCullingSubjectController") << driver().describe().toStdString();
    }
    // A finger drawn across the poster on screen, through the window (press on the poster, moves,
    // release): the strip moves on by one poster, going one way to the end and then back, and no
    // poster opens.
    void swipePosters() {
        pf::View* poster = driver().findClass("MainAdView");
        auto* strip = poster ? qobject_cast<pf::ScrollView*>(poster->superview()) : nullptr;
        ASSERT_TRUE(strip) << driver().describe().toStdString();
        const double width = strip->frame().width();
        // At rest on a poster (the carousel moves on by itself every few seconds).
        ASSERT_TRUE(driver().waitFor([&] { return std::fmod(strip->contentOffset().x(), width) == 0; }));
        pf::Window* const win = driver().window();
        const QRectF shown(QPointF(strip->mapTo(win, QPoint(0, 0))), QSizeF(strip->size()));
        const double before = strip->contentOffset().x();
        if (before + width >= strip->contentSize().width()) _backwards = true;
        if (before < width) _backwards = false;
        const bool back = _backwards;
        const QPointF left(shown.left() + 40, shown.center().y()),
            right(shown.right() - 40, shown.center().y());
        const QPointF from = back ? left : right, to = back ? right : left;
        const QString home = driver().screenClass();
        QWindow* const handle = win->windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, from.toPoint());
        for (int step = 1; step <= 8; ++step) {
            driver().settle(16);
            QTest::mouseMove(handle, (from + (to - from) * (step / 8.0)).toPoint());
            if (step == 4 && !_shotTaken && !qEnvironmentVariableIsEmpty("CAMPUS_SHOTS_DIR")) {
                _shotTaken = true;
                driver().saveScreenshot(qEnvironmentVariable("CAMPUS_SHOTS_DIR") +
                                        "/home-posters-dragged.png");
            }
        }
        EXPECT_TRUE(strip->isDragging());
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to.toPoint());
        driver().settle();
        EXPECT_EQ(driver().screenClass(), home) << "the swipe opened a poster";
        EXPECT_EQ(strip->contentOffset().x(), back ? before - width : before + width);
    }

private:
    bool _shotTaken = false;
    bool _backwards = false;
};

TEST_F(HomeTour, NewsThenANewsDetailThenBack) {
    ASSERT_TRUE(driver().tap(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXNewsController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(kFirstNews)) << driver().describe().toStdString();
    // The rows are the demo's news of the first subscribed source, newest first.
    for (const char* title : {"南湖校区新图书馆正式开放", "校运会将于十月下旬举行"}) {
        EXPECT_TRUE(driver().find(QString::fromUtf8(title))) << title << "\n"
                                                             << driver().describe().toStdString();
    }
    ASSERT_TRUE(driver().tap(kFirstNews));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXNewsDetailController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(kFirstNews)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), "GXNewsController");
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), "GXMainPageController");
}

TEST_F(HomeTour, EveryShortcutOpensItsScreen) {
    const struct {
        const char* name;
        const char* screen;
    } shortcuts[] = {
        {"校园新闻", "GXNewsController"},         {"教务公告", "GXAnnounceController"},
        {"校园活动", "GXActivityListController"}, {"找人", "FriendSearch3Controller"},
        {"校园直播", "GXDirectDetailController"}, {"热门活动", "GXActivityDetailsViewController"},
        {"我的课表", "UCATimeTableController"},   {"借阅信息", "UCABookController"},
        {"跑操", "GXHeraldController"},           {"成绩查询", "GXGradeDetailController"},
    };
    for (const auto& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.name);
        ASSERT_TRUE(driver().tap(QString::fromUtf8(shortcut.name))) << driver().describe().toStdString();
        EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == shortcut.screen; }))
            << driver().describe().toStdString();
        ASSERT_TRUE(driver().back()) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXMainPageController"; }))
            << driver().describe().toStdString();
    }
}

TEST_F(HomeTour, EveryPosterOpensItsTarget) {
    // Three posters: the subject, the album, the campus web page.
    const QSet<QString> targets{"GXCullingSubjectController", "GXCullingAlbumController",
                                "GXWebviewController"};
    QSet<QString> opened;
    for (int round = 0; round < 8 && opened != targets; ++round) {
        const QString screen = tapPosterShown();
        EXPECT_TRUE(targets.contains(screen)) << driver().describe().toStdString();
        opened << screen;
        ASSERT_TRUE(driver().back()) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXMainPageController"; }))
            << driver().describe().toStdString();
        swipePosters();
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(opened, targets);
}

TEST_F(HomeTour, AnnouncementsThenOneAnnouncement) {
    ASSERT_TRUE(driver().tap(QStringLiteral("教务公告")));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXAnnounceController"; }))
        << driver().describe().toStdString();
    const QString first = QStringLiteral("关于2026-2027学年第一学期选课的通知");
    ASSERT_TRUE(driver().waitForText(first)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("期中教学检查工作安排"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(first));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXAnnounceDetailController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(first)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), "GXAnnounceController");
}

TEST_F(HomeTour, TheCuratedSubjectWithItsComments) {
    ASSERT_NO_FATAL_FAILURE(openCuratedSubject());
    EXPECT_TRUE(driver().waitForText(QStringLiteral("新生入学指南"))) << driver().describe().toStdString();
    // The body's picture comes from the peers' file server.
    EXPECT_TRUE(driver().waitFor([&] {
        return http().requestCount(QStringLiteral("/fs/hometab/poster2.png")) > 0;
    })) << driver().describe().toStdString();
    // The comments of the demo subject, the first page of 15.
    for (const char* comment : {"第5条评论", "第15条评论"})
        EXPECT_TRUE(driver().scrollTo(QString::fromUtf8(comment), true)) << driver().describe().toStdString();
}

// The curated subject's comments in the order its bar switches to: newest first as it opens, then
// "正序查看" draws them oldest first, the page after the first going on in that order as the page is
// scrolled past its end, and "倒序查看" draws them newest first again. Failed before: the peers
// answered newest first whatever the page asked, so 正序 drew the same rows as 倒序.
TEST_F(HomeTour, TheCuratedSubjectsCommentsInTheOrderItsBarSwitchesTo) {
    ASSERT_NO_FATAL_FAILURE(openCuratedSubject());
    ASSERT_TRUE(driver().waitForText(QStringLiteral("新生入学指南"))) << driver().describe().toStdString();
    // The demo's 22 comments on it: "第1条评论" the newest, "第22条评论" the oldest.
    const auto comment = [](int n) { return QStringLiteral("第%1条评论").arg(n); };
    // Whether the row of comment a is drawn above that of comment b, each found from the page's top
    // (to the next page when it must): where each is drawn, on the page's whole length.
    const auto drawnAbove = [&](int a, int b) -> std::string {
        const auto top = [&](int n) {
            pf::View* row = driver().find(comment(n), true);
            auto* page = qobject_cast<GXCullingSubjectController*>(driver().screen());
            if (!row || !page || !page->subjectView()) return -1.0;
            pf::ScrollView* list = page->subjectView()->scroll();
            return row->mapTo(list, QPoint(0, 0)).y() + list->contentOffset().y();
        };
        driver().scrollToTop();
        if (!driver().scrollTo(comment(a), true)) return comment(a).toStdString() + " is not drawn";
        const double atA = top(a);
        if (!driver().scrollTo(comment(b), true)) return comment(b).toStdString() + " is not drawn";
        if (atA >= top(b)) return comment(a).toStdString() + " is drawn below " + comment(b).toStdString();
        return {};
    };
    // The bar's switch, tapped: the page's comment rows are made again, this comment's the first.
    const auto switchTo = [&](const QString& title, int first) {
        ASSERT_TRUE(driver().tap(title)) << driver().describe().toStdString();
        const auto firstRow = [&] {
            auto* page = qobject_cast<GXCullingSubjectController*>(driver().screen());
            CullingSubjectView* view = page ? page->subjectView() : nullptr;
            if (!view || view->commentRows().isEmpty() || !view->commentRows().first()->comment())
                return QString();
            return view->commentRows().first()->comment()->content;
        };
        ASSERT_TRUE(driver().waitFor([&] { return firstRow() == comment(first); }))
            << "the first row is " << firstRow().toStdString() << "\n"
            << driver().describe().toStdString();
    };
    EXPECT_EQ(drawnAbove(1, 2), std::string()) << driver().describe().toStdString();
    EXPECT_EQ(drawnAbove(14, 15), std::string()) << driver().describe().toStdString();

    switchTo(QStringLiteral("正序查看"), 22);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(driver().find(QStringLiteral("倒序查看"))) << driver().describe().toStdString();
    EXPECT_EQ(drawnAbove(22, 21), std::string()) << driver().describe().toStdString();
    EXPECT_EQ(drawnAbove(9, 8), std::string()) << driver().describe().toStdString();
    // The next page, drawn as the page is scrolled past its end, goes on oldest first.
    ASSERT_TRUE(driver().scrollTo(comment(1), true)) << driver().describe().toStdString();
    EXPECT_EQ(drawnAbove(8, 7), std::string()) << driver().describe().toStdString();
    EXPECT_EQ(drawnAbove(2, 1), std::string()) << driver().describe().toStdString();

    switchTo(QStringLiteral("倒序查看"), 1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(drawnAbove(1, 2), std::string()) << driver().describe().toStdString();
}

// The curated subject opens with its body folded under "点击查看全部", and its oldest comment ends
// its page: scrolled to the end (its next page drawn on the way), that comment's row is drawn whole
// at the foot of the list, with nothing after it. So it stays once a comment written on the page
// has come back (newest first it is drawn at the top of the comments, above where the page was
// left, and is found there) and once the body is unfolded and has grown. Failed before: the comments
// reloaded after the comment were shorter than the page had been scrolled, and the list was left
// past its end, blank; and the driver looked for the new comment only below.
TEST_F(HomeTour, TheCuratedSubjectsLastCommentEndsItsPageFoldedOrNot) {
    ASSERT_NO_FATAL_FAILURE(openCuratedSubject());
    ASSERT_TRUE(driver().waitForText(QStringLiteral("新生入学指南"))) << driver().describe().toStdString();
    auto* page = qobject_cast<GXCullingSubjectController*>(driver().screen());
    ASSERT_TRUE(page && page->subjectView());
    CullingSubjectView* view = page->subjectView();
    // The folded body's picture, which makes it taller once it comes.
    ASSERT_TRUE(driver().waitFor([&] {
        return http().requestCount(QStringLiteral("/fs/hometab/poster2.png")) > 0;
    })) << driver().describe().toStdString();
    driver().settle(1000);
    const QString more = QStringLiteral("报到流程见附表");
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("点击查看全部"))) << driver().describe().toStdString();
    ASSERT_FALSE(view->webview()->plainText().contains(more));

    // The demo's 22 comments: "第22条评论" the oldest, last of the page newest first.
    const QString oldest = QStringLiteral("第22条评论");
    const auto endsThePage = [&]() -> std::string {
        if (!driver().scrollTo(oldest, true)) return oldest.toStdString() + " is not drawn";
        pf::ScrollView* list = view->scroll();
        list->setContentOffset(
            QPointF(0, std::max(0.0, list->contentSize().height() - list->bounds().height())));
        driver().settle(300);
        if (!driver().find(oldest, true))
            return oldest.toStdString() + " is not drawn at the end of the list";
        CommentView* row = view->commentRows().isEmpty() ? nullptr : view->commentRows().last();
        if (!row || !row->comment() || row->comment()->content != oldest)
            return "the last row is another comment's";
        const double bottom = row->mapTo(list, QPoint(0, row->height())).y();
        if (std::abs(bottom - list->height()) > 1)
            return "the last row ends at " + std::to_string(bottom) + " of a list " +
                   std::to_string(list->height()) + " high";
        return {};
    };
    EXPECT_EQ(endsThePage(), std::string()) << driver().describe().toStdString();

    // A comment written on the page, from the end of its list.
    const QString words = QStringLiteral("报到那天东门有接新生的校车吗");
    driver().tap(page->btnComment());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "sendCommentController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("内容(不超过500个字)"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(words));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screen() == page; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] {
        return !view->commentRows().isEmpty() && view->commentRows().first()->comment() &&
               view->commentRows().first()->comment()->content == words;
    })) << driver().describe().toStdString();
    // The list, shorter by the comments of the next page, stays on comments of its own: none of it
    // blank past its end.
    pf::ScrollView* list = view->scroll();
    EXPECT_LE(list->contentOffset().y() + list->bounds().height(), list->contentSize().height() + 0.5);
    EXPECT_TRUE(driver().find(QStringLiteral("条评论"), true)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().scrollTo(words, true)) << driver().describe().toStdString();
    EXPECT_EQ(endsThePage(), std::string()) << driver().describe().toStdString();

    // The whole body.
    ASSERT_TRUE(driver().tap(QStringLiteral("点击查看全部"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return view->webview()->plainText().contains(more); }))
        << driver().describe().toStdString();
    driver().settle(1000);
    EXPECT_TRUE(view->btnShowMore()->isHidden());
    EXPECT_EQ(endsThePage(), std::string()) << driver().describe().toStdString();
}

// The curated subject's body in its page: all of it shows (no scroll bar takes room, the picture's
// "点击查看" is inside the body), a finger drawn up it scrolls the page and selects nothing, and
// its link opens the album it names.
TEST_F(HomeTour, TheCuratedSubjectsBodyScrollsWithItsPage) {
    ASSERT_NO_FATAL_FAILURE(openCuratedSubject());
    ASSERT_TRUE(driver().waitForText(QStringLiteral("新生入学指南"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] {
        return http().requestCount(QStringLiteral("/fs/hometab/poster2.png")) > 0;
    })) << driver().describe().toStdString();
    driver().settle(1000);
    auto* body = driver().find<pf::WebView>();
    ASSERT_TRUE(body) << driver().describe().toStdString();
    auto* page = body->findChild<QTextBrowser*>();
    ASSERT_TRUE(page && page->isVisible());
    EXPECT_FALSE(page->verticalScrollBar()->isVisible());
    EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
    // The link's words lie inside the part of the body on screen, which shows the page from its top.
    QTextCursor link = page->document()->find(QStringLiteral("点击查看"));
    ASSERT_FALSE(link.isNull());
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);
    const QRect linkRect = page->cursorRect(link);
    EXPECT_TRUE(page->viewport()->rect().contains(linkRect))
        << "the link at " << linkRect.y() << ".." << linkRect.bottom() << " in a body of "
        << page->viewport()->height();

    // A finger drawn up the body.
    pf::TableView* list = nullptr;
    for (QWidget* up = body; up && !list; up = up->parentWidget()) list = qobject_cast<pf::TableView*>(up);
    ASSERT_TRUE(list);
    const double before = list->contentOffset().y();
    const QRectF shown(QPointF(body->mapTo(driver().window(), QPoint(0, 0))), QSizeF(body->size()));
    const QRectF onScreen = shown & QRectF(driver().window()->rect());
    driver().swipe(onScreen.center(), onScreen.center() - QPointF(0, 80));
    EXPECT_GT(list->contentOffset().y(), before + 40) << "the page did not scroll";
    EXPECT_FALSE(page->textCursor().hasSelection()) << page->textCursor().selectedText().toStdString();
    // The link, moved up from under the tool bar, takes a tap.
    list->setContentOffset(QPointF(0, before + 80));
    driver().settle(300);
    ASSERT_TRUE(driver().tapLink(body, QStringLiteral("点击查看"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCullingAlbumController"; }))
        << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
