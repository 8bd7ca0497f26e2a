// The demo peers' account store across a restart: what the state file keeps, what a login finds.
#include "demo/DemoAccounts.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/ProsodyServer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace peers::demo;

TEST(DemoAccountStore, AMadeAccountLogsInAfterARestartWithItsMailAndPasswordOnly) {
    // The tour peers of this process keep their accounts in a state file of their own: aside
    // meanwhile, they start again from it after the store was this test's.
    testing_support::TourPeersSetAside aside;
    QTemporaryDir folder(testing_support::temporaryHome() + "/account-store-XXXXXX");
    const QString state = folder.path() + "/peers/accounts.json";
    // The store is the process's: the tests after this one find it as they would alone.
    struct Forget {
        ~Forget() {
            forgetCreatedAccounts();
            useStateFile({});
        }
    } forget;
    useStateFile(state);
    CreatedAccount made;
    made.idsNo = "mail:restart@school.edu";
    made.userCode = nextCreatedUserCode(10101);
    made.chatKey = "chat-restart";
    made.mail = "restart@school.edu";
    made.password = "secret77";
    made.nickname = "重启";
    ASSERT_TRUE(addCreatedAccount(made));
    const auto code = QByteArray::fromStdString(made.userCode);
    // A login of the account: its token is the next launch's stored login.
    const IssuedLogin login = issueLogin(code);
    ASSERT_TRUE(flushCampusState());
    // The file keeps no password, token or session in the clear.
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_FALSE(saved.contains("secret77"));
    for (const QByteArray& secret : {login.token, login.session})
        EXPECT_FALSE(saved.contains(secret.mid(secret.lastIndexOf('.') + 1)));
    EXPECT_TRUE(saved.contains("restart@school.edu"));
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    // The peers stop; the next start reads the file.
    forgetCreatedAccounts();
    EXPECT_FALSE(isCreatedUserCode(made.userCode));
    useStateFile(state);
    ASSERT_TRUE(isCreatedUserCode(made.userCode));
    struct Case {
        const char* name;
        const char* password;
        const char* token;
        bool in;
    };
    // The token peers before handed out for every login (the user code's digest) opens nothing.
    const QByteArray userCodesDigest = loginToken(code);
    const QByteArray forged = code + login.token.mid(login.token.indexOf('.'), 18) + "0000";
    const Case cases[] = {
        {"restart@school.edu", "secret77", "", true},
        {"Restart@School.edu", "secret77", "", true},  // e-mail in any case
        {made.userCode.c_str(), "secret77", "", true},
        {"restart@school.edu", "secret78", "", false},
        {"restart@school.edu", "", "", false},
        {"", "", login.token.constData(), true},  // the stored login of the next launch
        {"", "", userCodesDigest.constData(), false},
        {"", "", forged.constData(), false},
        {"student1", "secret77", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        const auto match = communityLogin(QString::fromUtf8(c.name), QString::fromUtf8(c.password),
                                          QString::fromLatin1(c.token));
        EXPECT_EQ(match.has_value(), c.in);
        if (match && c.in) {
            EXPECT_EQ(match->userCode, code);
            EXPECT_EQ(match->chatKey, QByteArray("chat-restart"));
            EXPECT_EQ(match->nickname, QStringLiteral("重启"));
        }
    }
    // A new account after the restart takes a code of its own.
    EXPECT_NE(nextCreatedUserCode(10101), made.userCode);
    // A changed password is the one the file keeps.
    setPassword(QString::fromLatin1(code), QStringLiteral("changed9"));
    forgetCreatedAccounts();
    useStateFile(state);
    EXPECT_TRUE(communityLogin(QStringLiteral("restart@school.edu"), QStringLiteral("changed9"), {}));
    EXPECT_FALSE(communityLogin(QStringLiteral("restart@school.edu"), QStringLiteral("secret77"), {}));
}

// Two phones of 小红 log in; one changes her password in 账号设置. Each credential as the peers take it
// now: the phone that made the change keeps its session and token, the other's and the standing
// token --store-login keeps open nothing, the new password logs in. Failed before: a session and a
// token were the user code's, the same on every phone, and outlived the change.
TEST(DemoAccountStore, APasswordChangeEndsEveryLoginButTheOneThatMadeIt) {
    testing_support::TourPeersSetAside aside;
    if (!testing_support::tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    peers::HttpTestServer& http = testing_support::tourPeers()->http;
    // Each request carries the session it is given, never one a reply set.
    struct NoJar : QNetworkCookieJar {
        bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
    };
    QNetworkAccessManager network;
    network.setCookieJar(new NoJar);
    // A form posted with a session (none: empty): the envelope and the session cookie it set.
    const auto post = [&](const QString& path, const QUrlQuery& fields, const QByteArray& session,
                          QByteArray* setSession = nullptr) {
        QNetworkRequest request(http.url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        if (!session.isEmpty()) request.setRawHeader("Cookie", "idSession=" + session);
        QNetworkReply* reply = network.post(request, fields.toString(QUrl::FullyEncoded).toUtf8());
        EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
        if (setSession)
            for (const QNetworkCookie& cookie :
                 reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>())
                if (cookie.name() == "idSession") *setSession = cookie.value();
        const QJsonObject envelope =
            QJsonDocument::fromJson(reply->readAll()).object().value("json").toObject();
        reply->deleteLater();
        return envelope;
    };
    struct Phone {
        QByteArray session;
        QString token;
    };
    const auto logIn = [&](const QUrlQuery& fields) {
        Phone phone;
        phone.token =
            post("/sns/login", fields, {}, &phone.session).value("data").toObject().value("token").toString();
        return phone;
    };
    const QUrlQuery byPassword{{"name", "student2"}, {"password", "campus123"}};
    const Phone a = logIn(byPassword);
    const Phone b = logIn(byPassword);
    ASSERT_FALSE(a.session.isEmpty() || b.session.isEmpty() || a.token.isEmpty() || b.token.isEmpty());
    const QString account = QString::fromLatin1(peers::AccountSettingsPeer::kAccountInfo);
    EXPECT_EQ(post(account, {}, b.session).value("data").toObject().value("codeUser").toString(), "10002");
    ASSERT_EQ(post(QString::fromLatin1(peers::AccountSettingsPeer::kSaveAccountInfo),
                   {{"password", "campus123"}, {"passwordNew", "redphone9"}}, a.session)
                  .value("msg")
                  .toString(),
              QStringLiteral("修改成功"));
    // Her password is hers again for the tests after this one.
    struct Back {
        ~Back() { peers::demo::setPassword(QStringLiteral("10002"), QStringLiteral("campus123")); }
    } back;

    const auto sessionOpens = [&](const QByteArray& session) {
        return post(account, {}, session).value("data").toObject().value("codeUser").toString() == "10002";
    };
    const auto tokenOpens = [&](const QString& token) {
        return post("/sns/login", {{"token", token}}, {}).value("state").toInt() == 1;
    };
    const struct Row {
        const char* what;
        bool opens;
        bool expected;
    } rows[] = {
        {"the session of the phone that made the change", sessionOpens(a.session), true},
        {"the other phone's session", sessionOpens(b.session), false},
        {"the token of the phone that made the change", tokenOpens(a.token), true},
        {"the other phone's token", tokenOpens(b.token), false},
        {"the standing token of --store-login", tokenOpens(QString::fromLatin1(loginToken("10002"))), false},
        {"the old password", !logIn(byPassword).token.isEmpty(), false},
        {"the new password", !logIn({{"name", "student2"}, {"password", "redphone9"}}).token.isEmpty(), true},
    };
    for (const Row& row : rows) EXPECT_EQ(row.opens, row.expected) << row.what;
}

// The store on a chat server of a kept folder (not started: accounts are written all the same), a
// state file beside it; everything the store held goes at the end.
class ChatAccountsTest : public ::testing::Test {
protected:
    ChatAccountsTest() : chat(options()) {}
    ~ChatAccountsTest() override {
        forgetChatServer(chat);
        forgetCreatedAccounts();
        useStateFile({});
    }
    peers::ProsodyServer::Options options() {
        peers::ProsodyServer::Options o;
        o.folder = folder.path() + "/chat";
        return o;
    }
    QString state() const { return folder.path() + "/state/state.json"; }
    // The chat server's account file of a user code.
    QString chatAccount(const std::string& code) const {
        return folder.path() + "/chat/data/localhost/accounts/" + QString::fromStdString(code) + ".dat";
    }
    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    CreatedAccount account(const char* mail) const {
        CreatedAccount made;
        made.idsNo = std::string("mail:") + mail;
        made.userCode = nextCreatedUserCode(10101);
        made.chatKey = std::string("chat-") + mail;
        made.mail = mail;
        made.password = "secret77";
        return made;
    }

    testing_support::TourPeersSetAside aside;
    QTemporaryDir folder{testing_support::temporaryHome() + "/chat-accounts-XXXXXX"};
    peers::ProsodyServer chat;
};

// A registration the state file cannot take is refused, and leaves no chat account behind: the
// next account, which gets the same user code, logs in to the chat with its own key. Failed
// before: the refused account's chat account stayed in the kept folder.
TEST_F(ChatAccountsTest, ARefusedRegistrationLeavesNoChatAccount) {
    ASSERT_TRUE(QDir().mkpath(folder.path() + "/state"));
    useStateFile(state());
    installCreatedAccounts(chat);
    // The state file's folder is a file: nothing can be written there.
    ASSERT_TRUE(QDir(folder.path()).rename("state", "state-away"));
    QFile blocker(folder.path() + "/state");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CreatedAccount refused = account("refused@school.edu");
    EXPECT_FALSE(addCreatedAccount(refused));
    EXPECT_FALSE(isCreatedUserCode(refused.userCode));
    EXPECT_FALSE(QFileInfo::exists(chatAccount(refused.userCode)))
        << "the refused account's chat account stays";

    ASSERT_TRUE(QFile::remove(folder.path() + "/state"));
    ASSERT_TRUE(QDir(folder.path()).rename("state-away", "state"));
    const CreatedAccount made = account("made@school.edu");
    EXPECT_EQ(made.userCode, refused.userCode);
    ASSERT_TRUE(addCreatedAccount(made));
    EXPECT_TRUE(
        chat.acceptsPassword(QString::fromStdString(made.userCode), QString::fromStdString(made.chatKey)));
}

// A start finds the chat accounts of the kept folder as the last run wrote them: a whole one stays
// as it is (not hashed nor written again), a missing or cut one is written whole. Failed before:
// every start wrote every account again, in place.
TEST_F(ChatAccountsTest, AStartWritesOnlyTheChatAccountsThatAreNotWhole) {
    useStateFile(state());
    installCreatedAccounts(chat);
    std::vector<CreatedAccount> made;
    for (const char* mail : {"whole@school.edu", "missing@school.edu", "cut@school.edu"}) {
        made.push_back(account(mail));
        ASSERT_TRUE(addCreatedAccount(made.back()));
    }
    forgetChatServer(chat);
    const QByteArray whole = bytesOf(chatAccount(made[0].userCode));
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_TRUE(QFile::remove(chatAccount(made[1].userCode)));
    {
        QFile cut(chatAccount(made[2].userCode));
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cut.resize(cut.size() / 2));
    }

    // The peers stop and start again on the same folder.
    forgetCreatedAccounts();
    useStateFile(state());
    installCreatedAccounts(chat);
    EXPECT_EQ(bytesOf(chatAccount(made[0].userCode)), whole) << "a whole chat account was written again";
    for (const CreatedAccount& account : made) {
        SCOPED_TRACE(account.mail);
        EXPECT_TRUE(chat.acceptsPassword(QString::fromStdString(account.userCode),
                                         QString::fromStdString(account.chatKey)));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
