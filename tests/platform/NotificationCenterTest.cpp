/*
 * These tests drive the one process-wide notification center, then a pf::Observable on its own.
 * Callbacks append a string to heard as they run, so comparing that vector checks who was called
 * and in what order. Because the center outlives each test, the fixture empties it afterwards.
 * Registrations are keyed by an observer's address, which is why plain integers can stand for
 * observers and senders.
 */
#include "platform/NotificationCenter.h"
#include "platform/Observable.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using pf::Notification;
using pf::NotificationCenter;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture and test locals by reference, so one left registered would
    // write to dead objects when the next test posts.
    void TearDown() override { center().removeAllObservers(); }
    static NotificationCenter& center() { return NotificationCenter::defaultCenter(); }
    std::vector<QString> heard;
};

TEST_F(NotificationCenterTest, DeliversInRegistrationOrderToMatchingNamesAndObjects) {
    // Only the addresses matter. All four values are 0, yet they are four distinct identities.
    const int a = 0, b = 0, sender = 0, otherSender = 0;
    center().addObserver(&a, "chatMsg", [&](const Notification&) { heard.push_back("a"); });
    center().addObserver(&b, "", [&](const Notification& n) { heard.push_back("all:" + n.name); });
    center().addObserver(&a, "chatMsg", &sender, [&](const Notification& n) {
        heard.push_back("a-from-sender:" + n.userInfo.value("msg").toString());
    });
    center().addObserver(&b, "newnotice", [&](const Notification&) { heard.push_back("b"); });

    // The post from sender reaches three observers, in registration order. The one from
    // otherSender and the one without a sender both skip the sender-bound observer, giving 3 + 2 +
    // 2 = 7 entries.
    center().postNotificationName("chatMsg", &sender, {{"msg", "hi"}});
    center().postNotificationName("chatMsg", &otherSender);
    center().postNotificationName("chatMsg");
    EXPECT_EQ(heard, (std::vector<QString>{"a", "all:chatMsg", "a-from-sender:hi", "a", "all:chatMsg", "a",
                                           "all:chatMsg"}));

    heard.clear();
    // One call drops both registrations made under a, the plain one and the sender-bound one.
    center().removeObserver(&a);
    center().postNotificationName("chatMsg", &sender);
    center().postNotificationName("newnotice");
    EXPECT_EQ(heard, (std::vector<QString>{"all:chatMsg", "all:newnotice", "b"}));
}

TEST_F(NotificationCenterTest, RemovalAndAdditionDuringDeliveryAreSafe) {
    const int first = 0, second = 0, third = 0, late = 0;
    // Declared ahead of the first callback, which captures it by reference: the real token is
    // assigned only after that callback is registered, but before the post runs it.
    NotificationCenter::Token thirdToken = 0;
    center().addObserver(&first, "n", [&](const Notification&) {
        heard.push_back("first");
        // The callback goes on using its captures after removing itself, so the center has to keep
        // it alive until it returns.
        center().removeObserver(&first);           // itself
        center().removeObserverToken(thirdToken);  // someone later in line
        center().addObserver(&late, "n", [&](const Notification&) { heard.push_back("late"); });
    });
    center().addObserver(&second, "n", [&](const Notification&) { heard.push_back("second"); });
    thirdToken = center().addObserver(&third, "n", [&](const Notification&) { heard.push_back("third"); });

    center().postNotificationName("n");
    EXPECT_EQ(heard, (std::vector<QString>{"first", "second"}));
    heard.clear();
    // The observer added during the first post missed that delivery and now comes after second,
    // its place in registration order.
    center().postNotificationName("n");
    EXPECT_EQ(heard, (std::vector<QString>{"second", "late"}));
}

TEST_F(NotificationCenterTest, ContextObserverEndsWithItsContext) {
    auto context = std::make_unique<QObject>();
    center().addObserver(context.get(), "n", [&](const Notification&) { heard.push_back("ctx"); });
    center().postNotificationName("n");
    context.reset();
    center().postNotificationName("n");
    EXPECT_EQ(heard, (std::vector<QString>{"ctx"}));
    // The registration itself is gone once the context has died, rather than just being skipped on
    // delivery.
    EXPECT_EQ(center().observerCount(), 0);
}

TEST(ObservableTest, EverySetNotifiesWithOldAndNewValueEvenWhenUnchanged) {
    pf::Observable<bool> refreshTable(false);
    std::vector<std::pair<bool, bool>> seen;
    const int owner = 0;
    refreshTable.observe([&](bool oldValue, bool newValue) { seen.emplace_back(oldValue, newValue); },
                         &owner);
    refreshTable.set(true);
    refreshTable.set(true);
    refreshTable.set(false);
    refreshTable.removeObservers(&owner);
    // The value still changes after the owner's observers are removed, but seen stays at three
    // pairs.
    refreshTable.set(true);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}, {true, false}}));
    EXPECT_TRUE(refreshTable.get());
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
