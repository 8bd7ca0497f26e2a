// The shell's requests as the community service sees them: method, form fields in wire order, and
// whether an unknown session sends the shell through the re-login first.
#include "ShellTestSupport.h"

#include "app/ShellService.h"
#include "services/GXCrypto.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionRelogin.h"
#include "session/GXUserCenterModel.h"

#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

class ShellServiceTest : public ShellTest {};

TEST_F(ShellServiceTest, EachCallSendsItsFieldsInOrderAndChecksTheSessionOnlyWhereItAlwaysDid) {
    const auto path = [](const QString& url) { return QUrl(url).path(); };
    struct Row {
        const char* what;
        QString url;
        std::function<void(QObject*)> invoke;
        QByteArray method;
        peers::FieldList fields;
        bool relogin;
    };
    const auto ignore = [](auto, const ServiceFailure&) {};
    const std::vector<Row> rows{
        {"device report",
         GXServiceURLs::statisticUploadDeviceInfo(),
         [](QObject*) {
             ShellService::reportDevice({"中国移动", "WIFI", "640x1136", "iPhone 4", "7.0", "1.2"});
         },
         "POST",
         {{"operator", "中国移动"},
          {"net", "WIFI"},
          {"resolution", "640x1136"},
          {"device", "iPhone 4"},
          {"mobileId", ""},
          {"os", "7.0"},
          {"numVersion", "1.2"}},
         false},
        {"push binding",
         GXServiceURLs::pushBinding(),
         [](QObject*) { ShellService::bindPush("<ab cd>", "u1"); },
         "POST",
         {{"token", "<ab cd>"}, {"codeUser", "u1"}},
         false},
        {"terminal registration",
         GXServiceURLs::statisticRegistering(),
         [&](QObject* owner) {
             ShellService::registerTerminal(owner, {"iPhone 4", "1.2", "7.0", "imei-1"}, ignore);
         },
         "POST",
         {{"device", "iPhone 4"}, {"numVersion", "1.2"}, {"brand", ""}, {"os", "7.0"}, {"imei", "imei-1"}},
         false},
        {"voice rules",
         GXServiceURLs::gradeAudioGrade(),
         [&](QObject* owner) { ShellService::audioGrade(owner, ignore); },
         "GET",
         {},
         true},
        {"current user",
         GXServiceURLs::userCenterMain(),
         [&](QObject* owner) { ShellService::currentUser(owner, ignore); },
         "GET",
         {},
         true},
        {"splash picture",
         GXServiceURLs::snsSplashLatest(),
         [&](QObject* owner) { ShellService::latestSplash(owner, 3, ignore); },
         "GET",
         {},
         false},
        {"system notices",
         GXServiceURLs::systemNotice() + "0",
         [&](QObject* owner) { ShellService::systemNotices(owner, "0", ignore); },
         "POST",
         {},
         false},
    };
    const QString login = path(GXServiceURLs::snsLogin());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        server.clearRecord();
        // The refused logins of the row before pause the automatic login: each row starts afresh.
        GXSessionRelogin::shared().resume();
        // A stored account and a reply that shows an unknown session.
        defaults().setObject(QString("ann"), "loingName");
        defaults().setObject(GXCrypto::aesEncrypt("pw", kAesKey), "password");
        server.reply("*", path(row.url), Reply::envelope(1, 0));
        QObject owner;
        row.invoke(&owner);
        ASSERT_TRUE(waitForRequests(path(row.url)));
        ASSERT_TRUE(testing_support::spinUntil([] {
            return GXHTTPQueue::shared().runningCount() == 0 && GXHTTPQueue::shared().waitingCount() == 0;
        }));
        const auto sent = server.requests(path(row.url)).front();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.formFields, row.fields);
        EXPECT_EQ(server.requestCount(login) > 0, row.relogin);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
