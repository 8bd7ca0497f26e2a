/*
 * Puts u1's messages to "me" into a chat store for tests, either in bulk by direct SQL or one by
 * one through the store's own insert. Both ways save the conversation first, because each message
 * row refers to it by its rowId.
 */
#include "ChatStoreFill.h"

#include "chat/GXChatStore.h"

#include <gtest/gtest.h>
#include <QSqlQuery>

void fillConversation(GXChatStore& store, qint64 messages) {
    auto partner = store.newChatter();
    partner->f_id = "u1";
    partner->f_receiverId = "me";
    ASSERT_TRUE(store.saveChatter(*partner));
    QSqlQuery query(store.database());
    // The LIMIT ends the otherwise endless recursion: with 3 messages, x runs 1, 2, 3 and serves
    // as text prefix, stanza number and both times.
    ASSERT_TRUE(
        query.exec(QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k "
                                  "LIMIT %1) INSERT INTO ChatMsg (chatter, m_msgType, m_senderId, "
                                  "m_msgContent, m_stanzaId, m_msgTime, m_recvTime) SELECT %2, '1', "
                                  "'u1', x || '-' || hex(randomblob(250)), 'stanza-' || x, x, x FROM k")
                       .arg(messages)
                       .arg(partner->rowId)));
    query.finish();
    ASSERT_TRUE(store.checkpoint());
}

void writeMessages(GXChatStore& store, int first, int count, int padding) {
    auto c = store.conversation("u1", "me");
    if (!c) {
        c = store.newChatter();
        c->f_id = "u1";
        c->f_receiverId = "me";
        ASSERT_TRUE(store.saveChatter(*c));
    }
    // The lambda returns a value, so a failed insert is reported by returning false; gtest's
    // ASSERT macros need a void function.
    ASSERT_TRUE(store.transaction([&] {
        for (int i = first; i < first + count; ++i) {
            ChatMsg m;
            m.chatter = c->rowId;
            m.m_msgType = "1";
            m.m_msgContent = QStringLiteral("m%1-").arg(i) + QString(padding, QChar('x'));
            // With first 10 and count 2, the times end in 010 and 011.
            m.m_recvTime = m.m_msgTime = 1700000000000LL + i;
            m.m_senderId = "u1";
            if (!store.insertMessage(m)) return false;
        }
        return true;
    }));
}
