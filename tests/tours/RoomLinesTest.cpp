// A circle room's lines as the relay passes them on, through the demo peers' chat server: each
// line is drawn from the record (the sender's name, head, certification badge and role, the room,
// the product code, the time) and carries of what its sender wrote only the line's kind and its
// text or media, a voice note's length read from its uploaded file; a line the room withholds is answered
// with the packet that says why, naming the line, and never confirmed. Both students are chat clients of
// their accounts.
#include "CampusRecordReads.h"

#include "RoomPhones.h"

#include <gtest/gtest.h>

#include <QHttpMultiPart>
#include <QSet>

#include <map>
#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

const QString kRoom = QStringLiteral("31");  // 棋艺社: 小明 owns it, 小红 is a member

// A chat client of each demo student, keeping what the room relay sent them and the receipts of
// their own messages.
class Phones : public room_phones::RelayPhones {
public:
    bool login() {
        QList<std::pair<QString, QString>> accounts;
        for (const auto& student : peers::demo::kStudents)
            accounts.append({QString::fromLatin1(student.userCode), QString::fromLatin1(student.chatKey)});
        if (!logIn(accounts)) return false;
        for (const auto& [code, bot] : _bots)
            QObject::connect(bot.get(), &peers::ChatRelayBot::refused,
                             [this](const QString& id, const QString& words) { refusals.insert(id, words); });
        return true;
    }
    QMap<QString, QString> refusals;  // the chat server's words, by the id of the line it refused
    // A room line of a student with every field given, asking for a receipt: its id.
    QString send(const QString& code, QVariantMap body) {
        body.insert("idCircle", kRoom);
        return _bots.at(code)->sendWithReceipt("103", body);
    }
    bool confirmed(const QString& id) const { return _receipts.contains(id); }
    // The room line holding this text (or answering the line of this id) that a student received.
    QVariantMap heard(const QString& code, const QString& key, const QString& value) const {
        for (const QVariantMap& body : _heard.value(code))
            if (body.value(key).toString() == value) return body;
        return {};
    }
};

TEST(RoomLines, ALineIsDrawnFromTheRecordAndAWithheldLineIsAnsweredNeverConfirmed) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (::testing::Test::HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    Phones phones;
    ASSERT_TRUE(phones.login()) << "the students did not log in to the chat server";
    const QString ming = QString::fromLatin1(kMing);
    const QString hong = QString::fromLatin1(kHong);
    QNetworkAccessManager network;
    const auto mute = [&](const char* on) {
        const QJsonObject answer = envelopeOf(
            network, tourPeers()->http, "POST", "/sid/circleService/vid/postCircleMemShutup", kMing,
            {{"codeUser", hong}, {"idCircle", kRoom}, {"flagShutup", QString::fromLatin1(on)}});
        EXPECT_EQ(answer.value("state").toInt(), 1) << QJsonDocument(answer).toJson().toStdString();
    };

    // A line of the speaker as the listener receives it: its fields, and what it says of the
    // sender's badge, product and kind of message.
    int lines = 0;
    const auto heardAs = [&](const QString& speaker, const QString& listener, QVariantMap body) {
        const QString words = QStringLiteral("第%1句").arg(++lines);
        body.insert("message", words);
        const QString id = phones.send(speaker, body);
        if (id.isEmpty()) return std::string("not sent");
        testing_support::spinUntil([&] { return !phones.heard(listener, "message", words).isEmpty(); },
                                   10000);
        const QVariantMap line = phones.heard(listener, "message", words);
        if (line.isEmpty()) return std::string("never heard");
        const QString badge = line.value("userCertifyUrl").toString();
        // The badge the speaker's page shows.
        const QString own = envelopeOf(network, tourPeers()->http, "POST",
                                       QString::fromLatin1(peers::PeopleDetailPeer::kUserInfo),
                                       listener.toLatin1(), {{"codeUser", speaker}})
                                .value("data")
                                .toObject()
                                .value("userCertifyUrl")
                                .toString();
        return "fields " + QStringList(line.keys()).join(',').toStdString() + "; badge " +
               (!line.contains("userCertifyUrl") ? std::string("not said")
                : badge.isEmpty()                ? std::string("none")
                : badge == own                   ? std::string("the page's")
                                                 : badge.toStdString()) +
               "; product " + line.value("codeProduct").toString().toStdString() + "; greeting " +
               (line.contains("extensionType") ? line.value("extensionType").toString().toStdString()
                                               : std::string("no"));
    };
    // A voice note uploaded as the composer uploads one: its address.
    const auto uploadVoice = [&](const QByteArray& bytes) {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=\"audio\"; filename=\"voice.caf\""));
        part.setBody(bytes);
        form->append(part);
        QNetworkRequest request(tourPeers()->http.url(QStringLiteral("/file/sid/message/flagTemp/0/")));
        request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + kHong);
        QNetworkReply* reply = network.post(request, form);
        form->setParent(reply);
        testing_support::spinUntil([reply] { return reply->isFinished(); });
        const QJsonObject envelope =
            QJsonDocument::fromJson(reply->readAll()).object().value("json").toObject();
        reply->deleteLater();
        return envelope.value("data").toArray().at(0).toObject().value("filePath").toString();
    };
    const std::string drawn =
        "fields codeProduct,codeUser,iconUser,idCircle,isCircleManager,isCircleOwner,message,nameUser,"
        "timestamp,type,userCertifyUrl; ";

    struct Row {
        const char* what;
        std::function<std::string()> tried;
        std::string expected;
    };
    const Row rows[] = {
        // Failed before: every field passed as written, his badge and greeting mark among them. No
        // client sends a line naming its sender's badge, name or role: the chat server refuses it.
        {"a line that says more of its sender than is hers to say",
         [&] {
             const QString id = phones.send(hong, {{"type", "1"},
                                                   {"message", QStringLiteral("冒名的话")},
                                                   {"userCertifyUrl", "http://127.0.0.1:9/badge.png"},
                                                   {"extensionType", "2"},
                                                   {"nameUser", QStringLiteral("冒名")},
                                                   {"isCircleOwner", "1"}});
             testing_support::spinUntil([&] { return phones.refusals.contains(id); }, 10000);
             return "refused: " + phones.refusals.value(id, "nothing").toStdString() + "; heard by him: " +
                    (phones.heard(ming, "message", QStringLiteral("冒名的话")).isEmpty() ? "no" : "yes");
         },
         "refused: 消息格式不正确，未能发送; heard by him: no"},
        // What a client says beside a line (its product, place and version) is the relay's to say.
        {"a line with the facts of its client",
         [&] {
             return heardAs(
                 hong, ming,
                 {{"type", "1"}, {"codeProduct", "999"}, {"latitude", "1.0"}, {"numVersion", "9.9"}});
         },
         drawn + "badge none; product 102; greeting no"},
        // Failed before: his badge was never said, so each member kept what a line once named.
        {"a certified member's line",
         [&] {
             return heardAs(ming, hong, {{"type", "1"}, {"codeProduct", "102"}});
         },
         drawn + "badge the page's; product 102; greeting no"},
        // Failed before: the sender's length was drawn ("fields audioTime,…").
        {"a voice note naming no file the campus holds has no length",
         [&] {
             return heardAs(hong, ming, {{"type", "3"}, {"audioTime", "00:04"}, {"codeProduct", "999"}});
         },
         drawn + "badge none; product 102; greeting no"},
        // Failed before: "length 99999", the sender's word.
        {"a voice note's length is its file's, whatever its sender says",
         [&] {
             const QString address = uploadVoice("campus-voice 4000");  // four seconds
             if (address.isEmpty()) return std::string("not uploaded");
             const QString id =
                 phones.send(hong, {{"type", "3"}, {"message", address}, {"audioTime", "99999"}});
             if (id.isEmpty()) return std::string("not sent");
             testing_support::spinUntil([&] { return !phones.heard(ming, "message", address).isEmpty(); },
                                        10000);
             const QVariantMap line = phones.heard(ming, "message", address);
             if (line.isEmpty()) return std::string("never heard");
             return "length " + (line.contains("audioTime") ? line.value("audioTime").toString().toStdString()
                                                            : std::string("none"));
         },
         "length 00:04"},
        // Failed before: answered 106 naming nothing, and confirmed as if passed on.
        {"a muted member's line",
         [&] {
             mute("1");
             const QString id = phones.send(hong, {{"type", "1"}, {"message", QStringLiteral("禁言中")}});
             testing_support::spinUntil([&] { return !phones.heard(hong, "type", "106").isEmpty(); }, 10000);
             const bool named = testing_support::spinUntil(
                 [&] { return !phones.heard(hong, "idMessage", id).isEmpty(); }, 3000);
             mute("0");
             // Her next line, once confirmed: a receipt of the muted one would have come before.
             const QString next = phones.send(hong, {{"type", "1"}, {"message", QStringLiteral("解禁了")}});
             if (!testing_support::spinUntil([&] { return phones.confirmed(next); }, 10000))
                 return std::string("her next line was never confirmed");
             return std::string("answered ") + (named ? "naming it" : "naming nothing") + "; " +
                    (phones.confirmed(id) ? "confirmed" : "never confirmed") + "; heard by him: " +
                    (phones.heard(ming, "message", QStringLiteral("禁言中")).isEmpty() ? "no" : "yes");
         },
         "answered naming it; never confirmed; heard by him: no"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.tried(), row.expected);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
