// The relay's checked messages against a real chat server: what the server did not take from it is
// told as refused, whatever the server's reason, and only what it routed on or kept is told as passed.
#include "peers/ChatRelayBot.h"
#include "peers/ProsodyServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QHash>

#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::ChatRelayBot;
using peers::ProsodyServer;
using testing_support::spinUntil;

constexpr char kBlacklisted[] = "对方已将你加入黑名单，你不能给Ta发私信";

// Each receiver of one checked message from "ming": an account with a client online, an account
// nobody is logged in to (the server keeps the message for them), one whose rules refuse him (the
// filter's words), and a user the server has no account of (its bounce, which says nothing). Failed
// before: the message to nobody was told as passed.
TEST(ChatRelayBotChecked, EveryMessageTheServerDidNotTakeIsRefused) {
    if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    ProsodyServer::Options options;
    options.rooms = false;
    ProsodyServer chat(options);
    chat.keepMessageLog();
    chat.filterPrivateMessages();
    for (const char* user : {"ming", "fang", "lei", "hong"})
        ASSERT_TRUE(chat.addAccount(user, QStringLiteral("k-") + user));
    ASSERT_TRUE(ProsodyServer::replacePrivateRules(
        chat.privateRulesPath(), R"({"people": {"hong": {"senders": {"ming": ")" + QByteArray(kBlacklisted) +
                                     R"("}}}, "notice": "102"})"));
    ASSERT_TRUE(chat.start()) << chat.errorString().toStdString();
    ChatRelayBot ming("ming", "k-ming", chat.host());
    ChatRelayBot fang("fang", "k-fang", chat.host());
    ming.start(chat.clientPort());
    fang.start(chat.clientPort());
    ASSERT_TRUE(spinUntil([&] { return ming.isOnline() && fang.isOnline(); }, 20000));

    QHash<QString, std::string> told;  // by message id
    QObject::connect(&ming, &ChatRelayBot::passed, [&](const QString& id) { told[id] += "passed;"; });
    QObject::connect(&ming, &ChatRelayBot::refused, [&](const QString& id, const QString& words) {
        told[id] += "refused: \"" + words.toStdString() + "\";";
    });
    const struct {
        const char* receiver;
        const char* what;
        std::string expected;
    } rows[] = {
        {"fang", "an account online", "passed;"},
        {"lei", "an account offline", "passed;"},
        {"hong", "an account whose rules refuse him", "refused: \"" + std::string(kBlacklisted) + "\";"},
        {"nobody", "no account", "refused: \"\";"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString id =
            ming.sendChecked(QString::fromLatin1(row.receiver), {{"type", "1"}, {"message", "你好"}});
        ASSERT_FALSE(id.isEmpty());
        ASSERT_TRUE(spinUntil([&] { return told.contains(id); }, 10000)) << "neither passed nor refused";
        // Anything the ping behind it let through would be told by now.
        const QString mark = ming.sendChecked(QStringLiteral("fang"), {{"type", "1"}, {"message", "标记"}});
        ASSERT_TRUE(spinUntil([&] { return told.contains(mark); }, 10000));
        EXPECT_EQ(told.value(id), row.expected);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
