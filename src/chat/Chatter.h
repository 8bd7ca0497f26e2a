#pragma once

#include "services/ChatPartnerRecord.h"
#include "services/PendingCall.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// A conversation partner, and at the same time the current user's conversation with it: one row
// per (f_id, f_receiverId). Rows without an owner are kept for chat-room senders and look-ups.
// The store hands out one object per row; changes are written by GXChatStore::saveChatter() (or
// save(), for changes made through the ChatPartnerRecord setters).
class Chatter final : public ChatPartnerRecord, public std::enable_shared_from_this<Chatter> {
public:
    Chatter() = default;
    ~Chatter() override;
    Chatter(const Chatter&) = delete;
    Chatter& operator=(const Chatter&) = delete;

    // Partner codes with a meaning of their own.
    static constexpr char kSystemUser[] = "100";
    static constexpr char kFeedbackUser[] = "101";
    static constexpr char kNoticeRelay[] = "102";
    static constexpr char kRoomRelay[] = "103";

    qint64 rowId = 0;  // 0 until stored
    QString f_id;
    QString f_receiverId;
    QString f_name;
    QString f_iconUrl;
    QString f_gender = QStringLiteral("0");
    std::optional<qint64> f_msgTime;  // milliseconds since 1970; empty after a cleared history
    int f_unreadCount = 0;
    QString f_hasClearHistory;
    QString f_certifyURL;
    bool f_certification = false;
    bool isShutup = false;
    bool isBlack = false;
    // The conversation's history was read from the campus once (the private chat reads it once,
    // whatever arrived before it was first opened).
    bool historyRead = false;

    // In this run only: 2 once the partner's basic information was downloaded.
    int flag = 0;
    // Changed through the ChatPartnerRecord setters since the last write.
    bool dirty = false;

    // The partner's avatar from the chat file cache; null when it is not there. Never downloads.
    QImage getHeadIcon() const;
    // The picture name of the default avatar of f_gender (the girl's for "2", else the boy's), shown
    // while the partner has no avatar of its own.
    QString defaultHead() const;
    // Refreshes the partner's certification once per run; posts "fcertchanged" when it arrived.
    void downloadBasicInfo();
    // Cancels the running request, dropping its callbacks.
    void clearRequest();
    bool hasRunningRequest() const { return bool(_request); }

    // ChatPartnerRecord
    QString fId() const override { return f_id; }
    void setFId(const QString& code) override { set(f_id, code); }
    QString name() const override { return f_name; }
    void setName(const QString& name) override { set(f_name, name); }
    QString iconUrl() const override { return f_iconUrl; }
    void setIconUrl(const QString& url) override { set(f_iconUrl, url); }
    QString certifyURL() const override { return f_certifyURL; }
    void setCertifyURL(const QString& url) override { set(f_certifyURL, url); }
    QString receiverId() const override { return f_receiverId; }
    void setReceiverId(const QString& code) override { set(f_receiverId, code); }
    QString gender() const override { return f_gender; }
    void setGender(const QString& gender) override { set(f_gender, gender); }

private:
    void set(QString& field, const QString& value) {
        if (field == value) return;
        field = value;
        dirty = true;
    }
    PendingCall _request;
};
