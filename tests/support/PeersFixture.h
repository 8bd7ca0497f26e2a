#pragma once

#include "peers/HttpTestServer.h"
#include "peers/ProsodyServer.h"
#include "peers/ThriftTestServer.h"

#include <QString>

namespace testing_support {

using peers::HttpTestServer;
using peers::ProsodyServer;
using peers::ThriftTestServer;

// The chat server shared by all tests of one test binary (plain, no TLS, rooms on): started at
// first use, stopped when the application object goes away. nullptr when it cannot run here;
// tests then skip.
ProsodyServer* sharedProsody();

// A fresh account on the shared chat server: "<prefix><n>" with a password of its own, so tests
// never share a chat identity. Returns the user part.
QString newChatAccount(const QString& prefix, QString* password);

}  // namespace testing_support
