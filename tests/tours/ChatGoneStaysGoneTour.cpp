// What 小红 deleted from her conversation with 小明, and what leaving it trimmed, stays gone when her
// phone's chat store comes from version 6 or 7: the upgrade makes it the current one and the
// conversation opens again beside the campus's history of the two, which still holds every
// message. None of them is back; every other message is there once, in order. Failed before: the
// upgrade counted every conversation's history as never read, and its first opening put back from
// the campus's history each message she had deleted and each one the trim had dropped.
#include "ChatWithHim.h"

#include "../chat/OldChatStore.h"
#include "chat/ChatMsg.h"
#include "chat/ChatingViewController.h"
#include "chat/GXChatConversation.h"

#include <QFile>

namespace {
namespace CAMPUS_TEST_FILE {

class ChatGoneStaysGoneTour : public chat_with_him::ChatWithHimTour {
protected:
    static QStringList lines(const QList<ChatMsg>& messages) {
        QStringList list;
        for (const ChatMsg& m : messages) list << line(m.m_senderId, m.m_msgType, m.m_msgContent);
        return list;
    }
    QStringList held() {
        const auto chatter = conversationWithHim();
        return chatter ? lines(app()->managedObjectContext()->privateHistory(*chatter)) : QStringList();
    }
    // Opens the conversation from the messages tab; the screen, or null.
    ChatingViewController* openConversation() {
        if (!driver().tap(QStringLiteral("消息")) || !driver().waitForText(QStringLiteral("小明")) ||
            !driver().tap(QStringLiteral("小明")) ||
            !driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }))
            return nullptr;
        return qobject_cast<ChatingViewController*>(driver().screen());
    }
    // What the screen holds of the conversation, the kept-back older messages first.
    static QStringList shown(ChatingViewController* screen) {
        return lines(screen->conversation()->restData()) + lines(screen->conversation()->messages());
    }
};

TEST_F(ChatGoneStaysGoneTour, WhatSheDeletedAndWhatTheTrimDroppedStayGoneAfterAnUpgradeFromVersion6) {
    constexpr int kSent = 104;
    const auto words = [](int i) { return QStringLiteral("第%1条：周末一起去图书馆吗").arg(i); };
    // His phone writes to hers while it runs.
    QStringList texts;
    for (int i = 1; i <= kSent; ++i) texts << words(i);
    ASSERT_NO_FATAL_FAILURE(hisPhoneWrites(texts, 60000));
    const QStringList campus = record();
    ASSERT_GT(campus.size(), held().size()) << "the campus holds no earlier message of the two";
    ASSERT_GT(campus.size(), GXChatConversation::kRetained + 1);

    // She opens their conversation: its history is read, every message once.
    ChatingViewController* screen = openConversation();
    ASSERT_TRUE(screen) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return shown(screen) == campus; }, 20000))
        << "shown: " << shown(screen).size() << " of " << campus.size();
    // She deletes one of his messages, then leaves: the oldest beyond the hundred are trimmed.
    const QString deleted = words(kSent - 2);
    ASSERT_TRUE(driver().tap(deleted)) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("删除这条消息"))) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().find(deleted); })) << describe();
    ASSERT_TRUE(driver().back()) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() != "ChatingViewController"; }));
    QStringList expected = campus;
    expected.removeAll(line("10001", "1", deleted));
    const QStringList trimmed = expected.mid(0, expected.size() - GXChatConversation::kRetained);
    expected = expected.mid(trimmed.size());
    ASSERT_FALSE(trimmed.isEmpty());
    ASSERT_EQ(held(), expected);

    // Her phone's store as version 6 wrote it, upgraded at the next launch.
    const QString store = app()->managedObjectContext()->path();
    relaunch([&] { rewriteAsVersion6(store); });
    ASSERT_EQ(app()->managedObjectContext()->openedVersion(), 6);
    screen = openConversation();
    ASSERT_TRUE(screen) << describe();
    driver().settle(1500);
    const QStringList after = shown(screen);
    EXPECT_EQ(after, expected);
    EXPECT_FALSE(after.contains(line("10001", "1", deleted))) << "the deleted message is back";
    for (const QString& gone : trimmed)
        EXPECT_FALSE(after.contains(gone)) << "trimmed, and back: " << gone.toStdString();
    EXPECT_EQ(held(), expected);
    EXPECT_TRUE(driver().waitForText(words(kSent))) << describe();
}

// Her phone's chat store as the build of store version 7 left it (tests/chat/version7: written by
// that build's own code). 104 of his messages reached it before she first opened their
// conversation, whose history read then failed; she scrolled up, deleted his 102nd and left, and the
// trim dropped the three oldest. The campus's history of the two holds every one of them. The new
// build opens the store and the conversation: what went stays gone, the rest shows once, in order.
// Failed before: a version-7 store counted as one that records what went, its conversation read
// the history at its first opening and put back the deleted message and the trimmed ones.
TEST_F(ChatGoneStaysGoneTour, WhatWentFromAVersion7StoreWhoseHistoryWasNeverReadStaysGone) {
    // The words the store's maker wrote (MakeVersion7Store.cpp).
    const auto words = [](int i) { return QStringLiteral("第%1条：下周三交实验报告").arg(i); };
    constexpr int kSent = 104;
    QStringList texts;
    for (int i = 1; i <= kSent; ++i) texts << words(i);
    ASSERT_NO_FATAL_FAILURE(hisPhoneWrites(texts, 60000));
    const QString deleted = line("10001", "1", words(102));
    ASSERT_TRUE(record().contains(deleted)) << "the campus holds no history of the two";
    QStringList expected;
    for (int i = 4; i <= kSent; ++i)
        if (i != 102) expected << line("10001", "1", words(i));

    const QString store = app()->managedObjectContext()->path();
    relaunch([&] {
        for (const char* end : {"", "-wal", "-shm"}) QFile::remove(store + QLatin1String(end));
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(CAMPUS_SOURCE_DIR "/tests/chat/version7/moraq-version7.sqlite"), store));
        QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner);
    });
    ASSERT_EQ(app()->managedObjectContext()->openedVersion(), 7);
    ASSERT_EQ(held(), expected) << "the store is not the one version 7 left";
    ChatingViewController* screen = openConversation();
    ASSERT_TRUE(screen) << describe();
    ASSERT_TRUE(driver().waitForText(words(kSent))) << describe();
    driver().settle(1500);
    EXPECT_TRUE(driver().find(words(103))) << describe();
    EXPECT_FALSE(driver().find(words(102))) << "the deleted message is back on her screen";
    const QStringList after = shown(screen);
    EXPECT_FALSE(after.contains(deleted)) << "the deleted message is back";
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(after.contains(line("10001", "1", words(i))))
            << "trimmed, and back: " << words(i).toStdString();
    EXPECT_EQ(after, expected);
    EXPECT_EQ(held(), expected);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
