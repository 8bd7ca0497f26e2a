// The rating screen: stars, the bound-platform list, authorising and binding a platform through
// the share module, the stored choices and the saved rating with its share targets.
#include "TakeawayOrderFixture.h"

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "sharing/ShareManager.h"
#include "takeaway/order/GoodsCommentController.h"
#include "takeaway/order/ZuzOraCommentStarView.h"

#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

// Kept in a global because a Qt message handler is a plain function and cannot carry state of its
// own. captureLog passes messages on to it, and the log test reinstalls it at its end.
QtMessageHandler previousHandler = nullptr;
// Points at a list local to the log test, so it goes back to null before that list is destroyed;
// while it is null, captureLog stores nothing.
QStringList* capturedLog = nullptr;

void captureLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (capturedLog) capturedLog->append(message);
    if (previousHandler) previousHandler(type, context, message);
}

class GoodsRatingTest : public TakeawayOrderTest {
protected:
    // The share manager and the standard defaults are shared by the whole process, so a choice
    // left by one test would otherwise decide which switches the next one finds on.
    void SetUp() override {
        TakeawayOrderTest::SetUp();
        ShareManager::instance().resetForTesting();
        for (const char* key :
             {GoodsCommentController::kSinaSelectedKey, GoodsCommentController::kRenrenSelectedKey})
            pf::UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
    }
    // The answer is captured by value because the handler runs later, when the caller's temporary
    // object is gone. Call it before open().
    void bound(const QJsonObject& data) {
        server.handle("*", kBoundList, [data](const peers::HttpTestServer::Request&) {
            return peers::HttpTestServer::Reply::ok(data);
        });
    }
    GoodsCommentController* open(int productId = 3007) {
        auto* screen = new GoodsCommentController();
        screen->setProductId(productId);
        return push(screen);
    }
};

TEST_F(GoodsRatingTest, StarsFollowTheTap) {
    ZuzOraCommentStarView stars(QRectF(0, 0, 125, 30));
    // The counts fit five stars of 25 each across the 125 width: 24 is still in the first, 25
    // already starts the second, and 110 / 25 = 4 full stars before the tap makes five.
    for (const auto& [x, count] : {std::pair{24.0, 1}, {25.0, 2}, {110.0, 5}}) {
        stars.tapAt(x);
        EXPECT_EQ(stars.starCount(), count) << x;
    }
}

TEST_F(GoodsRatingTest, BoundListStoredChoicesAndTargets) {
    // "renren" as the empty text counts as not bound; Sina Weibo bound with its stored choice on.
    bound(QJsonObject{{"sina", true}, {"renren", ""}});
    // Stored before open() so that the screen finds it; Renren's key stays absent after SetUp.
    pf::UserDefaults::standardUserDefaults().setBool(
        true, QString::fromLatin1(GoodsCommentController::kSinaSelectedKey));
    auto* screen = open();
    EXPECT_TRUE(screen->isSinaBinded());
    EXPECT_FALSE(screen->isRenRenBinded());
    EXPECT_TRUE(screen->sinaButton()->isSelected());
    EXPECT_EQ(screen->sinaLabel()->text(), QStringLiteral("分享到新浪微博"));
    EXPECT_EQ(screen->renrenLabel()->text(), QStringLiteral("分享到人人  绑定"));
    EXPECT_TRUE(nonBlank(screen));

    // With stars 25 wide, 80 lies past three full ones, so the fourth is hit and "4" is saved.
    screen->starView()->tapAt(80);
    screen->textView()->setText(QStringLiteral("好吃"));
    screen->publishButtonClick();
    settle();
    // The size is asserted fatally because the lines below index saved[0]. Arguments are compared
    // as text, so even the space in "[0, 1]" counts.
    const auto saved = peer.calls("oProductService", "assessing");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].arguments[0], "3007");
    EXPECT_EQ(saved[0].arguments[1], "4");
    EXPECT_EQ(saved[0].arguments[2], "好吃");
    EXPECT_EQ(saved[0].arguments[3], "[0, 1]");
    EXPECT_TRUE(toasts().contains(QStringLiteral("点评成功")));
    EXPECT_FALSE(pf::UserDefaults::standardUserDefaults().boolForKey(
        QString::fromLatin1(GoodsCommentController::kRenrenSelectedKey)));
}

TEST_F(GoodsRatingTest, BindingAPlatformSendsItsAccountAndNeverLogsTheToken) {
    bound(QJsonObject{});
    QStringList log;
    // Set before the handler is installed, and both before the screen opens, so the whole binding
    // flow is recorded.
    capturedLog = &log;
    previousHandler = qInstallMessageHandler(captureLog);
    int binds = 0;
    server.handle("POST", kAddBound, [&binds](const peers::HttpTestServer::Request&) {
        // The first binding is refused, the second accepted.
        return ++binds == 1
                   ? peers::HttpTestServer::Reply::envelope(0, 1, QStringLiteral("该账号已绑定其他用户"))
                   : peers::HttpTestServer::Reply::ok();
    });
    auto* screen = open();
    CredentialObj renren;
    renren.type = GoodsCommentController::kRenrenType;
    renren.userID = QStringLiteral("rr-42");
    renren.accessToken = QStringLiteral("secret-token-renren");
    // 12600 ms after the epoch is 12.6 s, while the form is expected to carry 13; a value cut down
    // to 12 would fail.
    renren.expirationDate = QDateTime::fromMSecsSinceEpoch(12600, Qt::UTC);
    ShareManager::instance().scriptAuthorisation(GoodsCommentController::kRenrenType, renren);
    ShareManager::instance().scriptAuthorisation(GoodsCommentController::kSinaType, renren);

    // Refused: the message, and Renren is signed out; the switch stays off.
    screen->checkButtonClick(screen->renrenButton());
    // Checked before the clock moves: the tap alone must not turn the switch on, as the server has
    // not accepted anything yet.
    EXPECT_FALSE(screen->renrenButton()->isSelected());
    clock.advance(1000);
    settle();
    ASSERT_EQ(server.requests(kAddBound).size(), 1);
    const auto first = server.requests(kAddBound).first();
    EXPECT_EQ(first.formField(QStringLiteral("source")), QStringLiteral("03"));
    EXPECT_EQ(first.formField(QStringLiteral("accountId")), QStringLiteral("rr-42"));
    EXPECT_EQ(first.formField(QStringLiteral("expiresIn")), QStringLiteral("13"));
    EXPECT_TRUE(toasts().contains(QStringLiteral("该账号已绑定其他用户")));
    EXPECT_TRUE(ShareManager::instance().recordedCalls().join(',').contains(QStringLiteral("loginout:0")));
    EXPECT_FALSE(screen->renrenButton()->isSelected());

    // Accepted: bound, plain caption, the switch on.
    screen->checkButtonClick(screen->renrenButton());
    clock.advance(1000);
    settle();
    EXPECT_TRUE(screen->isRenRenBinded());
    EXPECT_TRUE(screen->renrenButton()->isSelected());
    EXPECT_EQ(screen->renrenLabel()->text(), QStringLiteral("分享到人人"));

    // The old handler returns before the loop, so nothing can be appended to the list while it is
    // being walked.
    qInstallMessageHandler(previousHandler);
    capturedLog = nullptr;
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QStringLiteral("secret-token-renren"))) << line.toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
