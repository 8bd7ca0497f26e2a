// What a student keeps of their own and what a circle's managers keep for it, through the
// application, after a relaunch of the application and of the peers: 小明's news subscriptions are
// his (小红's news home stays as hers), 棋艺社's room notice is the one its owner saved (小红 reads
// it in the room and on the circle's page, and her own save, once she is no manager, is refused
// with the server's words), and a comment of the demo's own threads deleted stays deleted.
#include "AccountRoads.h"
#include "TourSteps.h"
#include "demo/DemoAccounts.h"
#include "peers/ThriftTestServer.h"
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "chat/ChatMsg.h"
#include "chat/GXChatStore.h"
#include "chat/GXEditRoomNoticeController.h"
#include "circles/GXCircleDetailsView.h"
#include "home/AnnounceSegment.h"
#include "home/GXNewsController.h"
#include "home/RSSButton.h"
#include "kit/GXNavigationBar.h"
#include "platform/Label.h"
#include "platform/TextView.h"
#include "postmodels/CommentView.h"
#include "postmodels/GXComment.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace account_roads;
using testing_support::askTourPeers;
using testing_support::tourPeers;
using tour_steps::StepsTour;

const char* const kAgain = "after a relaunch of the application and of the peers";
const QString kCircles = QStringLiteral("/sid/circleService/vid");
// 棋艺社's notice as the demo starts with it.
const QString kSeededNotice = QStringLiteral("欢迎来到棋艺社聊天室，文明交流。时间:每晚 20:00-22:00");
const QString kNoticeRefusal = QStringLiteral("只有圈主和副圈主可以修改聊天室公告");

class OwnRecordTour : public StepsTour {
protected:
    // ---- the news ----

    // 校园新闻 from the home tab, its sources' bar filled.
    GXNewsController* openNews() {
        toTheTabs();
        if (!driver().tap(QStringLiteral("首页")) && !driver().waitForText(QStringLiteral("校园新闻")))
            return nullptr;
        if (!driver().tap(QStringLiteral("校园新闻")) || !waitForScreen("GXNewsController")) return nullptr;
        auto* news = qobject_cast<GXNewsController*>(driver().screen());
        driver().waitFor([&] { return news->segment() && !news->segment()->arrItems().isEmpty(); });
        return news;
    }
    // The sources the news home's bar shows, once it shows these (or what it shows at the deadline).
    QStringList newsSourcesShown(GXNewsController* news, const QStringList& expected) {
        driver().waitFor([&] { return news->segment()->arrItems() == expected; });
        return news->segment()->arrItems();
    }
    // The subscription editor's toggle of a source.
    RSSButton* toggle(const QString& source) {
        for (pf::View* view : driver().findAll("RSSButton"))
            if (auto* button = qobject_cast<RSSButton*>(view); button && button->labTitle()->text() == source)
                return button;
        return nullptr;
    }
    // Flips a source's toggle in the editor and waits for the platform to take it.
    void flip(const QString& source, bool on) {
        RSSButton* button = toggle(source);
        ASSERT_TRUE(button) << describe();
        ASSERT_NE(button->selected(), on) << source.toStdString();
        const qsizetype calls = tourPeers()->thrift.calls("oNewsService", "subscribeOneSource").size();
        driver().tap(button->button());
        ASSERT_TRUE(driver().waitFor([&] {
            return tourPeers()->thrift.calls("oNewsService", "subscribeOneSource").size() > calls;
        })) << describe();
        driver().settle(800);
        ASSERT_EQ(button->selected(), on) << describe();
    }

    // ---- 棋艺社 ----

    // 棋艺社's page from 我的圈子.
    void openChess() {
        ASSERT_TRUE(openCircleOfMine(QStringLiteral("棋艺社"), true)) << describe();
        driver().settle(1000);
    }
    // Its room notice's editor, from its introduction (the managers' rows), the notice loaded.
    GXEditRoomNoticeController* openNoticeEditor(const QString& loaded) {
        openChess();
        if (HasFatalFailure()) return nullptr;
        // The page's header opens the introduction.
        if (!driver().tap(QStringLiteral("棋艺社的同学们在这里交流。"))) return nullptr;
        if (!waitForScreen("GXCircleIntroController") || !driver().tap(QStringLiteral("聊天室公告")) ||
            !waitForScreen("GXEditRoomNoticeController"))
            return nullptr;
        auto* editor = qobject_cast<GXEditRoomNoticeController*>(driver().screen());
        driver().waitFor([&] { return editor->tvNotice() && editor->tvNotice()->text() == loaded; });
        return editor;
    }
    // Types a notice into the editor and taps its finish button.
    void save(GXEditRoomNoticeController* editor, const QString& words) {
        driver().tap(editor->tvNotice());
        ASSERT_TRUE(driver().type(words)) << describe();
        auto* bar = driver().find<GXNavigationBar>();
        ASSERT_TRUE(bar && bar->righView()) << describe();
        driver().tap(bar->righView());
    }
    // The room from 棋艺社's page, and whether its banner shows the notice.
    bool roomShows(const QString& notice) {
        // The room's button, which the notice runs across.
        auto* page = driver().find<GXCircleDetailsView>();
        if (!page) return false;
        driver().tap(page->btnChatRoom());
        if (!waitForScreen("GXCircleChatroomController")) return false;
        return driver().waitForText(notice, true);
    }
};

class SecondStudentOwnRecordTour : public OwnRecordTour {
protected:
    QString student() const override { return QStringLiteral("student2"); }
};

// 小明 switches 校园要闻 off and 院系风采 on in the subscription editor: his news home shows his
// sources, 小红's the ones she had, each after a relaunch of the application and the peers.
TEST_F(OwnRecordTour, NewsSubscriptionsChangedInTheEditorAreTheStudentsOwn) {
    const QStringList seeded{"校园要闻", "学术动态", "就业信息"};
    const QStringList his{"学术动态", "院系风采", "就业信息"};
    GXNewsController* news = openNews();
    ASSERT_TRUE(news) << describe();
    ASSERT_EQ(newsSourcesShown(news, seeded), seeded);
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView()) << describe();
    driver().tap(bar->righView());
    // The news' own subscription editor.
    ASSERT_TRUE(waitForScreen("GXNewsRSSController")) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return toggle(QStringLiteral("院系风采")) != nullptr; }))
        << describe();
    ASSERT_NO_FATAL_FAILURE(flip(QStringLiteral("校园要闻"), false));
    ASSERT_NO_FATAL_FAILURE(flip(QStringLiteral("院系风采"), true));
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GXNewsController")) << describe();
    EXPECT_EQ(newsSourcesShown(news, his), his);

    relaunchWithPeers(QStringLiteral("student2"));
    ASSERT_FALSE(HasFatalFailure());
    SCOPED_TRACE(kAgain);
    news = openNews();
    ASSERT_TRUE(news) << describe();
    EXPECT_EQ(newsSourcesShown(news, seeded), seeded) << "小红's news home";
    relaunchWithPeers(QStringLiteral("student1"));
    ASSERT_FALSE(HasFatalFailure());
    news = openNews();
    ASSERT_TRUE(news) << describe();
    EXPECT_EQ(newsSourcesShown(news, his), his) << "小明's news home";
}

// 棋艺社's room shows a line of each student's beside the demo's own lines, for both, after a
// relaunch of the application and the peers, and the demo's lines are at the times they came with,
// no copy dated anew. Failed before: every start of the peers sent the demo's lines to both students
// again at new times, after the students' own.
TEST_F(OwnRecordTour, BothStudentsRoomLinesOutliveARestartAndTheSeededLinesKeepTheirTimes) {
    const QString seeded = QStringLiteral("好的，记得准时");
    const QString his = QStringLiteral("今晚我带棋盘过去");
    const QString hers = QStringLiteral("我带两盒围棋子");
    // The room's lines in the phone's store: the times each text came with (the students share the
    // phone, and its store holds a line each of them was sent).
    const auto roomLines = [this] {
        QMap<QString, QList<qint64>> lines;
        for (const ChatMsg& m : app()->managedObjectContext()->roomHistory(QStringLiteral("31")))
            if (!lines[m.m_msgContent].contains(m.m_msgTime)) lines[m.m_msgContent] << m.m_msgTime;
        return lines;
    };
    // Opens the room (the demo's lines there), says a line and waits until it shows.
    const auto say = [this, &seeded](const QString& line) {
        ASSERT_NO_FATAL_FAILURE(openChess());
        ASSERT_TRUE(roomShows(seeded)) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("请在此输入内容"))) << describe();
        ASSERT_TRUE(driver().type(line));
        ASSERT_TRUE(driver().tap(QStringLiteral("发送"))) << describe();
        ASSERT_TRUE(driver().waitForText(line, true)) << describe();
    };
    ASSERT_NO_FATAL_FAILURE(say(his));
    const QMap<QString, QList<qint64>> seededTimes = roomLines();
    ASSERT_EQ(seededTimes.value(seeded).size(), 1) << describe();
    relaunchAs(QStringLiteral("student2"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(say(hers));
    EXPECT_TRUE(driver().find(his, true)) << describe();
    EXPECT_EQ(roomLines().value(seeded), seededTimes.value(seeded));
    relaunchAs(QStringLiteral("student1"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(openChess());
    ASSERT_TRUE(roomShows(hers)) << "his room before the restart\n" << describe();

    for (const char* student : {"student1", "student2"}) {
        SCOPED_TRACE(student);
        SCOPED_TRACE(kAgain);
        if (QLatin1String(student) == QLatin1String("student1")) {
            relaunchWithPeers(QString::fromLatin1(student));
        } else {
            relaunchAs(QString::fromLatin1(student));
        }
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(openChess());
        EXPECT_TRUE(roomShows(his)) << describe();
        EXPECT_TRUE(driver().find(hers, true)) << describe();
        // Give a start's history time to arrive, as it did before the restart.
        driver().settle(2000);
        const QMap<QString, QList<qint64>> lines = roomLines();
        for (auto it = seededTimes.begin(); it != seededTimes.end(); ++it) {
            if (it.key() == his || it.key() == hers) continue;
            EXPECT_EQ(lines.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
}

// 小明, 棋艺社's owner, saves its room notice in the editor; 小红 reads that notice on the circle's
// page and in its room after a relaunch of the application and the peers.
TEST_F(OwnRecordTour, TheRoomNoticeItsOwnerSavesIsTheOneThePageAndTheRoomShow) {
    const QString notice = QStringLiteral("本周六下午改在图书馆三楼对弈");
    GXEditRoomNoticeController* editor = openNoticeEditor(kSeededNotice);
    ASSERT_TRUE(editor) << describe();
    ASSERT_EQ(editor->tvNotice()->text(), kSeededNotice);
    ASSERT_NO_FATAL_FAILURE(save(editor, notice));
    ASSERT_TRUE(toasted(QStringLiteral("保存成功"))) << driver().toasts().join(' ').toStdString();

    relaunchWithPeers(QStringLiteral("student2"));
    ASSERT_FALSE(HasFatalFailure());
    SCOPED_TRACE(kAgain);
    ASSERT_NO_FATAL_FAILURE(openChess());
    EXPECT_TRUE(driver().waitForText(notice, true)) << "the circle's page\n" << describe();
    EXPECT_FALSE(driver().find(kSeededNotice, true)) << describe();
    EXPECT_TRUE(roomShows(notice)) << "the room\n" << describe();
}

// 小明 saves 棋艺社's room notice and goes back from the editor: the circle's page he left runs the
// new notice across its room button, and the room he opens from it shows the new notice, without
// reopening the circle.
TEST_F(OwnRecordTour, TheRoomNoticeHeSavesShowsOnThePageAndInTheRoomAtOnce) {
    const QString notice = QStringLiteral("周日上午的棋局改在活动室");
    GXEditRoomNoticeController* editor = openNoticeEditor(kSeededNotice);
    ASSERT_TRUE(editor) << describe();
    ASSERT_NO_FATAL_FAILURE(save(editor, notice));
    ASSERT_TRUE(toasted(QStringLiteral("保存成功"))) << driver().toasts().join(' ').toStdString();
    // The editor goes back to the introduction by itself; the page is under it.
    ASSERT_TRUE(waitForScreen("GXCircleIntroController")) << describe();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
    EXPECT_TRUE(driver().waitForText(notice, true)) << "the circle's page\n" << describe();
    EXPECT_FALSE(driver().find(kSeededNotice, true)) << describe();
    EXPECT_TRUE(roomShows(notice)) << "the room\n" << describe();
    EXPECT_FALSE(driver().find(kSeededNotice, true)) << describe();
}

// 小红, a vice-owner of 棋艺社 as she opens its notice's editor, is no manager by the time she saves:
// the server's refusal shows, the editor stays, and the notice is the one it was, after a relaunch.
TEST_F(SecondStudentOwnRecordTour, HerNoticeSavedOnceSheIsNoManagerIsRefusedWithTheServersWords) {
    QNetworkAccessManager manager;
    const auto appoint = [&](const char* typeMember) {
        askTourPeers(manager, "POST", kCircles + "/postCircleMemManager", peers::demo::kStudents[0].userCode,
                     QUrlQuery{{"codeUser", peers::demo::kStudents[1].userCode},
                               {"idCircle", "31"},
                               {"typeMember", typeMember}});
    };
    appoint("2");
    GXEditRoomNoticeController* editor = openNoticeEditor(kSeededNotice);
    ASSERT_TRUE(editor) << describe();
    // Her rights are taken while the editor is open.
    appoint("0");
    expectFailure(kCircles + "/modifyCircleNotice", kNoticeRefusal);
    ASSERT_NO_FATAL_FAILURE(save(editor, QStringLiteral("小红改的公告")));
    EXPECT_TRUE(toasted(kNoticeRefusal)) << driver().toasts().join(' ').toStdString();
    EXPECT_EQ(driver().screenClass(), "GXEditRoomNoticeController");

    relaunchWithPeers();
    ASSERT_FALSE(HasFatalFailure());
    SCOPED_TRACE(kAgain);
    ASSERT_NO_FATAL_FAILURE(openChess());
    EXPECT_TRUE(driver().waitForText(kSeededNotice, true)) << describe();
    EXPECT_FALSE(driver().find(QStringLiteral("小红改的公告"), true)) << describe();
}

// 小明 deletes a comment of his from the demo's own thread of a post (opened from 我的评论): it is
// gone from the post, from 我的评论 and from its count, and stays gone after a relaunch.
TEST_F(OwnRecordTour, HisSeededCommentDeletedStaysDeleted) {
    const QString words = QStringLiteral("第16楼的评论");
    CellUserHome* home = openHome();
    ASSERT_TRUE(home) << describe();
    const int before = home->btnComment()->labNumber()->text().toInt();
    driver().tap(home->btnComment()->button());
    ASSERT_TRUE(waitForScreen("GXMyCmtController")) << describe();
    ASSERT_TRUE(driver().scrollTo(words, true)) << "his seeded comment in 我的评论\n" << describe();
    ASSERT_TRUE(driver().tap(words, true)) << describe();
    ASSERT_TRUE(waitForScreen("DynamicDetailController")) << describe();
    ASSERT_TRUE(driver().scrollTo(words, true)) << describe();
    CommentView* own = nullptr;
    for (pf::View* view : driver().findAll("CommentView"))
        if (auto* row = qobject_cast<CommentView*>(view);
            row && row->comment() && row->comment()->content.startsWith(words))
            own = row;
    ASSERT_TRUE(own) << describe();
    pf::Label* name = nullptr;
    for (pf::Label* label : own->findChildren<pf::Label*>())
        if (label->text() == QStringLiteral("小明")) name = label;
    ASSERT_TRUE(name) << describe();
    driver().tap(name);
    ASSERT_TRUE(tapSheetButton(QStringLiteral("删除评论"))) << describe();
    ASSERT_TRUE(tapSheetButton(QStringLiteral("确定"))) << describe();
    ASSERT_TRUE(toasted(QStringLiteral("评论已删除"))) << driver().toasts().join(' ').toStdString();
    EXPECT_FALSE(driver().find(words, true)) << describe();

    const auto gone = [&] {
        CellUserHome* again = openHome();
        ASSERT_TRUE(again) << describe();
        EXPECT_EQ(again->btnComment()->labNumber()->text().toInt(), before - 1);
        driver().tap(again->btnComment()->button());
        ASSERT_TRUE(waitForScreen("GXMyCmtController")) << describe();
        driver().settle(1500);
        EXPECT_FALSE(driver().scrollTo(words, true)) << describe();
    };
    {
        SCOPED_TRACE("at once");
        gone();
    }
    relaunchWithPeers();
    ASSERT_FALSE(HasFatalFailure());
    SCOPED_TRACE(kAgain);
    gone();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
