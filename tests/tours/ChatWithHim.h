#pragma once

// The fixture of the tours that follow 小红's conversation with 小明 (student2 and student1): her
// phone, the campus's history of the two as the peers tell it to her, and the conversation her
// phone holds.
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "chat/Chatter.h"
#include "chat/GXChatStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <memory>
#include <string>

namespace chat_with_him {

class ChatWithHimTour : public testing_support::TourTest {
protected:
    QString student() const override { return QStringLiteral("student2"); }
    std::string describe() { return driver().describe().toStdString(); }
    // A message as the comparison reads it: who sent what of which kind.
    static QString line(const QString& sender, const QString& type, const QString& content) {
        return sender + " " + type + " " + content;
    }
    // Her conversation with him as the campus's history tells it to her, oldest first.
    QStringList record() {
        const QJsonObject answer =
            QJsonDocument::fromJson(testing_support::askTourPeers(
                                        _manager, "POST", QStringLiteral("/sid/imService/vid/chatRecords"),
                                        "10002", {{"codeUser", QStringLiteral("10001")}}))
                .object();
        QStringList lines;
        for (const QJsonValue& v :
             answer.value("json").toObject().value("data").toObject().value("list").toArray()) {
            const QJsonObject m = v.toObject();
            lines << line(m.value("codeSender").toString(), m.value("type").toString(),
                          m.value("content").toString());
        }
        return lines;
    }
    std::shared_ptr<Chatter> conversationWithHim() {
        return app()->managedObjectContext()->conversation(QStringLiteral("10001"), QStringLiteral("10002"));
    }

    QNetworkAccessManager _manager;
};

}  // namespace chat_with_him
