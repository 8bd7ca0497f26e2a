// The share module's registration, credential store, authorisation, sign-out and profiles, against
// the scriptable platform libraries.
#include "ShareTestSupport.h"

#include "platform/UserDefaults.h"

namespace {
namespace CAMPUS_TEST_FILE {

using share_testing::ShareFixture;

namespace {

class ShareManagerTest : public ShareFixture {};

TEST_F(ShareManagerTest, RegistrationAtLaunch) {
    EXPECT_TRUE(manager().isRegistered());
    EXPECT_EQ(manager().supportArray(), (QList<int>{5, 0, 3, 4, 1, 2}));
    for (int code = -1; code <= 6; ++code)
        EXPECT_EQ(manager().isSupport(code), code >= 0 && code <= 5) << code;
    // The service address is the commerce services' base, not the share links' host.
    EXPECT_EQ(manager().serviceHost(), thrift.baseUrl());
    EXPECT_EQ(manager().serviceAppKey(), QString(""));
    EXPECT_FALSE(manager().serviceAppKey().isNull());
    EXPECT_EQ(manager().domainKey(), "campus-test");
    EXPECT_EQ(manager().zulAT(), "app-token");
    EXPECT_EQ(manager().delegate(), &delegate);
    const QStringList registered = script().registrations;
    ASSERT_EQ(registered.size(), 4);
    EXPECT_EQ(registered[0], "sina:sina-key");
    EXPECT_TRUE(registered[1].startsWith("renren:rr-id:read_user_blog read_user_photo"));
    EXPECT_TRUE(registered[1].endsWith("publish_comment publish_feed operate_like"));
    EXPECT_EQ(registered[2], "qq:qq-id");
    EXPECT_EQ(registered[3], "wechat:wx-id");
    // A second registration appends its codes again and keeps the first QQ object; an empty token
    // is kept as the empty text.
    manager().registerQzoneAppID("other", "k");
    manager().registerZUL_AT(QString());
    EXPECT_EQ(manager().supportArray(), (QList<int>{5, 0, 3, 4, 1, 2, 3, 4}));
    EXPECT_EQ(script().registrations.size(), 4);
    EXPECT_FALSE(manager().zulAT().isNull());
    EXPECT_TRUE(manager().zulAT().isEmpty());
    // The debug log stays silent unless switched on.
    EXPECT_FALSE(ShareManager::ShareLog("x"));
    manager().enableDebugMode(true);
    EXPECT_TRUE(ShareManager::ShareLog("x"));
}

TEST_F(ShareManagerTest, OpenedAddressesAreOfferedToEveryLibraryInOrder) {
    const QUrl first("wb123://response?state=1");
    const QUrl second("tencent42://qzapp/share");
    manager().handleOpenURL(first);
    manager().handleOpenURL(second);
    QStringList expected;
    for (const QUrl& url : {first, second})
        for (const char* library : {"sina", "renren", "qq", "wechat"})
            expected << QString::fromLatin1(library) + ":" + url.toString();
    EXPECT_EQ(script().opened, expected);
    EXPECT_EQ(manager().openedURLs(), (QList<QUrl>{first, second}));
}

TEST_F(ShareManagerTest, CredentialStoreOverRestarts) {
    // An empty store: none for 0, 3, 4 and 5; WeChat always a new empty credential of the code.
    for (int code : {0, 3, 4, 5}) EXPECT_FALSE(manager().credentialForType(code)) << code;
    for (int code : {1, 2}) {
        const auto wechat = manager().credentialForType(code);
        ASSERT_TRUE(wechat);
        EXPECT_EQ(wechat->type, code);
        EXPECT_TRUE(wechat->accessToken.isEmpty());
    }
    struct Step {
        const char* name;
        CredentialObj stored;
        QStringList after;  // type:user of bindArray, in order
    };
    CredentialObj failedOne = credential(0, "rr-err");
    failedOne.err = CredentialObj::Error{};
    const Step steps[] = {
        {"sina", credential(5, "w1"), {"5:w1"}},
        {"qzone", credential(3, "q1"), {"5:w1", "3:q1"}},
        {"qq replaces qzone, at the end", credential(4, "q2"), {"5:w1", "4:q2"}},
        {"sina twice: one entry, at the end", credential(5, "w2", 1600000000000LL), {"4:q2", "5:w2"}},
        {"wechat moments", credential(1, "x"), {"4:q2", "5:w2", "1:x"}},
        {"wechat replaces moments", credential(2, "y"), {"4:q2", "5:w2", "2:y"}},
        {"renren, its error not kept", failedOne, {"4:q2", "5:w2", "2:y", "0:rr-err"}},
    };
    const auto listed = [] {
        QStringList out;
        for (const CredentialObj& c : ShareManager::instance().bindArray())
            out << QStringLiteral("%1:%2").arg(c.type).arg(c.userID);
        return out;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        manager().setCredentialObj(step.stored);
        EXPECT_EQ(listed(), step.after);
    }
    // The store holds one keyed archive per entry; a restart reads them back, the expired Sina one
    // included, none with an error.
    const QVariantList stored =
        pf::UserDefaults::standardUserDefaults().objectForKey(ShareManager::kCredentialsKey).toList();
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0].typeId(), QMetaType::QByteArray);
    manager().resetForTesting();
    EXPECT_EQ(listed(), steps[6].after);
    for (const CredentialObj& c : manager().bindArray()) EXPECT_FALSE(c.err);
    const auto sina = manager().credentialForType(5);
    ASSERT_TRUE(sina);
    EXPECT_EQ(sina->accessToken, "token-w2");
    EXPECT_EQ(sina->expirationDate.toMSecsSinceEpoch(), 1600000000000LL);  // expired, kept
    // The QQ entry answers as the code asked, in memory only.
    EXPECT_EQ(manager().credentialForType(3)->type, 3);
    EXPECT_EQ(manager().credentialForType(4)->type, 4);
    EXPECT_EQ(manager().credentialForType(3)->userID, "q2");
    manager().resetForTesting();
    EXPECT_EQ(manager().bindArray()[0].type, 4);  // the store was not rewritten
    // A stored element that is no credential is passed over.
    QVariantList broken = stored;
    broken.prepend(QByteArray("junk"));
    pf::UserDefaults::standardUserDefaults().setObject(broken, ShareManager::kCredentialsKey);
    manager().resetForTesting();
    EXPECT_EQ(manager().bindArray().size(), 4);
}

TEST_F(ShareManagerTest, DeleteThirdRemovesTheFamily) {
    struct Case {
        int code;
        QStringList left;
    };
    const Case cases[] = {{3, {"5", "0", "2"}}, {4, {"5", "0", "2"}}, {1, {"5", "4", "0"}},
                          {5, {"4", "0", "2"}}, {0, {"5", "4", "2"}}, {9, {"5", "4", "0", "2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        pf::UserDefaults::standardUserDefaults().removeObjectForKey(ShareManager::kCredentialsKey);
        manager().resetForTesting();
        for (int type : {5, 4, 0, 2}) manager().setCredentialObj(credential(type, "u"));
        manager().deleteThird(c.code);
        QStringList left;
        for (const CredentialObj& cr : manager().bindArray()) left << QString::number(cr.type);
        EXPECT_EQ(left, c.left);
        manager().resetForTesting();  // the store was rewritten
        EXPECT_EQ(manager().bindArray().size(), c.left.size());
    }
}

TEST_F(ShareManagerTest, AuthorisationOutcomesReachTheBlockThenTheDelegate) {
    using RL = ShareLibraryReceiver::RenrenLogin;
    using QL = ShareLibraryReceiver::QQLogin;
    struct Case {
        const char* name;
        int code;
        std::function<void(ScriptedShareLibraries&)> script;
        QString heard;  // type:(user or error code)
        bool stored;
    };
    const QDateTime expiry = QDateTime::fromMSecsSinceEpoch(1800000000000LL);
    const Case cases[] = {
        {"sina 0", 5,
         [&](auto& s) {
             s.sinaAnswer = ScriptedShareLibraries::SinaAnswer{0, "t", "w9", expiry};
         },
         "5:w9", true},
        {"sina -1 cancelled", 5,
         [](auto& s) {
             s.sinaAnswer = ScriptedShareLibraries::SinaAnswer{-1, {}, {}, {}};
         },
         "5:0", false},
        {"sina other failed", 5,
         [](auto& s) {
             s.sinaAnswer = ScriptedShareLibraries::SinaAnswer{21330, {}, {}, {}};
         },
         "5:1", false},
        {"renren succeeded", 0,
         [](auto& s) {
             s.renrenAnswer = ScriptedShareLibraries::RenrenAnswer{RL::Succeeded, "r9", "t", 3600};
         },
         "0:r9", true},
        {"renren cancelled", 0,
         [](auto& s) {
             s.renrenAnswer = ScriptedShareLibraries::RenrenAnswer{RL::Cancelled, {}, {}};
         },
         "0:0", false},
        {"renren failed", 0,
         [](auto& s) {
             s.renrenAnswer = ScriptedShareLibraries::RenrenAnswer{RL::Failed, {}, {}};
         },
         "0:2", false},
        {"renren token invalid", 0,
         [](auto& s) {
             s.renrenAnswer = ScriptedShareLibraries::RenrenAnswer{RL::TokenInvalid, {}, {}};
         },
         "0:2", false},
        {"qq logged in as 4", 4,
         [&](auto& s) {
             s.qqAnswer = ScriptedShareLibraries::QQAnswer{false, QL::LoggedIn, "t", "o9", expiry};
         },
         "4:o9", true},
        {"qq logged in without a token", 3,
         [](auto& s) {
             s.qqAnswer = ScriptedShareLibraries::QQAnswer{false, QL::LoggedIn, {}, {}, {}};
         },
         "3:1", false},
        {"qq cancelled", 3,
         [](auto& s) {
             s.qqAnswer = ScriptedShareLibraries::QQAnswer{false, QL::Cancelled, {}, {}, {}};
         },
         "3:0", false},
        // Ended without the user cancelling: completed as a failure rather than left waiting.
        {"qq not logged in", 4,
         [](auto& s) {
             s.qqAnswer = ScriptedShareLibraries::QQAnswer{false, QL::NotLoggedIn, {}, {}, {}};
         },
         "4:1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::UserDefaults::standardUserDefaults().removeObjectForKey(ShareManager::kCredentialsKey);
        manager().resetForTesting();
        ShareManager::registerShareServiceWithDelegate(&delegate);
        delegate.heard.clear();
        c.script(script());
        QStringList& heard = delegate.heard;
        manager().loginTo(c.code, [&heard](const CredentialObj& cr) {
            heard << QStringLiteral("block:%1:%2")
                         .arg(cr.type)
                         .arg(cr.err ? QString::number(cr.err->code) : cr.userID);
        });
        EXPECT_TRUE(heard.isEmpty());
        testing_support::spin();
        EXPECT_EQ(heard, (QStringList{"block:" + c.heard, "delegate:auth:" + c.heard}));
        EXPECT_EQ(manager().credentialForType(c.code).has_value(), c.stored);
        if (c.stored) {
            EXPECT_EQ(manager().credentialForType(c.code)->accessToken, "t");
        }
    }
    // Renren's expiry is now plus the token's remaining lifetime.
    manager().resetForTesting();
    script().renrenAnswer = ScriptedShareLibraries::RenrenAnswer{RL::Succeeded, "r", "t", 3600};
    manager().loginTo(0, {});
    testing_support::spin();
    EXPECT_EQ(manager().credentialForType(0)->expirationDate.toMSecsSinceEpoch(),
              1700000000000LL + 3600 * 1000);
}

TEST_F(ShareManagerTest, WeChatQQRefusalsAndUnknownCodes) {
    QStringList heard;
    const auto record = [&heard](const CredentialObj& c) {
        heard << QStringLiteral("%1:%2:%3")
                     .arg(c.type)
                     .arg(c.err ? QString::number(c.err->code) : "ok", c.accessToken);
    };
    // WeChat: at once, no token, no delegate, nothing stored.
    manager().loginTo(1, record);
    manager().loginTo(2, record);
    EXPECT_EQ(heard, (QStringList{"1:ok:", "2:ok:"}));
    // QQ refuses to start: error 1 at once, the delegate hears nothing.
    script().qqAnswer = ScriptedShareLibraries::QQAnswer{
        .refuseToStart = true, .accessToken = {}, .openId = {}, .expirationDate = {}};
    manager().loginTo(4, record);
    EXPECT_EQ(heard.last(), "4:1:");
    // An unknown code does nothing and its block stays unanswered.
    manager().loginTo(9, record);
    testing_support::spin();
    EXPECT_EQ(heard.size(), 3);
    EXPECT_TRUE(delegate.heard.isEmpty());
    EXPECT_TRUE(manager().bindArray().isEmpty());
}

TEST_F(ShareManagerTest, StrayAndWrongStateAnswersAreDropped) {
    const QDateTime expiry = QDateTime::fromMSecsSinceEpoch(1800000000000LL);
    script().silent = true;  // the platform never answers by itself
    int calls = 0;
    // No request pending: nothing counts.
    manager().sinaAuthorizeResponse(0, "t", "evil", expiry, "guess");
    manager().qqLogin(ShareLibraryReceiver::QQLogin::LoggedIn, "t", "evil", expiry, "");
    manager().loginTo(5, [&](const CredentialObj&) { ++calls; });
    const QString state = script().lastState;
    ASSERT_FALSE(state.isEmpty());
    EXPECT_EQ(manager().pendingAuthorisationState(5), state);
    // A wrong state, or the right state for another platform, is dropped.
    manager().sinaAuthorizeResponse(0, "t", "evil", expiry, state + "x");
    manager().renrenLogin(ShareLibraryReceiver::RenrenLogin::Succeeded, "evil", "t", 60, state);
    manager().qqLogin(ShareLibraryReceiver::QQLogin::LoggedIn, "t", "evil", expiry, state);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(manager().bindArray().isEmpty());
    EXPECT_TRUE(delegate.heard.isEmpty());
    // A newer request on the platform replaces the older: the older state no longer counts.
    manager().loginTo(5, [&](const CredentialObj& c) { calls += 10 + (c.userID == "w2"); });
    const QString newer = script().lastState;
    EXPECT_NE(newer, state);
    manager().sinaAuthorizeResponse(0, "t", "w1", expiry, state);
    EXPECT_EQ(calls, 0);
    manager().sinaAuthorizeResponse(0, "t", "w2", expiry, newer);
    EXPECT_EQ(calls, 11);
    // Answered once: the same answer again is dropped.
    manager().sinaAuthorizeResponse(0, "t", "w3", expiry, newer);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(manager().credentialForType(5)->userID, "w2");
    EXPECT_EQ(delegate.heard, QStringList{"delegate:auth:5:w2"});
}

TEST_F(ShareManagerTest, SignOutsKeepTheirOwnPlatform) {
    for (int type : {5, 4, 0}) manager().setCredentialObj(credential(type, "u" + QString::number(type)));
    QStringList heard;
    // A Sina sign-out, then a Renren authorisation and a QQ sign-out overlap it: each confirmed
    // sign-out forgets exactly its own platform.
    manager().loginout(5, [&](bool ok) { heard << QStringLiteral("sina:%1").arg(ok); });
    EXPECT_EQ(script().sinaLogoutToken, "token-u5");
    CredentialObj renren = credential(0, "r2");
    script().scriptCredential(0, renren);
    manager().loginTo(0, {});
    manager().loginout(3, [&](bool ok) { heard << QStringLiteral("qq:%1").arg(ok); });
    testing_support::spin();
    EXPECT_EQ(heard, (QStringList{"sina:1", "qq:1"}));
    QStringList left;
    for (const CredentialObj& c : manager().bindArray()) left << c.userID;
    EXPECT_EQ(left, QStringList{"r2"});
    // A Renren sign-out without a block keeps the credential; a failed Sina sign-out keeps its own.
    manager().loginout(0, nullptr);
    manager().setCredentialObj(credential(5, "u5"));
    script().sinaLogoutOk = false;
    manager().loginout(5, [&](bool ok) { heard << QStringLiteral("sina:%1").arg(ok); });
    // WeChat has nothing to sign out: NO at once.
    manager().loginout(2, [&](bool ok) { heard << QStringLiteral("wechat:%1").arg(ok); });
    testing_support::spin();
    EXPECT_EQ(heard.mid(2), (QStringList{"wechat:0", "sina:0"}));
    EXPECT_TRUE(manager().credentialForType(0));
    EXPECT_TRUE(manager().credentialForType(5));
    // With nothing stored the Sina sign-out still asks the library, with no token.
    manager().deleteThird(5);
    manager().loginout(5, {});
    EXPECT_TRUE(script().sinaLogoutToken.isEmpty());
    EXPECT_EQ(manager().recordedCalls(),
              (QStringList{"loginout:5", "loginTo:0", "loginout:3", "loginout:0", "loginout:5", "loginout:2",
                           "deleteThird:5", "loginout:5"}));
}

TEST_F(ShareManagerTest, ProfilesAreCompleted) {
    QVariantList heard;
    const auto record = [&heard](const QVariant& profile) { heard << profile; };
    // Without a stored credential: none at once, for every platform.
    for (int code : {0, 3, 5}) manager().getUserInfo(code, record);
    EXPECT_EQ(heard.size(), 3);
    for (const QVariant& v : heard) EXPECT_FALSE(v.isValid());
    heard.clear();
    manager().setCredentialObj(credential(0, "r"));
    manager().setCredentialObj(credential(3, "q"));
    // Renren: a dictionary is the profile; a reply that is no dictionary completes with none.
    script().scriptProfile(0, QVariantMap{{"name", "小明"}});
    manager().getUserInfo(0, record);
    testing_support::spin();
    script().scriptProfile(0, QVariantList{1, 2});
    manager().getUserInfo(0, record);
    testing_support::spin();
    // QQ asked as 4 uses the stored credential whatever its type; a refusal to start gives none.
    script().scriptProfile(3, QVariantMap{{"nickname", "q"}});
    manager().getUserInfo(4, record);
    testing_support::spin();
    script().qqRefusesProfile = true;
    manager().getUserInfo(3, record);
    ASSERT_EQ(heard.size(), 4);
    EXPECT_EQ(heard[0].toMap().value("name"), "小明");
    EXPECT_FALSE(heard[1].isValid());
    EXPECT_EQ(heard[2].toMap().value("nickname"), "q");
    EXPECT_FALSE(heard[3].isValid());
    EXPECT_TRUE(script().calls.contains("qq.user:q"));
}

TEST_F(ShareManagerTest, SinaProfileFromTheWeiboHost) {
    struct Case {
        const char* name;
        QByteArray body;
        bool profile;
    };
    const Case cases[] = {{"profile", R"({"screen_name":"w","id":1})", true},
                          {"error", R"({"error":"expired","error_code":21327})", false},
                          {"not JSON", "<html/>", false},
                          {"an array", "[1]", false}};
    manager().setCredentialObj(credential(5, "w1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thrift.http().reply("GET", "/2/users/show.json",
                            peers::HttpTestServer::Reply::raw(c.body, "application/json"));
        std::optional<QVariant> heard;
        manager().getUserInfo(5, [&](const QVariant& p) { heard = p; });
        ASSERT_TRUE(testing_support::spinUntil([&] { return heard.has_value(); }));
        EXPECT_EQ(heard->isValid(), c.profile);
        const auto request = thrift.http().requests("/2/users/show.json").last();
        EXPECT_EQ(request.query, "source=sina-key&access_token=token-w1&uid=w1");
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
