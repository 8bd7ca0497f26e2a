// The demo peers' account store across a restart: what the state file keeps, what a login finds.
#include "demo/DemoAccounts.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <QFile>
#include <QTemporaryDir>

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
    // The file keeps no password in the clear.
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_FALSE(saved.contains("secret77"));
    EXPECT_TRUE(saved.contains("restart@school.edu"));
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    // The peers stop; the next start reads the file.
    forgetCreatedAccounts();
    EXPECT_FALSE(isCreatedUserCode(made.userCode));
    useStateFile(state);
    ASSERT_TRUE(isCreatedUserCode(made.userCode));
    const auto code = QByteArray::fromStdString(made.userCode);
    struct Case {
        const char* name;
        const char* password;
        const char* token;
        bool in;
    };
    const QByteArray token = loginToken(code);
    const Case cases[] = {
        {"restart@school.edu", "secret77", "", true},
        {"Restart@School.edu", "secret77", "", true},  // e-mail in any case
        {made.userCode.c_str(), "secret77", "", true},
        {"restart@school.edu", "secret78", "", false},
        {"restart@school.edu", "", "", false},
        {"", "", token.constData(), true},  // the stored login of the next launch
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

}  // namespace CAMPUS_TEST_FILE
}  // namespace
