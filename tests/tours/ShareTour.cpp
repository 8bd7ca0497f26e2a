// Sharing a post as a student does from the run command: from the home to the feed, a post, its
// share picker, then each target. Sina Weibo and Renren are authorised on the desktop's consent
// sheet, edited and posted through the share service; QQ, Qzone and WeChat go direct and are
// recorded there.
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "peers/ThriftTestServer.h"
#include "platform/Button.h"
#include "platform/Render.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "sharing/MenuActionView.h"
#include "sharing/contentViewController.h"

#include <QDir>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class ShareTour : public TourTest {
protected:
    // The share service's requests so far, by operation ("_m") and with the "thirdparty" part.
    QStringList serviceCalls() const {
        QStringList calls;
        for (const auto& request :
             testing_support::tourPeers()->thrift.http().requests("/service/oShareService")) {
            QString call = request.queryItem("_m");
            if (request.body.startsWith("thirdparty=")) call += ":" + request.body.mid(11, 1);
            calls << call;
        }
        return calls;
    }
    // The post's more menu, then "分享": the picker over the window.
    MenuActionView* openPicker() {
        if (!driver().tap(QStringLiteral("更多"))) return nullptr;
        if (!driver().tap(QStringLiteral("分享"))) return nullptr;
        MenuActionView* picker = nullptr;
        driver().waitFor([&] { return (picker = driver().find<MenuActionView>()) != nullptr; });
        return picker;
    }
    bool saveShot(const QString& name) {
        const QImage image = pf::Render::toImage(driver().window());
        QDir().mkpath(screenshotFolder());
        image.save(screenshotFolder() + "/" + name);
        return !pf::Render::isBlank(image);
    }
};

TEST_F(ShareTour, APostSharedToEveryTarget) {
    // The home, the feed, one of its posts.
    ASSERT_NO_FATAL_FAILURE(tour_steps::openFriendsFeedPost(driver()));
    // Its comments' heading, under its three pictures.
    ASSERT_TRUE(driver().waitForText(QStringLiteral("天气很好"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().scrollTo(QStringLiteral("评论("), true); }))
        << driver().describe().toStdString();

    struct Target {
        const char* name;
        int type;
        bool consent;  // asked on the consent sheet first
        bool editor;   // edited, then posted by the share service
        QString call;  // what the share service then received
    };
    const Target targets[] = {
        {"微博", 5, true, true, "putWeibo"},        {"人人网", 0, true, true, "shareToRenren"},
        {"QQ", 4, true, false, "recordShare:1"},    {"Qzone", 3, false, false, "recordShare:1"},
        {"微信", 2, false, false, "recordShare:4"}, {"微信朋友圈", 1, false, false, "recordShare:4"},
    };
    bool pickerShot = false;
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        const int before = int(serviceCalls().size());
        MenuActionView* picker = openPicker();
        ASSERT_TRUE(picker) << driver().describe().toStdString();
        EXPECT_EQ(picker->shownTypes(), (QList<int>{1, 2, 4, 3, 0, 5}));
        if (!pickerShot) pickerShot = saveShot("ShareTour.picker.png");
        // The platform's picture is the button; its name below it is a label.
        EXPECT_TRUE(driver().find(QString::fromUtf8(target.name))) << driver().describe().toStdString();
        ASSERT_TRUE(picker->buttonForType(target.type));
        driver().tap(picker->buttonForType(target.type));
        if (target.consent) {
            ASSERT_TRUE(driver().waitForText(QStringLiteral("允许"))) << driver().describe().toStdString();
            ASSERT_TRUE(driver().tap(QStringLiteral("允许")));
        }
        if (target.editor) {
            contentViewController* editor = nullptr;
            ASSERT_TRUE(driver().waitFor([&] {
                return (editor = qobject_cast<contentViewController*>(driver().screen())) != nullptr;
            })) << driver().describe().toStdString();
            // Prefilled with the post's title in 【】 and its text.
            EXPECT_TRUE(editor->textView()->text().startsWith(QStringLiteral("【")))
                << driver().describe().toStdString();
            EXPECT_TRUE(saveShot(QStringLiteral("ShareTour.editor.%1.png").arg(target.name)));
            driver().tap(editor->sendButton());
            ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }))
                << driver().describe().toStdString();
        }
        ASSERT_TRUE(driver().waitFor([&] { return serviceCalls().size() == before + 1; }))
            << serviceCalls().join(' ').toStdString();
        EXPECT_EQ(serviceCalls().last(), target.call);
        EXPECT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QStringLiteral("分享成功")); }));
    }
    EXPECT_TRUE(pickerShot);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
