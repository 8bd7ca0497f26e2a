// A post of the friends' feed as a student walks it: its participants, then a comment of their own.
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "emoji/GXEmojiLabel.h"
#include "kit/GXNavigationBar.h"
#include "peers/HttpTestServer.h"
#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "postdetail/DynamicDetailController.h"
#include "postdetail/DynamicDetailView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {
QString TourDriverText(const pf::View* view) { return testing_support::TourDriver::textOf(view); }
}  // namespace

class PostRoadsTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(tour_steps::openFriendsFeedPost(driver()));
    }
};

// The post the feed's row named; its participants, the ones the peers listed; a comment of the
// student's own appears under it.
TEST_F(PostRoadsTour, TheParticipantsThenACommentOfTheirOwn) {
    EXPECT_TRUE(driver().waitForText(QStringLiteral("天气很好，一起去爬山吧"), true))
        << driver().describe().toStdString();
    auto* detail = qobject_cast<DynamicDetailController*>(driver().screen());
    ASSERT_TRUE(detail && detail->body());
    // Under its three pictures.
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("参与者"))) << driver().describe().toStdString();
    pf::Button* more = detail->body()->moreParticipantsButton();
    ASSERT_TRUE(more && driver().isVisible(more)) << driver().describe().toStdString();
    driver().tap(more);
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ParticipantController"; }))
        << driver().describe().toStdString();
    // The rows are the participants the peers answered.
    QStringList names;
    ASSERT_TRUE(driver().waitFor([&] {
        const auto exchanges = http().exchanges();
        for (qsizetype i = exchanges.size() - 1; i >= 0; --i) {
            if (!exchanges.at(i).target.contains("moreJoin") && !exchanges.at(i).path.contains("Join"))
                continue;
            const QJsonObject data = QJsonDocument::fromJson(exchanges.at(i).body)
                                         .object()
                                         .value("json")
                                         .toObject()
                                         .value("data")
                                         .toObject();
            names.clear();
            for (const QJsonValue& user : data.value("list").toArray())
                names << user.toObject().value("nameUser").toString();
            return !names.isEmpty();
        }
        return false;
    })) << driver().describe().toStdString();
    // The peers' log has the answer before the screen has drawn it: wait for its first row.
    ASSERT_TRUE(driver().waitForText(names.first())) << driver().describe().toStdString();
    for (const QString& name : names.mid(0, 4))
        EXPECT_TRUE(driver().scrollTo(name))
            << name.toStdString() << ": " << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }));

    // A comment from the tool bar's "评论".
    const QList<pf::View*> buttons = driver().findAll("pf::Button");
    pf::View* comment = nullptr;
    for (pf::View* view : buttons)
        if (TourDriverText(view) == QStringLiteral("评论")) comment = view;
    ASSERT_TRUE(comment) << driver().describe().toStdString();
    driver().tap(comment);
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() != "DynamicDetailController"; }))
        << driver().describe().toStdString();
    EXPECT_EQ(driver().screenClass(), "sendCommentController");
    ASSERT_TRUE(driver().tap(QStringLiteral("内容(不超过500个字)"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("算我一个，几点出发？")));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }))
        << driver().describe().toStdString();
    // The comment is under the post (and its pictures), and the count took it.
    EXPECT_TRUE(driver().waitFor([&] { return driver().scrollTo(QStringLiteral("算我一个，几点出发？")); }))
        << driver().describe().toStdString();
    // Its own three, the one its row in the feed tells, and hers.
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("评论(5)"))) << driver().describe().toStdString();
}

// A comment under the post: a tap on its words opens the comment's menu; a link in a comment of
// the student's own opens its page.
TEST_F(PostRoadsTour, ACommentsWordsOpenItsMenuAndItsLinkItsPage) {
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("第1楼的评论"), true)) << driver().describe().toStdString();
    auto* words = qobject_cast<GXEmojiLabel*>(driver().find(QStringLiteral("第1楼的评论"), true));
    ASSERT_TRUE(words) << driver().describe().toStdString();
    QRectF first;
    for (const GXEmojiLabel::DrawOp& op : words->drawOps())
        if (op.kind == GXEmojiLabel::DrawOp::Text && first.isNull()) first = op.rect;
    ASSERT_FALSE(first.isNull());
    driver().tapAt(QPointF(words->mapTo(driver().window(), first.center().toPoint())));
    // The menu: the system's action list of plain buttons.
    const auto menuShows = [&] {
        for (auto* sheet : driver().window()->findChildren<pf::ActionSheet*>())
            if (sheet->isVisible() && sheet->buttonTitleAtIndex(0) == QStringLiteral("回复评论")) return true;
        return false;
    };
    EXPECT_TRUE(driver().waitFor(menuShows, 2000)) << driver().describe().toStdString();
    if (menuShows()) {
        ASSERT_TRUE(driver().tap(QStringLiteral("取消")));
    }
    EXPECT_EQ(driver().screenClass(), "DynamicDetailController");

    // A comment holding a link, from the tool bar's "评论".
    const QString link = http().baseUrl() + QStringLiteral("/web/about.html");
    pf::View* comment = nullptr;
    for (pf::View* view : driver().findAll("pf::Button"))
        if (TourDriverText(view) == QStringLiteral("评论")) comment = view;
    ASSERT_TRUE(comment) << driver().describe().toStdString();
    driver().tap(comment);
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "sendCommentController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("内容(不超过500个字)"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("路线图 ") + link + QStringLiteral(" 看这里")));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }))
        << driver().describe().toStdString();
    // The link's first line.
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("路线图"), true)) << driver().describe().toStdString();
    pf::View* linkStart = nullptr;
    for (pf::View* view : driver().findAll("GXEmojiButton"))
        if (!linkStart && TourDriverText(view).startsWith(QStringLiteral("http://"))) linkStart = view;
    ASSERT_TRUE(linkStart) << driver().describe().toStdString();
    driver().tap(linkStart);
    EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXWebviewController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForWebPage(QUrl(link), QStringLiteral("欢迎访问校园网")))
        << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
