// The news and announcement subscription editors against the content peer: the grid, "全部",
// what a success tells the lists and what each failure shows and puts back.
#include "HomeTestSupport.h"

#include "platform/Render.h"

#include "home/GXAnnounceRSSController.h"
#include "home/GXNewsRSSController.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"

namespace {
namespace CAMPUS_TEST_FILE {

using peers::BusinessData;
using peers::ThriftTestServer;

class GXRSSEditorControllerTest : public ContentServerTest {
protected:
    void SetUp() override {
        ContentServerTest::SetUp();
        for (const char* name : {"GXNewsRSSChangedNotification", "GXAnnounceRSSChangedNotification"})
            pf::NotificationCenter::defaultCenter().addObserver(
                this, name, [this](const pf::Notification& n) { posted << n.name; });
    }
    void TearDown() override {
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        delete editor;
        ContentServerTest::TearDown();
    }
    template <class T>
    T* open(qint64 appid = 0) {
        auto* screen = new T();
        if constexpr (std::is_same_v<T, GXAnnounceRSSController>) screen->setAppid(appid);
        editor = screen;
        screen->view();
        EXPECT_TRUE(testing_support::spinUntil([&] { return !screen->arrButtons().isEmpty(); }));
        settle();
        return screen;
    }
    void tap(int index) {
        editor->arrButtons().at(index)->button()->sendActions(pf::Control::TouchUpInside);
        settle();
    }
    QList<bool> toggles() const {
        QList<bool> states;
        for (RSSButton* b : editor->arrButtons()) states << b->selected();
        return states;
    }

    GXRSSEditorController* editor = nullptr;
    QStringList posted;
};

TEST_F(GXRSSEditorControllerTest, NewsGridAndAllFollowTheServer) {
    peer.edit([](BusinessData& d) {
        d.newsSources.resize(3);
        for (auto& s : d.newsSources) s.subscribeStatus = 1;
    });
    open<GXNewsRSSController>();
    ASSERT_EQ(editor->arrButtons().size(), 4);
    const QList<QPointF> origins{{10, 10}, {162, 10}, {10, 60}, {162, 60}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(editor->arrButtons()[i]->frame().topLeft(), origins[i]);
    EXPECT_EQ(editor->scroll()->contentSize().height(), 106);
    EXPECT_EQ(editor->arrButtons()[0]->labTitle()->text(), "全部");
    EXPECT_EQ(toggles(), (QList<bool>{true, true, true, true}));

    {
        const QImage shot = pf::Render::toImage(editor->view(), 1);
        EXPECT_FALSE(pf::Render::isBlank(shot));
        home_test::keepShot(shot, "news-subscriptions");
    }
    // Unsubscribing one turns "全部" off once the server confirms.
    tap(2);
    EXPECT_EQ(toggles(), (QList<bool>{false, true, false, true}));
    EXPECT_EQ(peer.data().newsSources[1].subscribeStatus, 0);
    EXPECT_EQ(posted, QStringList{"GXNewsRSSChangedNotification"});

    // "全部" subscribes every source.
    tap(0);
    EXPECT_EQ(toggles(), (QList<bool>{true, true, true, true}));
    for (const auto& s : peer.data().newsSources) EXPECT_EQ(s.subscribeStatus, 1);
    EXPECT_EQ(posted.size(), 2);

    // A source the server no longer knows: its message, and the toggle goes back.
    tap(1);
    peer.edit([](BusinessData& d) { d.newsSources.erase(d.newsSources.begin()); });
    tap(1);
    EXPECT_EQ(toasts().last(), "订阅源不存在");
    EXPECT_FALSE(editor->arrButtons()[1]->selected());
    EXPECT_EQ(posted.size(), 3);

    // A failed change of all: the network message, and only "全部" goes back.
    thrift.setFault("oNewsService", "subscribeAllSource", ThriftTestServer::Fault::exception(1, "down"));
    const QList<bool> before = toggles();
    tap(0);
    EXPECT_EQ(toasts().last(), "网络异常, 请稍后再试");
    EXPECT_EQ(toggles(), before);
}

TEST_F(GXRSSEditorControllerTest, AnnouncementFailuresShowTheirMessageAndPutTheToggleBack) {
    peer.edit([](BusinessData& d) { d.announceSourceApp[8304] = 2; });
    open<GXAnnounceRSSController>(1);
    // Only the application's own sources: 8301 on, 8302 on, 8303 off.
    ASSERT_EQ(editor->arrItems().size(), 3);
    EXPECT_EQ(toggles(), (QList<bool>{false, true, true, false}));

    struct Case {
        const char* name;
        std::function<void()> arrange;
        int toggle;
        bool after;  // the toggle's state once the reply is in
        const char* toast;
    };
    const Case cases[] = {
        {"a source removed on the server",
         [&] { peer.edit([](BusinessData& d) { d.announceSources.erase(d.announceSources.begin() + 2); }); },
         3, false, "通知公告的订阅源不存在"},
        {"subscribed meanwhile: stays on",
         [&] { peer.edit([](BusinessData& d) { d.announceSources[0].subscribeStatus = 1; }); }, 0, true,
         nullptr},
        {"a failed unsubscription: back on",
         [&] {
             thrift.setFault("oAnnouncementService", "unsubscribe",
                             ThriftTestServer::Fault::exception(1, "down"), 1);
         },
         1, true, "网络异常, 请稍后再试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWindow();
        posted.clear();
        c.arrange();
        if (c.toast == nullptr) {
            // Re-subscribing a source that is on: the server refuses with 2003.
            editor->arrButtons()[1]->setSelected(false);
            tap(1);
            EXPECT_EQ(toasts(), QStringList{"不能重复订阅"});
            EXPECT_TRUE(editor->arrButtons()[1]->selected());
            EXPECT_TRUE(posted.isEmpty());
            continue;
        }
        tap(c.toggle);
        EXPECT_EQ(toasts(), QStringList{c.toast});
        EXPECT_EQ(editor->arrButtons()[c.toggle]->selected(), c.after);
        EXPECT_TRUE(posted.isEmpty());
    }

    // All of the application, then none.
    clearWindow();
    tap(0);
    EXPECT_EQ(toggles(), (QList<bool>{true, true, true, true}));
    EXPECT_EQ(posted, QStringList{"GXAnnounceRSSChangedNotification"});
    EXPECT_EQ(peer.data().announceSources.back().subscribeStatus,
              1);  // another application's source untouched
    // A failed change of all: its message, and "全部" back to what the sources say.
    thrift.setFault("oAnnouncementService", "unsubscribe4AllByAppId",
                    ThriftTestServer::Fault::exception(1, "down"));
    tap(0);
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    EXPECT_TRUE(editor->arrButtons()[0]->selected());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
