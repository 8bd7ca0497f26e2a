// A student's own rules act on the one they rule. 小红 puts 小明 on her black list, or turns one of
// her message settings (消息设置) off; he then tries, as the client does, what the rule forbids him:
// to follow her (the user centre's follow and the friend service's), to comment on her post, to greet
// her, to read her page's offers, to write to her through the real chat server. Each is refused with
// the words his client shows (the endpoint's message; the chat server's error under his message's
// id, which leaves it failed on his screen, and its notice "16"), also after the peers started again
// from their state file; and once she takes the rule back it is let again, after a restart too. A
// message refused never reaches her: the one he sends once she let him again is the first she gets.
#include "../chat/ChatSessionSupport.h"
#include "CampusRecordReads.h"

#include "chat/GXChatInbox.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/ChatRelayBot.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PeopleFindPeer.h"
#include "peers/PostComposerPeer.h"
#include "peers/UserCenterPeer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;
// The words the client shows for each refusal (the endpoint's message, the chat notice's).
constexpr char kFollowBlacklisted[] = "对方已将你加入黑名单，你不能关注Ta";
constexpr char kCommentBlacklisted[] = "对方已将你加入黑名单，你不能评论Ta";
constexpr char kGreetBlacklisted[] = "对方已将你加入黑名单，你不能和Ta打招呼";
constexpr char kMessageBlacklisted[] = "对方已将你加入黑名单，你不能给Ta发私信";
constexpr char kMessageSettings[] = "对方设置了私信权限，你暂时不能给Ta发私信";
constexpr char kRulesNotKept[] = "设置失败，请稍后再试";
// The chat server's words for a message in a form no client of the campus sends.
constexpr char kNotAClientMessage[] = "消息格式不正确，未能发送";

// The chat host of one student's chat side: the notices the session hands on (from "102").
class NoticeHost final : public GXChatSessionHost {
public:
    bool shouldReconnect() const override { return false; }
    void setShouldReconnect(bool) override {}
    bool canTip() const override { return false; }
    void setCanTip(bool) override {}
    void enableTip() override {}
    void handleNotice(const std::shared_ptr<GXIMMessage>&) override {}
    void handleNoticeBody(const QVariantMap& body) override { notices.append(body); }
    QList<QVariantMap> notices;
};

// One student's chat side of the application (store, inbox, session, outbox) on the tour peers'
// chat server; start() logs in again (after the peers started again), keeping the store.
struct ChatSide {
    ChatSide(QString user, QString storePath) : user(std::move(user)), storePath(std::move(storePath)) {}
    QString user, storePath;
    NoticeHost host;
    std::unique_ptr<GXChatStore> store;
    std::unique_ptr<GXChatInbox> inbox;
    std::unique_ptr<GXXMPPChatSession> session;
    std::unique_ptr<GXChatOutbox> outbox;

    bool start() {
        stop();
        peers::ProsodyServer& chat = tourPeers()->chat;
        QString key;
        for (const auto& account : peers::demo::kStudents)
            if (user == QLatin1String(account.userCode)) key = QString::fromLatin1(account.chatKey);
        chat_session_testing::wireChatSide(user, storePath, &host, chat.caCertificatePath(),
                                           chat.clientPort(), store, inbox, session);
        session->setAccount(user, key);
        outbox = std::make_unique<GXChatOutbox>(store.get(), session.get(), user);
        session->setupStream();
        session->connect();
        return testing_support::spinUntil([this] { return session->isOnline(); }, 20000);
    }
    void stop() {
        outbox.reset();
        session.reset();
        inbox.reset();
        store.reset();
    }
    std::shared_ptr<Chatter> conversationWith(const QString& code) {
        if (auto c = inbox->getSpecificUser(code)) return c;
        auto c = store->newChatter();
        c->f_id = code;
        c->f_receiverId = user;
        store->saveChatter(*c);
        return c;
    }
    // The texts code sent us, oldest first.
    QStringList received(const QString& code) {
        QStringList texts;
        for (const ChatMsg& m : store->privateHistory(*conversationWith(code)))
            if (m.m_senderId == code) texts << m.m_msgContent;
        return texts;
    }
    // A text of ours to them, and what our phone shows of it: sent and in their chat, or refused
    // with the words of the chat server's notice.
    std::string write(ChatSide& them, const QString& words) {
        const qsizetype notices = host.notices.size();
        const ChatMsg sent = outbox->sendText(conversationWith(them.user), words);
        const auto state = [&] { return store->message(sent.rowId)->m_needUpload; };
        testing_support::spinUntil([&] { return state() != ChatMsg::kTextSending; }, 10000);
        if (state() == ChatMsg::kSent)
            return testing_support::spinUntil([&] { return them.received(user).contains(words); }, 10000)
                       ? "reaches her"
                       : "sent, never reaching her";
        testing_support::spinUntil([&] { return host.notices.size() > notices; }, 10000);
        return host.notices.size() > notices
                   ? "refused: " + host.notices.last().value("message").toString().toStdString()
                   : "failed, untold";
    }
};

// What a try ended with: let, or refused with the words the client shows.
struct Outcome {
    bool let = false;
    QString words;
    std::string detail;  // what else was seen, for a failure
};

// An endpoint's answer: let when its state is 1 (or, for what is done once only, its words say it
// was done before); refused with its message otherwise.
Outcome answered(const QJsonObject& envelope, const QString& doneBefore = {}) {
    const QString words = text(envelope.value("msg"));
    const bool let =
        text(envelope.value("state")) == QLatin1String("1") || (!doneBefore.isEmpty() && words == doneBefore);
    return {let, let ? QString() : words,
            QJsonDocument(envelope).toJson(QJsonDocument::Compact).toStdString()};
}

struct Row {
    const char* what;
    std::function<Outcome()> tryIt;  // as 小明
};

// A rule 小红 sets and takes back, the relation of the two it needs, and the rows it rules.
struct Rule {
    const char* what;
    std::function<void()> given;
    Ask set;
    Ask takeBack;
    QString words;  // of every refusal
    std::vector<Row> rows;
};

TEST(PersonRules, EachRuleRefusesTheOneItRulesWithTheClientsWordsUntilTakenBackAlsoAfterARestart) {
    // On peers of its own from the seeds: the tours after it find the campus they would alone.
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto ask = [&](const Ask& a) {
        return envelopeOf(manager, tourPeers()->http, a.method, a.path, a.student, a.fields);
    };
    const auto done = [&](const Ask& a) {
        const QJsonObject answer = ask(a);
        EXPECT_EQ(text(answer.value("state")), "1")
            << a.path.toStdString() << ": " << QJsonDocument(answer).toJson().toStdString();
    };
    QTemporaryDir stores;
    ChatSide ming(kMing, stores.filePath("ming.sqlite"));
    ChatSide hong(kHong, stores.filePath("hong.sqlite"));
    ASSERT_TRUE(ming.start() && hong.start()) << "the students did not log in to the chat server";

    // 小明 writes to her: refused when his message ends failed with the server's notice "16" (her
    // code, the words); let when it ends sent and reaches her (the first of his texts she gets since
    // the last let one: none refused came before it).
    QStringList refusedTexts;
    int serial = 0;
    const auto privateMessage = [&]() -> Outcome {
        const QString words = QStringLiteral("第%1条私信").arg(++serial);
        const qsizetype notices = ming.host.notices.size();
        const qsizetype had = hong.received(kMing).size();
        const ChatMsg sent = ming.outbox->sendText(ming.conversationWith(kHong), words);
        const auto state = [&] { return ming.store->message(sent.rowId)->m_needUpload; };
        if (!testing_support::spinUntil([&] { return state() != ChatMsg::kTextSending; }, 10000))
            return {false, {}, "still sending"};
        if (state() == ChatMsg::kSent) {
            const bool reached =
                testing_support::spinUntil([&] { return hong.received(kMing).size() > had; }, 10000);
            const QStringList got = hong.received(kMing).mid(had);
            if (!reached || got != QStringList{words})
                return {false, {}, "sent, but she got " + got.join(" | ").toStdString()};
            return {true, {}, {}};
        }
        refusedTexts << words;
        if (!testing_support::spinUntil([&] { return ming.host.notices.size() > notices; }, 10000))
            return {false, {}, "failed without a notice, state " + std::to_string(state())};
        const QVariantMap notice = ming.host.notices.last();
        if (notice.value("type").toString() != QLatin1String("16") ||
            notice.value("codeUser").toString() != QLatin1String(kHong))
            return {
                false,
                {},
                "the notice is " + QJsonDocument(QJsonObject::fromVariantMap(notice)).toJson().toStdString()};
        return {false, notice.value("message").toString(), {}};
    };
    // Her page as he reads it: refused when it offers him neither writing nor (with greeting) a
    // greeting; let when it offers him writing and a greeting until he greeted her.
    bool greeted = false;
    const auto pageOffers = [&](bool greeting) {
        return [&, greeting]() -> Outcome {
            const QJsonObject page = personPage(manager, kMing, kHong);
            const bool writes = page.value("flagMessage").toInt() == 1;
            const bool greets = page.value("canSayHello").toInt() == 1;
            const std::string seen = "flagMessage " + std::to_string(page.value("flagMessage").toInt()) +
                                     ", canSayHello " + std::to_string(page.value("canSayHello").toInt());
            if (!writes && (!greeting || !greets)) return {false, QStringLiteral("-"), seen};
            return {writes && (!greeting || greets != greeted), {}, seen};
        };
    };
    const auto follow = [&] {
        return answered(ask(
            post(kMing, peers::UserCenterPeer::kAddAttention, {{"codeUser", kHong}, {"isRecommend", "0"}})));
    };
    const auto followThroughFriends = [&] {
        return answered(
            ask(post(kMing, peers::PeopleFindPeer::kAttention, {{"codeUsers", kHong}, {"action", "1"}})));
    };
    const auto comment = [&] {
        return answered(ask(post(kMing, QString::fromLatin1(peers::PostComposerPeer::kCommentPost),
                                 {{"idPost", "up10002-0"}, {"comments", "楼主说得对"}})));
    };
    // A greeting is said once: let again when the answer says it was said.
    const auto greet = [&] {
        const QJsonObject answer =
            ask(post(kMing, peers::PeopleDetailPeer::kSayHello, {{"codeUser", kHong}}));
        if (text(answer.value("state")) == QLatin1String("1")) greeted = true;
        return answered(answer, QStringLiteral("你已经打过招呼了"));
    };
    const auto unfollow = [&](const char* from, const char* to) {
        ask(post(from, peers::UserCenterPeer::kRemoveAttention, {{"codeUser", QString::fromLatin1(to)}}));
    };
    const auto follows = [&](const char* from, const char* to) {
        done(post(from, peers::UserCenterPeer::kAddAttention,
                  {{"codeUser", QString::fromLatin1(to)}, {"isRecommend", "0"}}));
    };
    const auto settings = [](const char* attention, const char* fan, const char* stranger) {
        return post(kHong, peers::AccountSettingsPeer::kSaveNoticeSet,
                    {{"flagAttention", attention}, {"flagFan", fan}, {"flagStranger", stranger}});
    };
    const QString blacklisted = QString::fromUtf8(kMessageBlacklisted);
    const QString notTaken = QString::fromUtf8(kMessageSettings);

    std::vector<Rule> rules{
        {"her black list",
         [] {},
         post(kHong, peers::UserCenterPeer::kPullBlack, {{"codeUser", kMing}, {"state", "1"}}),
         post(kHong, peers::UserCenterPeer::kPullBlack, {{"codeUser", kMing}, {"state", "0"}}),
         {},
         {{"her page's flagMessage and canSayHello", pageOffers(true)},
          {"follow (addAttention)", follow},
          {"follow (friendService attention)", followThroughFriends},
          {"a comment on her post up10002-0", comment},
          {"a greeting", greet},
          {"a private message through the chat server", privateMessage}}},
        // 我关注的人 off: she follows him, he does not follow her.
        {"消息设置 我关注的人 off",
         [&] {
             follows(kHong, kMing);
             unfollow(kMing, kHong);
         },
         settings("0", "1", "1"),
         settings("1", "1", "1"),
         notTaken,
         {{"her page's flagMessage", pageOffers(false)},
          {"a private message through the chat server", privateMessage}}},
        // 我的粉丝 off: he follows her, she does not follow him.
        {"消息设置 我的粉丝 off",
         [&] {
             follows(kMing, kHong);
             unfollow(kHong, kMing);
         },
         settings("1", "0", "1"),
         settings("1", "1", "1"),
         notTaken,
         {{"her page's flagMessage", pageOffers(false)},
          {"a private message through the chat server", privateMessage}}},
        // 陌生人 off: neither follows the other.
        {"消息设置 陌生人 off",
         [&] {
             unfollow(kMing, kHong);
             unfollow(kHong, kMing);
         },
         settings("1", "1", "0"),
         settings("1", "1", "1"),
         notTaken,
         {{"her page's flagMessage", pageOffers(false)},
          {"a private message through the chat server", privateMessage}}},
    };
    // The words of the black list's refusals, row by row.
    const QStringList blacklistWords{QStringLiteral("-"),
                                     QString::fromUtf8(kFollowBlacklisted),
                                     QString::fromUtf8(kFollowBlacklisted),
                                     QString::fromUtf8(kCommentBlacklisted),
                                     QString::fromUtf8(kGreetBlacklisted),
                                     blacklisted};

    const auto restart = [&] {
        ming.stop();
        hong.stop();
        return testing_support::restartTourPeers() != nullptr && ming.start() && hong.start();
    };
    const auto tryAll = [&](const Rule& rule, bool let, const char* when) {
        for (size_t i = 0; i < rule.rows.size(); ++i) {
            const Row& row = rule.rows[i];
            SCOPED_TRACE(std::string(row.what) + ", " + when);
            const Outcome outcome = row.tryIt();
            const QString words = rule.words.isEmpty() ? blacklistWords.value(qsizetype(i)) : rule.words;
            const QString expected =
                QString::fromUtf8(row.what).startsWith("her page") ? QStringLiteral("-") : words;
            const auto told = [](bool let, const QString& words) {
                return let ? std::string("let") : "refused with \"" + words.toStdString() + "\"";
            };
            if (told(outcome.let, outcome.words) != told(let, expected))
                ADD_FAILURE() << "is " << told(outcome.let, outcome.words) << ", should be "
                              << told(let, expected) << " (" << outcome.detail << ")";
        }
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.what);
        rule.given();
        done(rule.set);
        tryAll(rule, false, "the rule set");
        ASSERT_TRUE(restart()) << "the peers did not start again from their state file";
        tryAll(rule, false, "the rule set, after a restart");
        done(rule.takeBack);
        tryAll(rule, true, "the rule taken back");
        ASSERT_TRUE(restart()) << "the peers did not start again from their state file";
        tryAll(rule, true, "the rule taken back, after a restart");
    }
    // Nothing refused ever reached her.
    for (const QString& refused : refusedTexts)
        EXPECT_FALSE(hong.received(kMing).contains(refused)) << refused.toStdString();
    EXPECT_FALSE(refusedTexts.isEmpty());
}

// Following several at once, her among them while her black list holds him: the others are followed,
// one change, and she is left out, as his 我的关注 and her fans read it (all of them refusing him is
// refused with the refusal's words: the table above).
TEST(PersonRules, FollowingSeveralAtOnceLeavesOutOnlyThoseWhoRefuseTheCaller) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto ask = [&](const Ask& a) {
        return envelopeOf(manager, tourPeers()->http, a.method, a.path, a.student, a.fields);
    };
    const auto listed = [&](const char* student, const char* path, const QString& code) {
        return !rowWith(ask(post(student, QString::fromLatin1(path))).value("data"), "codeUser", code)
                    .isEmpty();
    };
    ASSERT_EQ(text(ask(post(kHong, peers::UserCenterPeer::kPullBlack, {{"codeUser", kMing}, {"state", "1"}}))
                       .value("state")),
              "1");
    QStringList two;
    eachObject(
        ask(post(kMing, peers::PeopleFindPeer::kFindPerson, {{"key", QStringLiteral("孙")}})).value("data"),
        [&](const QJsonObject& row) {
            const QString code = text(row.value("codeUser"));
            if (two.size() < 2 && text(row.value("isAttention")) == "0" && code != QLatin1String(kHong))
                two << code;
        });
    ASSERT_EQ(two.size(), 2);

    const QJsonObject answer =
        ask(post(kMing, peers::PeopleFindPeer::kAttention,
                 {{"codeUsers", two.first() + ',' + kHong + ',' + two.last()}, {"action", "1"}}));
    EXPECT_EQ(text(answer.value("state")), "1") << QJsonDocument(answer).toJson().toStdString();
    for (const QString& code : two)
        EXPECT_TRUE(listed(kMing, peers::UserCenterPeer::kMyAttentionList, code))
            << code.toStdString() << " not in his 我的关注";
    EXPECT_FALSE(listed(kMing, peers::UserCenterPeer::kMyAttentionList, kHong)) << "she is in his 我的关注";
    EXPECT_FALSE(listed(kHong, peers::UserCenterPeer::kFanList, kMing)) << "he is among her fans";
}

// Every kind of message a sender her rules refuse can write, however its bodies are written, is
// refused as the application tells a refusal (his notice "16" with the rule's words) and never
// reaches her application, also after the peers started again; a form no client of the campus
// sends is refused as such. Failed before: the filter read the first body of a chat or normal
// message alone, so a message whose first body was an empty one with a language, or whose body was
// in a namespace of its own, reached her past her black list and her 消息设置, and a headline or
// groupchat went past the filter; later, a body holding an element did.
TEST(PersonRules, EveryKindOfMessageARefusedSenderCanWriteIsRefusedHoweverItsBodiesAreWritten) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto done = [&](const Ask& a) {
        const QJsonObject answer =
            envelopeOf(manager, tourPeers()->http, a.method, a.path, a.student, a.fields);
        EXPECT_EQ(text(answer.value("state")), "1")
            << a.path.toStdString() << ": " << QJsonDocument(answer).toJson().toStdString();
    };
    QTemporaryDir stores;
    ChatSide hong(kHong, stores.filePath("hong.sqlite"));
    // 小明 as a client that writes whatever it is given, and the notices it gets from "102".
    std::unique_ptr<peers::ChatRelayBot> ming;
    QList<QVariantMap> notices;
    const auto login = [&] {
        peers::ProsodyServer& chat = tourPeers()->chat;
        ming = std::make_unique<peers::ChatRelayBot>(
            kMing, QString::fromLatin1(peers::demo::kStudents[0].chatKey), chat.host());
        ming->setCaCertificates({chat.caCertificatePath()});
        QObject::connect(ming.get(), &peers::ChatRelayBot::bodyReceived,
                         [&](const QString& from, const QVariantMap& body) {
                             if (from == QLatin1String("102")) notices.append(body);
                         });
        ming->start(chat.clientPort());
        return testing_support::spinUntil([&] { return ming->isOnline(); }, 20000) && hong.start();
    };
    ASSERT_TRUE(login()) << "the students did not log in to the chat server";

    // A message's type (nullptr: none) and its bodies, %1 the application's JSON body; whether it is
    // the form the client sends (any other is refused as no client's, whatever the rules say).
    struct Kind {
        const char* what;
        const char* type;
        const char* bodies;
        bool clients = false;
    };
    const Kind kinds[] = {
        {"chat", "chat", "<body>%1</body>", true},
        {"normal", "normal", "<body>%1</body>"},
        {"no type", nullptr, "<body>%1</body>"},
        {"headline", "headline", "<body>%1</body>"},
        {"groupchat", "groupchat", "<body>%1</body>"},
        {"an empty body with xml:lang first", "chat", "<body xml:lang=''></body><body>%1</body>"},
        {"a body in another language first", "chat", "<body xml:lang='en'>hello</body><body>%1</body>"},
        {"two bodies", "chat", "<body>%1</body><body>%1</body>"},
        {"a body in a namespace of its own", "chat", "<body xmlns='urn:campus:elsewhere'>%1</body>"},
        {"a body with a language alone", "chat", "<body xml:lang='zh'>%1</body>"},
        {"an element in the body", "chat", "<body>%1<x xmlns='urn:x'/></body>"},
    };
    QStringList written;
    // What became of one message of that kind: refused with the words of his notice, or shown to
    // her, or neither within the wait.
    const auto tryKind = [&](const Kind& kind) -> std::string {
        const QString words = QStringLiteral("第%1种写法").arg(written.size() + 1);
        written << words;
        const QString json = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"type", "1"}, {"message", words}, {"codeProduct", "102"}})
                .toJson(QJsonDocument::Compact));
        const qsizetype told = notices.size();
        const QString type =
            kind.type ? QStringLiteral(" type='%1'").arg(QLatin1String(kind.type)) : QString();
        ming->sendStanza(QStringLiteral("<message to='%1@%2' id='kind-%3'%4>%5</message>")
                             .arg(QLatin1String(kHong), tourPeers()->chat.host())
                             .arg(written.size())
                             .arg(type, QString::fromLatin1(kind.bodies).arg(json.toHtmlEscaped())));
        const auto reached = [&] { return hong.received(kMing).contains(words); };
        testing_support::spinUntil([&] { return notices.size() > told || reached(); }, 8000);
        if (reached()) return "shown to her";
        if (notices.size() == told) return "neither refused nor shown";
        const QVariantMap notice = notices.last();
        return "refused: " + notice.value("type").toString().toStdString() + " " +
               notice.value("message").toString().toStdString();
    };
    const struct {
        const char* what;
        Ask set;
        Ask takeBack;
        const char* words;
    } rules[] = {
        {"her black list",
         post(kHong, peers::UserCenterPeer::kPullBlack, {{"codeUser", kMing}, {"state", "1"}}),
         post(kHong, peers::UserCenterPeer::kPullBlack, {{"codeUser", kMing}, {"state", "0"}}),
         kMessageBlacklisted},
        // Neither follows the other.
        {"消息设置 陌生人 off",
         post(kHong, peers::AccountSettingsPeer::kSaveNoticeSet,
              {{"flagAttention", "1"}, {"flagFan", "1"}, {"flagStranger", "0"}}),
         post(kHong, peers::AccountSettingsPeer::kSaveNoticeSet,
              {{"flagAttention", "1"}, {"flagFan", "1"}, {"flagStranger", "1"}}),
         kMessageSettings},
    };
    for (const char* from : {kMing, kHong})
        envelopeOf(manager, tourPeers()->http, "POST", peers::UserCenterPeer::kRemoveAttention, from,
                   {{"codeUser", QString::fromLatin1(from == kMing ? kHong : kMing)}});
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.what);
        done(rule.set);
        for (const bool restarted : {false, true}) {
            if (restarted) {
                ming.reset();
                hong.stop();
                ASSERT_TRUE(testing_support::restartTourPeers() && login())
                    << "the peers did not start again";
            }
            for (const Kind& kind : kinds)
                EXPECT_EQ(tryKind(kind),
                          "refused: 16 " + std::string(kind.clients ? rule.words : kNotAClientMessage))
                    << kind.what << (restarted ? ", after a restart" : "");
        }
        done(rule.takeBack);
    }
    // Let again: his next message reaches her, and none of those refused came before it.
    const QString let = QStringLiteral("规则都取消了");
    ming->send(QString::fromLatin1(kHong), {{"type", "1"}, {"message", let}, {"codeProduct", "102"}});
    ASSERT_TRUE(testing_support::spinUntil([&] { return hong.received(kMing).contains(let); }, 10000));
    EXPECT_EQ(hong.received(kMing), QStringList{let});
    // A message let through keeps, in the campus's chat, the body her application showed, its
    // escaped characters read once. Failed before: the chat server's log kept the first body, another
    // language's.
    const QString shown = QStringLiteral("她看到的<这句>&\"那句\"");
    ming->sendStanza(QStringLiteral("<message type='chat' to='%1@%2' id='shown'><body>%3</body></message>")
                         .arg(QLatin1String(kHong), tourPeers()->chat.host(),
                              QString::fromUtf8(QJsonDocument(QJsonObject{{"type", "1"}, {"message", shown}})
                                                    .toJson(QJsonDocument::Compact))
                                  .toHtmlEscaped()));
    ASSERT_TRUE(testing_support::spinUntil([&] { return hong.received(kMing).contains(shown); }, 10000));
    const auto kept = [] {
        const auto chat = peers::demo::campusRecord().chatBetween(kMing, kHong);
        return chat.isEmpty() ? QString() : chat.last().content;
    };
    testing_support::spinUntil([&] { return kept() == shown; }, 10000);
    EXPECT_EQ(kept(), shown);
}

// A rule the chat server cannot be told (its rules cannot be written) is refused with words and
// changes nothing: a black list, the message settings, a follow and an unfollow; the server goes on
// deciding as the campus says. Once the rules can be written, the same change is taken and the
// server decides on it at once, and after the peers started again. Failed before: a follow and an
// unfollow were answered while the server stayed on the old relation (her page said he could not
// write to her while his messages still reached her).
TEST(PersonRules, ARuleTheChatServerCannotBeToldIsRefusedAndChangesNothing) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto ask = [&](const Ask& a) {
        return envelopeOf(manager, tourPeers()->http, a.method, a.path, a.student, a.fields);
    };
    const auto done = [&](const Ask& a) {
        const QJsonObject answer = ask(a);
        EXPECT_EQ(text(answer.value("state")), "1")
            << a.path.toStdString() << ": " << QJsonDocument(answer).toJson().toStdString();
    };
    QTemporaryDir stores;
    ChatSide ming(kMing, stores.filePath("ming.sqlite"));
    ChatSide hong(kHong, stores.filePath("hong.sqlite"));
    ASSERT_TRUE(ming.start() && hong.start()) << "the students did not log in to the chat server";
    // 小明 writes to her: what his phone shows (sent and in her chat, or the refusal's words).
    int serial = 0;
    const auto write = [&] { return ming.write(hong, QStringLiteral("第%1条").arg(++serial)); };
    // She lets only the people she follows write to her, and follows him; he does not follow her.
    done(post(kHong, peers::UserCenterPeer::kAddAttention, {{"codeUser", kMing}, {"isRecommend", "0"}}));
    ask(post(kMing, peers::UserCenterPeer::kRemoveAttention, {{"codeUser", kHong}}));
    done(post(kHong, peers::AccountSettingsPeer::kSaveNoticeSet,
              {{"flagAttention", "1"}, {"flagFan", "0"}, {"flagStranger", "0"}}));
    ASSERT_EQ(write(), "reaches her");

    const QString rules = tourPeers()->chat.privateRulesPath();
    // A folder in its place: no link is renamed over it.
    ASSERT_TRUE(QFileInfo::exists(rules)) << "no rules after the start";
    ASSERT_TRUE(QFile::remove(rules));
    ASSERT_TRUE(QDir().mkpath(rules));
    const Ask unfollow = post(kHong, peers::UserCenterPeer::kRemoveAttention, {{"codeUser", kMing}});
    const struct {
        Ask change;
        const char* words;
    } changes[] = {
        {post(kHong, peers::UserCenterPeer::kPullBlack, {{"codeUser", kMing}, {"state", "1"}}),
         kRulesNotKept},
        {post(kHong, peers::AccountSettingsPeer::kSaveNoticeSet,
              {{"flagAttention", "0"}, {"flagFan", "0"}, {"flagStranger", "0"}}),
         kRulesNotKept},
        {unfollow, "取消关注失败，请稍后再试"},
        {post(kHong, peers::UserCenterPeer::kAddAttention, {{"codeUser", "20101"}, {"isRecommend", "0"}}),
         "关注失败，请稍后再试"},
        {post(kHong, peers::PeopleFindPeer::kAttention, {{"codeUsers", "40004"}, {"action", "1"}}),
         "关注失败，请稍后再试"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change.path.toStdString());
        const QJsonObject answer = ask(change.change);
        EXPECT_EQ(text(answer.value("state")) + " " + text(answer.value("msg")),
                  "0 " + QString::fromUtf8(change.words))
            << QJsonDocument(answer).toJson().toStdString();
    }
    const peers::demo::CampusRecord& record = peers::demo::campusRecord();
    EXPECT_FALSE(record.blacklistOf(kHong).contains(kMing)) << "he is on her black list";
    EXPECT_TRUE(record.follows(kHong, kMing)) << "she no longer follows him";
    EXPECT_FALSE(record.follows(kHong, "20101"));
    EXPECT_FALSE(record.follows(kHong, "40004"));
    const QJsonObject settings =
        ask({kHong, "GET", QString::fromLatin1(peers::AccountSettingsPeer::kNoticeSetInfo), {}, {}})
            .value("data")
            .toObject();
    EXPECT_EQ(settings.value("flagAttention").toInt(), 1);
    // What her page tells him and what the server does agree.
    EXPECT_EQ(personPage(manager, kMing, kHong).value("flagMessage").toInt(), 1);
    EXPECT_EQ(write(), "reaches her");
    // What the refused changes wrote went with them: the version in use and the one before at most.
    EXPECT_LE(QDir(rules + ".versions").entryList(QDir::Files | QDir::Hidden).size(), 2)
        << QDir(rules + ".versions").entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();

    // The rules can be written again: the unfollow is taken, and the server refuses him at once,
    // and after the peers started again.
    ASSERT_TRUE(QDir(rules).removeRecursively());
    done(unfollow);
    EXPECT_FALSE(record.follows(kHong, kMing));
    EXPECT_EQ(personPage(manager, kMing, kHong).value("flagMessage").toInt(), 0);
    const std::string refused = "refused: " + std::string(kMessageSettings);
    EXPECT_EQ(write(), refused);
    ming.stop();
    hong.stop();
    ASSERT_TRUE(testing_support::restartTourPeers() && ming.start() && hong.start());
    EXPECT_EQ(write(), refused) << "after a restart";
}

// The chat server keeps the last rules that read: a version that does not decode, or the rules gone,
// leave her black list acting on his messages. Failed before: the server let every message through
// while its rules file did not read.
TEST(PersonRules, RulesThatDoNotReadLeaveTheLastThatDidActing) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QJsonObject set = envelopeOf(manager, tourPeers()->http, "POST", peers::UserCenterPeer::kPullBlack,
                                       kHong, {{"codeUser", kMing}, {"state", "1"}});
    ASSERT_EQ(text(set.value("state")), "1");
    QTemporaryDir stores;
    ChatSide ming(kMing, stores.filePath("ming.sqlite"));
    ChatSide hong(kHong, stores.filePath("hong.sqlite"));
    ASSERT_TRUE(ming.start() && hong.start()) << "the students did not log in to the chat server";
    int serial = 0;
    const auto write = [&] { return ming.write(hong, QStringLiteral("第%1条").arg(++serial)); };
    const std::string refused = "refused: " + std::string(kMessageBlacklisted);
    ASSERT_EQ(write(), refused);
    const QString rules = tourPeers()->chat.privateRulesPath();
    const struct {
        const char* what;
        std::function<bool()> make;
    } rows[] = {
        {"a version that does not decode",
         [&] {
             const QString bad = rules + ".bad";
             QFile file(bad);
             if (!file.open(QIODevice::WriteOnly) || file.write("{\"people\": {\"10002\"") < 0) return false;
             file.close();
             return QFile::remove(rules) && QFile::link(QFileInfo(bad).fileName(), rules);
         }},
        {"the rules gone", [&] { return QFile::remove(rules) && !QFileInfo::exists(rules); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(row.make());
        EXPECT_EQ(write(), refused);
    }
    EXPECT_EQ(hong.received(kMing), QStringList{});
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
