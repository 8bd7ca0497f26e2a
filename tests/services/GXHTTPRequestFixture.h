#pragma once

// The fixture of the HTTP request's tests: the loopback HTTP test server with a build configuration
// on its address, the service layer set up with hooks that record what the automatic login asks of
// the application, the test clock, and what reached the screen's blocks.
#include "AccessTestConfig.h"

#include "peers/HttpTestServer.h"
#include "services/GXHTTPRequest.h"
#include "services/ReloginHooks.h"
#include "services/ServiceAccess.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace http_request_test {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;

// Records what the re-login asks of the rest of the application.
class ReloginRecordingHooks final : public ReloginHooks {
public:
    QStringList calls;
    QString thriftToken = "thrift-session";
    void renewChatSession(const QString& chatKey) override { calls << "chat:" + chatKey; }
    void setRefreshTable(bool refresh) override { calls << QString("refresh:%1").arg(refresh); }
    void registerAPNS() override { calls << "push"; }
    void thriftLogin(std::function<void(int, const QString&)> done) override {
        calls << "thrift";
        done(1, thriftToken);
    }
    void setSessionToken(const QString& token) override { calls << "token:" + token; }
};

// What reached the screen.
struct Outcome {
    int completions = 0;
    int failures = 0;
    QByteArray body;
    GXHTTPError error;
};

class GXHTTPRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_server.start());
        _context.emplace(accessTestConfiguration(_server.baseUrl()));
        ServiceAccess::setUp();
        ServiceAccess::setReloginHooks(&_hooks);
    }
    void TearDown() override { _context.reset(); }

    void storeCredentials(const QString& name, const QString& password, const QString& token = {}) {
        storeTestCredentials(name, password, token);
    }

    std::shared_ptr<GXHTTPRequest> make(const QString& path, Outcome& outcome) {
        auto request = GXHTTPRequest::requestWithURL(_server.url(path));
        attach(*request, outcome);
        return request;
    }
    static void attach(GXHTTPRequest& request, Outcome& outcome) {
        request.setCompletionBlock([&outcome](GXHTTPRequest& r) {
            ++outcome.completions;
            outcome.body = r.responseData();
        });
        request.setFailedBlock([&outcome](GXHTTPRequest& r) {
            ++outcome.failures;
            outcome.error = r.error();
        });
    }
    static bool ended(const Outcome& o) { return o.completions + o.failures > 0; }
    void run(GXHTTPRequest& request, Outcome& outcome) {
        request.startAsynchronous();
        ASSERT_TRUE(testing_support::spinUntil([&] { return ended(outcome); }));
        testing_support::spin();  // nothing else may arrive afterwards
    }
    QStringList pathsHit() const {
        QStringList paths;
        for (const auto& r : _server.requests()) paths << r.path;
        return paths;
    }

    testing_support::ManualClock _clock;
    HttpTestServer _server;
    ReloginRecordingHooks _hooks;
    std::optional<testing_support::ScopedApplicationContext> _context;
};

inline Reply marked(int state, int status, const char* marker) {
    return Reply::envelope(state, status, marker);
}

// Every log line of the chain, debugging lines included.
inline QStringList g_logLines;
inline void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_logLines << message;
}

}  // namespace http_request_test
