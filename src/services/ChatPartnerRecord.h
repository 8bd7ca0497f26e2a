#pragma once

#include <QString>

// A conversation partner as the chat store keeps it ("Chatter"); the chat store implements it.
class ChatPartnerRecord {
public:
    virtual ~ChatPartnerRecord() = default;
    virtual QString fId() const = 0;
    virtual void setFId(const QString& code) = 0;
    virtual QString name() const = 0;
    virtual void setName(const QString& name) = 0;
    virtual QString iconUrl() const = 0;
    virtual void setIconUrl(const QString& url) = 0;
    virtual QString certifyURL() const = 0;
    virtual void setCertifyURL(const QString& url) = 0;
    // The current user the conversation belongs to, and the partner's sex code as text. Records
    // that keep neither answer empty and ignore changes.
    virtual QString receiverId() const { return {}; }
    virtual void setReceiverId(const QString&) {}
    virtual QString gender() const { return {}; }
    virtual void setGender(const QString&) {}
};
