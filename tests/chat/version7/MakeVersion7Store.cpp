// Writes 小红's (10002) chat store as the build of store version 7 left it, with that build's own
// code: make-version7-store.sh compiles this file against that build's sources (it does not build
// with the current ones). 104 messages of 小明 (10001) reached her phone before she first opened
// their conversation; the history read of that opening failed, so the conversation's history was
// never read. She scrolled up to the top, deleted his 102nd message and left: the trim dropped the
// three oldest. Version 7 kept no record of either.
#include "chat/GXChatConversation.h"
#include "chat/GXChatStore.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

QString words(int i) { return QStringLiteral("第%1条：下周三交实验报告").arg(i); }

bool write(const QString& path) {
    GXChatStore store(path);
    if (!store.isPersistent() || store.openedVersion() != 0) return false;
    auto him = store.newChatter();
    him->f_id = QStringLiteral("10001");
    him->f_receiverId = QStringLiteral("10002");
    him->f_name = QStringLiteral("小明");
    if (!store.saveChatter(*him)) return false;
    constexpr int kArrived = 104;
    constexpr qint64 kFirst = 1797500000000;
    for (int i = 1; i <= kArrived; ++i) {
        ChatMsg m;
        m.chatter = him->rowId;
        m.m_msgType = QStringLiteral("1");
        m.m_msgContent = words(i);
        m.m_msgTime = kFirst + i * 1000;
        m.m_recvTime = m.m_msgTime + 40;
        m.m_senderId = QStringLiteral("10001");
        m.m_stanzaId = QStringLiteral("v7-%1").arg(i);
        const bool stored = store.transaction([&] {
            if (!store.insertMessage(m)) return false;
            him->f_msgTime = m.m_msgTime;
            ++him->f_unreadCount;
            return store.replaceLatestMessage(*him, GXChatConversation::summaryOf(m)) &&
                   store.saveChatter(*him);
        });
        if (!stored) return false;
    }
    GXChatConversation conversation(&store, him, QStringLiteral("10002"));
    // The history is to be read; its read failed, so nothing of it is stored.
    if (!conversation.load() || him->historyRead) return false;
    conversation.pullOlder();
    int deleted = -1;
    for (int i = 0; i < conversation.messages().size(); ++i)
        if (conversation.messages()[i].m_msgContent == words(102)) deleted = i;
    if (conversation.messages().size() != kArrived || !conversation.deleteAt(deleted)) return false;
    conversation.leave();
    return store.privateHistory(*him).size() == GXChatConversation::kRetained;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_version7_store STORE\n");
        return 2;
    }
    if (!write(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "make_version7_store: the store was not written as expected\n");
        return 1;
    }
    return 0;
}
