/*
 * Runs each test against a loopback server and a process-wide share manager that is reset both
 * before and after it. SetUp starts the server first, since its base URL goes into the
 * configuration, and registers the delegate only on the freshly reset manager. A test observes
 * results through the delegate's `heard` list and the toasts taken off the window, while
 * `script()` reaches the scripted libraries held by the manager.
 */
#pragma once

// A share-module fixture: an application context whose share-service base is a loopback Thrift
// server carrying the share-service peer, a key window, a fresh module registered with the
// handler as its delegate, the scriptable platform libraries and a manual clock.
#include "peers/SharePeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Application.h"
#include "platform/Label.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "sharing/ScriptedShareLibraries.h"
#include "sharing/ShareHandler.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareManagerDelegate.h"
#include "sharing/ShareSheet.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace share_testing {

// Hears the delegate's two reports in order.
class DelegateLog final : public ShareManagerDelegate {
public:
    void shareManagerAuthorizeResp(const CredentialObj& c) override {
        // A credential of type 1 for user `u` is heard as `delegate:auth:1:u`; with an error of
        // code 5 the code takes the user's place, `delegate:auth:1:5`.
        heard << QStringLiteral("delegate:auth:%1:%2")
                     .arg(c.type)
                     .arg(c.err ? QString::number(c.err->code) : c.userID);
    }
    void shareManagerShareResp(const ShareObj& s) override {
        // Presence decides, not the value: an error set to 0 is heard as `0`, and only an unset
        // one as `ok`.
        heard << QStringLiteral("delegate:share:%1:%2")
                     .arg(s.shareto)
                     .arg(s.responseErr ? QString::number(*s.responseErr) : QStringLiteral("ok"));
    }
    QStringList heard;
};

class ShareFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed start leaves SetUp here; GoogleTest then skips the test body but still runs
        // TearDown, which meets empty holders.
        ASSERT_TRUE(thrift.start());
        sharePeer = std::make_unique<peers::SharePeer>(thrift);
        QVariantMap extra{{"sinappkey", "sina-key"},        {"sinaappsecret", "sina-secret"},
                          {"sinaredirecturi", "https://r"}, {"renrenappid", "rr-id"},
                          {"renrenappkey", "rr-key"},       {"renrenappsecretkey", "rr-secret"},
                          {"tencentappid", "qq-id"},        {"tencentappkey", "qq-key"},
                          {"weixinappid", "wx-id"},         {"weixinappdesc", "wx-desc"},
                          {"zul_at", "app-token"},          {"sinaapihost", thrift.baseUrl()}};
        context.emplace(
            testing_support::ScopedApplicationContext::testConfiguration(thrift.baseUrl(), extra));
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
        ShareSheet::resetForTesting();
        manager().resetForTesting();
        ShareManager::registerShareServiceWithDelegate(&delegate);
    }
    void TearDown() override {
        manager().resetForTesting();
        ShareSheet::resetForTesting();
        window.reset();
        app.reset();
        testing_support::spin();
        // Objects given to deleteLater(), such as taken toasts, wait for this event, which
        // processEvents() leaves queued outside a running event loop; null means every receiver.
        // It is sent while the context still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        context.reset();
        sharePeer.reset();
        thrift.stop();
    }
    static ShareManager& manager() { return ShareManager::instance(); }
    static ScriptedShareLibraries& script() { return *ShareManager::instance().scripted(); }
    // The texts of the module's toasts on the window, taken off it.
    QStringList takeShareTips() {
        QStringList texts;
        for (pf::View* v : window->subviews()) {
            if (v->objectName() != QLatin1String("ShareTip")) continue;
            for (pf::View* child : v->subviews())
                if (auto* label = qobject_cast<pf::Label*>(child)) texts << label->text();
            // Taken off at once, so a second call does not report the same toast; the object
            // itself goes later, with the deferred deletes.
            v->removeFromSuperview();
            v->deleteLater();
        }
        return texts;
    }
    static CredentialObj credential(int type, const QString& user, qint64 expiresAtMs = 1800000000000LL) {
        CredentialObj c;
        c.type = type;
        c.userID = user;
        c.accessToken = "token-" + user;
        c.expirationDate = QDateTime::fromMSecsSinceEpoch(expiresAtMs);
        return c;
    }

    testing_support::ManualClock clock;
    peers::ThriftTestServer thrift;
    std::unique_ptr<peers::SharePeer> sharePeer;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    // Registered by address, so it must outlive the registration; as a member it is destroyed only
    // after TearDown has reset the manager.
    DelegateLog delegate;
};

}  // namespace share_testing
