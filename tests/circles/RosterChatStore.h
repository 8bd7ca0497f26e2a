/*
 * Keeps chat partners in a plain list so that tests can run the chat store interface without a
 * database. Inserting adds a blank record and hands back the same shared object, which the caller
 * then fills through its setters; a later look-up compares ids at that moment and so sees those
 * changes at once.
 */
#pragma once

// Chat partners in memory for the circle tests: the member list's chats store and find them here.
#include "services/ChatPartnerRecord.h"
#include "services/ChatStoreAccess.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace circles_testing {

class RosterPartner final : public ChatPartnerRecord {
public:
    QString fId() const override { return _id; }
    void setFId(const QString& code) override { _id = code; }
    QString name() const override { return _name; }
    void setName(const QString& name) override { _name = name; }
    QString iconUrl() const override { return _icon; }
    void setIconUrl(const QString& url) override { _icon = url; }
    QString certifyURL() const override { return {}; }
    // The certify address is dropped, and its getter stays empty whatever was set.
    void setCertifyURL(const QString&) override {}
    QString receiverId() const override { return _receiver; }
    void setReceiverId(const QString& code) override { _receiver = code; }
    QString gender() const override { return _gender; }
    void setGender(const QString& sex) override { _gender = sex; }

private:
    QString _id, _name, _icon, _receiver, _gender;
};

// A chat store of partners in memory, with a switch that makes the look-up fail.
class RosterChatStore final : public ChatStoreAccess {
public:
    std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> fetchChatters(const QString& code) override {
        // A failed look-up gives no list at all, which callers can tell from an empty list,
        // meaning nobody has that id.
        if (failFetch) return std::nullopt;
        QList<std::shared_ptr<ChatPartnerRecord>> found;
        for (const auto& p : partners)
            if (p->fId() == code) found.append(p);
        return found;
    }
    std::shared_ptr<ChatPartnerRecord> insertChatter() override {
        // The new record has an empty id until setFId is called, so until then only a look-up for
        // an empty code finds it.
        partners.append(std::make_shared<RosterPartner>());
        return partners.last();
    }
    bool save() override {
        // Nothing is written, as the list is already current; tests read the count instead.
        ++saves;
        return true;
    }
    int countUnreadCircleMessages(const QString&) override { return 0; }

    QList<std::shared_ptr<ChatPartnerRecord>> partners;
    bool failFetch = false;
    int saves = 0;
};

}  // namespace circles_testing
