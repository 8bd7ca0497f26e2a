// A chat store that cannot reach its file (another program holds it, its upgrade waits for room, no
// file can be made): the messages tab and a conversation say the history could not be read, never
// show an empty one, and show it again once the file is back (a read finds it); messages that came
// meanwhile and conversations opened meanwhile leave one conversation per partner.
#include "ChatScreensFixture.h"
#include "FullDisk.h"
#include "OldChatStore.h"
#include "chat/ChatScreens.h"
#include "chat/ChatStoreProblem.h"
#include "chat/ChatingViewController.h"
#include "chat/FriendViewController.h"
#include "chat/GXChatBody.h"
#include "kit/GXTabBarItem.h"
#include "support/ScreenToasts.h"

#include <QDir>

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

const char kHistory[] = "/sid/imService/vid/chatRecords";

class ChatStoreOffFileTest : public ChatScreensFixture {
protected:
    // The screens use store from here on, starting with a new messages tab.
    void useStore(GXChatStore* used) {
        offInbox = std::make_unique<GXChatInbox>(used);
        offInbox->setCurrentUser("me");
        GXChatServices::shared().store = used;
        GXChatServices::shared().inbox = offInbox.get();
        nav->popToRootViewController(false);
        flush();
        tab = new FriendViewController();
        tab->setManageContext(used);
        tab->setInbox(offInbox.get());
        item = std::make_unique<GXTabBarItem>();
        tab->setTabItem(item.get());
        nav->pushViewController(tab, false);
        tab->view();
        flush();
    }
    QStringList listed() const {
        QStringList ids;
        for (const auto& chatter : tab->currentChat()) ids << chatter->f_id;
        return ids;
    }
    // Whether the messages list itself says its history could not be read.
    bool listSaysUnread() const { return showsText(tab->table(), QString::fromUtf8(kChatHistoryUnreadText)); }
    // A message from u1 as the receive router hands it over.
    static QVariantMap fromU1(const QString& words, qint64 ms) {
        return {{"senderId", "u1"},
                {"receiverId", "me"},
                {"msgBody", GXChatBody::toText({{"type", "1"}, {"message", words}, {"timestamp", ms}})},
                {"recvtime", ms},
                {"stanzaId", "s-" + words}};
    }

    // The store's three ways off its file, each with the history it cannot reach: u1's
    // conversation with its messages in the fixture's file (version 6) or in a version 4 file
    // that waits for its upgrade.
    struct OffFileCase {
        const char* name;
        QString path;
        ChatStoreProblem problem;
        std::function<void()> makeUnreachable;
        std::function<void()> giveBack;
        // What the tab lists and the conversation shows once the file is back.
        QStringList listedAfter;
        int historyAfter;
        int unreadBefore;  // u1's unread count in the file
    };
    std::vector<OffFileCase> offFileCases() {
        auto u1 = conversation("u1", 1, 1000);
        message(u1, "1", "kept words", 1000, "u1");
        message(u1, "1", "more kept words", 1001, "u1");
        const QString shortDisk = dir.path() + "/short";
        EXPECT_TRUE(QDir().mkpath(shortDisk));
        disk.emplace(shortDisk);
        writeVersion4Layout(shortDisk + "/moraq.sqlite", "old store");
        const QString blocked = dir.path() + "/blocked/moraq.sqlite";
        return {
            {"held by another program",
             dir.path() + "/moraq.sqlite",
             ChatStoreProblem::HeldElsewhere,
             [] {},  // the fixture's store holds it
             [this] {
                 inbox.reset();
                 store.reset();
             },
             {"u1"},
             2,
             1},
            {"an upgrade waiting for room",
             shortDisk + "/moraq.sqlite",
             ChatStoreProblem::UpgradeWaitingForSpace,
             [this] { disk->setFull(true); },
             [this] { disk->setFull(false); },
             {"u1"},
             1,
             2},
            {"a file that cannot be made",
             blocked,
             ChatStoreProblem::Unreadable,
             [blocked] { ASSERT_TRUE(QDir().mkpath(blocked + "/inside")); },
             [blocked] { ASSERT_TRUE(QDir(blocked).removeRecursively()); },
             {},
             0,
             0},
        };
    }
    // The screens leave the store of a case.
    void leaveStore() {
        nav->popToViewController(tab, false);
        flush();
        tab->setInbox(nullptr);
        tab->setManageContext(nullptr);
        GXChatServices::shared().store = nullptr;
        GXChatServices::shared().inbox = nullptr;
        offInbox.reset();
    }
    // The conversation with u1 opened as a user's page opens it: by the partner's code.
    ChatingViewController* openConversation() {
        auto* screen = qobject_cast<ChatingViewController*>(
            GXScreenRegistry::createScreen("ChatingViewController", {{"userCode", "u1"}}));
        if (!screen) return nullptr;
        nav->pushViewController(screen, false);
        screen->view();
        testing_support::spinUntil([&] { return GXActivity::counter() == 0; }, 500);
        return screen;
    }
    void TearDown() override {
        tab = nullptr;
        ChatScreensFixture::TearDown();
        offInbox.reset();
        item.reset();
    }
    FriendViewController* tab = nullptr;
    std::unique_ptr<GXTabBarItem> item;
    std::unique_ptr<GXChatInbox> offInbox;
    std::optional<FullDisk> disk;
};

TEST_F(ChatStoreOffFileTest, AStoreOffItsFileSaysItsHistoryCouldNotBeReadUntilTheFileIsBack) {
    const QString unread = QString::fromUtf8(kChatHistoryUnreadText);
    registerChatScreens();
    for (const OffFileCase& row : offFileCases()) {
        SCOPED_TRACE(row.name);
        row.makeUnreachable();
        GXChatStore off(row.path);
        ASSERT_FALSE(off.isPersistent());
        EXPECT_EQ(off.problem(), row.problem);
        testing_support::takeToasts(*window);
        server.clearRecord();

        // The messages tab, opened and read again: the list itself says its history could not be
        // read, for as long as it cannot (a toast would be gone before the tab is looked at), and
        // takes no conversations for none.
        useStore(&off);
        tab->getSectionData();
        tab->getSectionData();
        EXPECT_TRUE(listSaysUnread());
        EXPECT_TRUE(testing_support::takeToasts(*window).isEmpty());
        EXPECT_TRUE(listed().isEmpty());
        // A conversation: the failure's words, no rows, and nothing downloaded into a store that
        // keeps nothing.
        ChatingViewController* chat = openConversation();
        ASSERT_TRUE(chat);
        EXPECT_EQ(testing_support::takeToasts(*window), QStringList{unread});
        EXPECT_EQ(chat->table()->numberOfSections(), 0);
        EXPECT_EQ(server.requestCount(kHistory), 0);
        // A room's history and a partner's look-up fail alike.
        EXPECT_FALSE(off.loadRoomHistory("c7"));
        EXPECT_FALSE(off.fetchChatters("u1"));
        nav->popToViewController(tab, false);
        flush();

        // The file back, and nothing written meanwhile: the store finds it at a read, not more
        // often than every few seconds, and the screens read it.
        row.giveBack();
        tab->getSectionData();
        EXPECT_FALSE(off.isPersistent());
        EXPECT_TRUE(listSaysUnread());
        clock.advance(GXChatStore::kFileRetryMs);
        tab->getSectionData();
        EXPECT_TRUE(off.isPersistent());
        EXPECT_EQ(off.problem(), ChatStoreProblem::None);
        EXPECT_EQ(listed(), row.listedAfter);
        EXPECT_FALSE(listSaysUnread());
        chat = openConversation();
        ASSERT_TRUE(chat);
        EXPECT_FALSE(chat->conversation()->loadFailed());
        EXPECT_EQ(chat->table()->numberOfSections(), row.historyAfter);
        EXPECT_TRUE(testing_support::takeToasts(*window).isEmpty());
        leaveStore();
    }
}

// While the store is off its file every look-up of a partner fails: it makes no conversation, for
// an incoming message (which waits on the server) or for a conversation opened by the partner's
// code. Once the file is back and saved, the partner still has one conversation, and the messages
// the server sends again go to it.
TEST_F(ChatStoreOffFileTest, AStoreBackOnItsFileKeepsOneConversationPerPartner) {
    registerChatScreens();
    for (const OffFileCase& row : offFileCases()) {
        SCOPED_TRACE(row.name);
        row.makeUnreachable();
        GXChatStore off(row.path);
        ASSERT_FALSE(off.isPersistent());
        useStore(&off);
        const qint64 first = 5000;
        // Three messages, one alone and two in a burst as the chat session keeps them: none kept.
        EXPECT_FALSE(offInbox->chatMsgComing(fromU1("one", first)));
        const bool batch = off.beginBatch();
        EXPECT_FALSE(offInbox->chatMsgComing(fromU1("two", first + 1)));
        EXPECT_FALSE(offInbox->chatMsgComing(fromU1("three", first + 2)));
        if (batch) {
            EXPECT_FALSE(off.commitBatch());
        }
        // The conversation opened as a user's page opens it, and left.
        ASSERT_TRUE(openConversation());
        nav->popToViewController(tab, false);
        flush();
        testing_support::takeToasts(*window);
        EXPECT_FALSE(off.hasChanges());

        // The file back: the chat session finds the store writes, the application saves, and the
        // server sends the messages again.
        row.giveBack();
        ASSERT_TRUE(off.canWrite());
        EXPECT_TRUE(off.save());
        for (const auto& [words, offset] : {std::pair{"one", 0}, {"two", 1}, {"three", 2}})
            EXPECT_TRUE(offInbox->chatMsgComing(fromU1(words, first + offset)));
        flush();
        const auto rows = off.conversations("u1", "me");
        ASSERT_EQ(rows.size(), 1);
        const auto history = off.loadPrivateHistory(*rows.first());
        ASSERT_TRUE(history);
        EXPECT_EQ(history->size(), row.historyAfter + 3);
        tab->getSectionData();
        EXPECT_EQ(listed(), QStringList{"u1"});
        EXPECT_EQ(rows.first()->f_unreadCount, row.unreadBefore + 3);
        leaveStore();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
