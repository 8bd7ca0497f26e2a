// The shell's requests as the community service sees them: method, form fields in wire order, and
// whether an unknown session sends the shell through the re-login first.
#include "ShellTestSupport.h"

#include "app/ShellService.h"
#include "services/GXCrypto.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionRelogin.h"
#include "session/GXUserCenterModel.h"

#include "OIdentityService.h"

#include <QJsonObject>

#include <mutex>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// Adds nothing to ShellTest; it only gives the tests below a suite name of their own.
class ShellServiceTest : public ShellTest {};

// Table-driven: each row makes one ShellService call against the test server, then checks the
// method, the form fields and whether a login request went out as well. A new call needs only a
// new row.
TEST_F(ShellServiceTest, EachCallSendsItsFieldsInOrderAndChecksTheSessionOnlyWhereItAlwaysDid) {
    // The test server is scripted and queried by path, so the full service URLs are cut down to
    // that part.
    const auto path = [](const QString& url) { return QUrl(url).path(); };
    struct Row {
        const char* what;
        QString url;
        // Receives a fresh owner for each row. Calls that take no owner, such as reportDevice and
        // bindPush, leave it unused.
        std::function<void(QObject*)> invoke;
        QByteArray method;
        peers::FieldList fields;
        bool relogin;
    };
    // The first parameter is auto so that one callback fits calls whose result types differ; the
    // rows look only at what was sent, not at what came back.
    const auto ignore = [](auto, const ServiceFailure&) {};
    const std::vector<Row> rows{
        {"device report",
         GXServiceURLs::statisticUploadDeviceInfo(),
         [](QObject*) {
             // Six values go in and seven fields are expected out: mobileId is sent empty between
             // device and os. The field list is compared in order, so moving a field fails the
             // row.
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
             // The argument order is not the wire order: "1.2" comes second here and lands in
             // numVersion, "7.0" comes third and lands in os, after an empty brand.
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
        // Requests of earlier rows must be gone, since both front() and the login count below read
        // the server's record.
        server.clearRecord();
        // The refused logins of the row before pause the automatic login: each row starts afresh.
        GXSessionRelogin::shared().resume();
        // A stored account and a reply that shows an unknown session.
        defaults().setObject(QString("ann"), "loingName");
        // The password is stored encrypted under kAesKey, not as plain text.
        defaults().setObject(GXCrypto::aesEncrypt("pw", kAesKey), "password");
        server.reply("*", path(row.url), Reply::envelope(1, 0));
        // Lives for one iteration and outlasts the wait for the queue below, so no request of this
        // row is still queued or running when it is destroyed.
        QObject owner;
        row.invoke(&owner);
        ASSERT_TRUE(waitForRequests(path(row.url)));
        // A re-login can only follow the reply, after the first request has been seen. Waiting
        // until nothing runs or waits keeps the login count from being read too early, which could
        // pass a row that expects none.
        ASSERT_TRUE(testing_support::spinUntil([] {
            return GXHTTPQueue::shared().runningCount() == 0 && GXHTTPQueue::shared().waitingCount() == 0;
        }));
        // The first request is the call itself, whatever follows it. The assertion on
        // waitForRequests above keeps front() from being reached with an empty list.
        const auto sent = server.requests(path(row.url)).front();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.formFields, row.fields);
        // Only whether a login was sent matters, not how many: for "voice rules" the count must be
        // above zero, for "push binding" it must be zero.
        EXPECT_EQ(server.requestCount(login) > 0, row.relogin);
    }
}

// The identity service as the platform decodes it: the terminal environments it was given.
class TerminalIdentity final : public ::Identity::OIdentityServiceNull {
public:
    // Records under the lock, because the test polls seen() while reports may still be arriving.
    void logSessionTerminal(const ::Session::TTerminalEnvironment& environment) override {
        std::lock_guard lock(_mutex);
        _seen.push_back(environment);
    }
    // Returns a copy made under the lock, so callers can use size() or back() without holding it.
    std::vector<::Session::TTerminalEnvironment> seen() const {
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    mutable std::mutex _mutex;
    std::vector<::Session::TTerminalEnvironment> _seen;
};

// The shell hands the terminal's facts to its service, which builds the wire structure: every
// field arrives where the platform reads it, a cellular and a Wi-Fi terminal alike.
TEST_F(ShellServiceTest, TheTerminalEnvironmentArrivesFieldByField) {
    // Shared with the processor, so the test can read what was recorded while the service is in
    // use.
    auto identity = std::make_shared<TerminalIdentity>();
    thrift.setProcessor("oIdentityService",
                        std::make_shared<::Identity::OIdentityServiceProcessor>(identity));
    struct Row {
        ShellService::TerminalEnvironment sent;
        // The expected wire value for the row's connection flag: true in the first row gives 0,
        // false in the second gives 1.
        int network;
    };
    const std::vector<Row> rows{
        {{3, "iPhone 5s", 640, 1136, "7.0", "1.2", true, "d41d8cd98f00b204e9800998ecf8427e", "0a0b"}, 0},
        {{2, "iPad Air", 1536, 2048, "8.1", "1.3", false, "", ""}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sent.model.toStdString());
        // The recorder keeps the reports of earlier rows, so arrival is detected by growth: the
        // second row starts at 1 and waits for 2. Only then is back() this row's report.
        const size_t before = identity->seen().size();
        ShellService::reportTerminal(row.sent);
        ASSERT_TRUE(testing_support::spinUntil([&] { return identity->seen().size() > before; }));
        const ::Session::TTerminalEnvironment got = identity->seen().back();
        EXPECT_EQ(got.sid, 0);
        EXPECT_EQ(got.terminal.id, 0);
        EXPECT_EQ(got.terminal.deviceType, row.sent.deviceType);
        EXPECT_EQ(got.terminal.deviceModel, row.sent.model.toStdString());
        EXPECT_EQ(got.terminal.screenX, row.sent.screenWidth);
        EXPECT_EQ(got.terminal.screenY, row.sent.screenHeight);
        EXPECT_EQ(got.terminal.osType, 2);
        // Thrift's __isset flag tells a field that was never set from one sent empty, which
        // comparing the string could not do.
        EXPECT_FALSE(got.__isset.userAgent);
        EXPECT_EQ(got.osVersion, row.sent.os.toStdString());
        EXPECT_EQ(got.clientVersion, row.sent.clientVersion.toStdString());
        EXPECT_EQ(got.network, row.network);
        EXPECT_EQ(got.operators, 0);
        EXPECT_FALSE(got.__isset.ip);
        // In the second row the device id and push token are empty and must arrive as empty
        // strings.
        EXPECT_EQ(got.imei, row.sent.deviceId.toStdString());
        EXPECT_EQ(got.deviceToken, row.sent.pushToken.toStdString());
        EXPECT_DOUBLE_EQ(got.longtitude, 0.0);
        EXPECT_DOUBLE_EQ(got.latitude, 0.0);
    }
}

// The shell's own report (the hub's hook after a community login): the device's facts as the
// terminal environment, a tablet by its name, the pixels at the phone's scale, Wi-Fi, the stored
// push token in hexadecimal.
TEST_F(ShellServiceTest, TheShellsTerminalReportCarriesTheDevicesFacts) {
    auto identity = std::make_shared<TerminalIdentity>();
    thrift.setProcessor("oIdentityService",
                        std::make_shared<::Identity::OIdentityServiceProcessor>(identity));
    auto& device = pf::DeviceInfo::shared();
    // The device's facts are set before launch() and the report. This machine name must come out
    // as model "iPad" with device type 2.
    device.setMachineName("iPad1,1");
    // Height in points: at a scale of 2, 568 becomes the 1136 pixels expected below.
    device.setScreenHeight(568);
    device.setSystemVersion("8.1");
    device.setBundleVersion("2.4");
    // Stored as two raw bytes, 0x0a and 0x0b; the report must spell them "0a0b", keeping the
    // leading zeros.
    defaults().setObject(QByteArray::fromHex("0a0b"), "pushtoken");
    launch();
    delegate->postDeviceInfoZuzOra();
    // The recorder is new in this test, so the first entry to appear is the report just posted.
    ASSERT_TRUE(testing_support::spinUntil([&] { return !identity->seen().empty(); }));
    const ::Session::TTerminalEnvironment got = identity->seen().back();
    EXPECT_EQ(got.terminal.deviceType, 2);
    EXPECT_EQ(got.terminal.deviceModel, "iPad");
    EXPECT_EQ(got.terminal.screenX, 640);
    EXPECT_EQ(got.terminal.screenY, 1136);
    EXPECT_EQ(got.osVersion, "8.1");
    EXPECT_EQ(got.clientVersion, "2.4");
    EXPECT_EQ(got.network, 1);
    // Computed rather than written out, because this test does not fix the hardware address it is
    // derived from.
    EXPECT_EQ(got.imei, GXCrypto::md5(GXCrypto::macaddress()).toStdString());
    EXPECT_EQ(got.deviceToken, "0a0b");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
