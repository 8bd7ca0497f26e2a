#pragma once

// Shared set-up of the version-check, system-notice, report and link tests: every community host
// on a local HTTP server, an application with a key window, and the dialogs and toasts on it.
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/GXBuildManager.h"
#include "services/GXHTTPQueue.h"
#include "services/ServiceAccess.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <optional>

class NoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        const QString base = server.baseUrl();
        const QVariantMap config{
            {"mainservicehost",
             QVariantMap{{"GXBuildServiceFormal", base}, {"GXBuildNetworkExternal", base}}},
            {"announceservicehost", base},
            {"tarvelproductcode", "campus-test"},
            {"passwordaeskey", "test-aes-key"},
        };
        context.emplace(config);
        ServiceAccess::setUp();
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        for (const char* key : {"lastversion", "upgradeskipped", "sysnoticetimestamp", "username",
                                "loingName", "password", "autologinpassword"}) {
            defaults.removeObjectForKey(key);
        }
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        app.reset();
        flush();
        context.reset();
    }

    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The views of type T on the window, back to front.
    template <typename T>
    QList<T*> shown() const {
        QList<T*> found;
        for (pf::View* v : window->subviews())
            if (auto* t = qobject_cast<T*>(v)) found.append(t);
        return found;
    }
    QStringList toasts() const {
        QStringList titles;
        for (auto* tip : shown<GXTipView>()) titles << tip->title();
        return titles;
    }
    // Removes every dialog and toast from the window.
    void clearWindow() {
        for (pf::View* v : window->subviews()) {
            v->removeFromSuperview();
            v->deleteLater();
        }
        flush();
    }

    testing_support::ManualClock clock;
    peers::HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
};
