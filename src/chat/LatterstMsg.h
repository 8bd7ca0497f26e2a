#pragma once

#include <QString>

#include <optional>

// The summary of a conversation's latest message, shown in the conversation list. Times are
// milliseconds since 1970; an absent time stays empty.
struct LatterstMsg {
    qint64 rowId = 0;
    QString m_msgType;
    QString m_msgContent;
    std::optional<qint64> m_msgTime;
    std::optional<qint64> m_recvTime;
    QString m_senderId;
};
