// 注销登录 while the session's reads hang on a server that never answers them: the logout's
// request goes at once, past the queue they fill, and the session ends on its answer; a logout
// that hangs too is told at its own time-out, not after theirs.
#include "TourSteps.h"
#include "support/TourFixture.h"
#include "support/UnansweringServer.h"

#include "account/AccountService.h"
#include "platform/Clock.h"
#include "services/GXHTTPQueue.h"
#include "services/GXHTTPRequest.h"

#include <QObject>

#include <algorithm>
#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;
using testing_support::UnansweringServer;

const QString kLogout = QStringLiteral("/sns/logout");
const QString kNetworkFail = QStringLiteral("网络异常, 请稍后再试");
const QString kReminders = QStringLiteral("/getNotifyrecInfo");

// The application reaches the HTTP peers through a server that passes every request on, and holds
// the ones `holds` names while `holding` is set.
class LogoutBehindReadsTour : public tour_steps::StepsTour {
protected:
    QString httpPeersAddress(const peers::HttpTestServer& peers) override {
        EXPECT_TRUE(gate.listen());
        gate.forwardTo(peers.port(), [this](const QString& target) { return holding && holds(target); });
        return gate.baseUrl();
    }
    void SetUp() override {
        StepsTour::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        openSettings();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(driver().scrollTo(QStringLiteral("注销登录"))) << driver().describe().toStdString();
    }
    void TearDown() override {
        holding = false;
        gate.closeHeld();
        TourTest::TearDown();
    }

    // Reads of the session, as many as the queue runs at once, each held by the gate.
    void hangReads() {
        driver().setWorkHeldOnPurpose(true);
        const auto readsHeld = [&] { return int(gate.held().filter(kReminders).size()); };
        const int before = readsHeld();
        for (int i = 0; i < GXHTTPQueue::kMaxConcurrent; ++i) {
            AccountService::reminders(
                &readers, [this](AccountService::Reminders, const ServiceFailure&) { ++readsHeard; });
        }
        ASSERT_TRUE(
            driver().waitFor([&] { return readsHeld() == before + GXHTTPQueue::kMaxConcurrent; }, 1000))
            << gate.held().join(" | ").toStdString();
    }

    UnansweringServer gate{UnansweringServer::Mode::Silent};
    bool holding = false;
    std::function<bool(const QString& target)> holds = [](const QString&) { return false; };
    QObject readers;
    int readsHeard = 0;
};

TEST_F(LogoutBehindReadsTour, TheLoginChooserComesWithinASecondWhileReadsHang) {
    holding = true;
    holds = [](const QString& target) { return !target.startsWith(kLogout); };
    hangReads();
    if (HasFatalFailure()) return;
    const qint64 tapped = pf::Clock::shared().now();
    ASSERT_TRUE(driver().tap(QStringLiteral("注销登录"))) << driver().describe().toStdString();
    const qint64 left = std::max<qint64>(0, 1000 - (pf::Clock::shared().now() - tapped));
    EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "loginViewController"; }, int(left)))
        << "after " << pf::Clock::shared().now() - tapped << " ms: " << driver().describe().toStdString();
    EXPECT_LE(pf::Clock::shared().now() - tapped, 1000);
    // The reads went with the session, unanswered.
    EXPECT_EQ(readsHeard, 0);
}

// A logout that hangs as well is told as a network failure once its own time-out passed, and the
// student stays logged in on the settings.
TEST_F(LogoutBehindReadsTour, AHangingLogoutIsToldAtItsOwnTimeOut) {
    expectFailure({}, kNetworkFail);
    holding = true;
    holds = [](const QString&) { return true; };
    hangReads();
    if (HasFatalFailure()) return;
    const qint64 tapped = pf::Clock::shared().now();
    ASSERT_TRUE(driver().tap(QStringLiteral("注销登录"))) << driver().describe().toStdString();
    const qint64 ownTimeOut = qint64(GXHTTPRequest::defaultTimeOutSeconds() * 1000);
    const auto told = [&] { return driver().toasts().contains(kNetworkFail); };
    EXPECT_TRUE(driver().waitFor(told, int(ownTimeOut + 1000 - (pf::Clock::shared().now() - tapped))))
        << "after " << pf::Clock::shared().now() - tapped << " ms: " << driver().describe().toStdString();
    EXPECT_LE(pf::Clock::shared().now() - tapped, ownTimeOut + 1000);
    EXPECT_EQ(driver().screenClass(), "GXUserCenterSettingsViewController");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
