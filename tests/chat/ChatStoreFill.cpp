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
