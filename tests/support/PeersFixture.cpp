/*
 * Keeps one chat server per process in a function-local static and numbers the accounts made on
 * it. A failed start is remembered, so later calls return nullptr at once instead of trying again.
 */
#include "support/PeersFixture.h"

#include <QCoreApplication>

#include <memory>

namespace testing_support {

namespace {

std::unique_ptr<ProsodyServer>& prosodyHolder() {
    static std::unique_ptr<ProsodyServer> holder;
    return holder;
}

bool& prosodyFailed() {
    static bool failed = false;
    return failed;
}

void stopProsody() { prosodyHolder().reset(); }

}  // namespace

ProsodyServer* sharedProsody() {
    auto& holder = prosodyHolder();
    if (holder) return holder.get();
    if (prosodyFailed() || !ProsodyServer::available()) return nullptr;
    holder = std::make_unique<ProsodyServer>();
    if (!holder->start()) {
        qWarning("shared chat server did not start: %s", qPrintable(holder->errorString()));
        holder.reset();
        prosodyFailed() = true;
        return nullptr;
    }
    // Registered only after a successful start; Qt calls it while the application object is being
    // destroyed.
    qAddPostRoutine(stopProsody);
    return holder.get();
}

QString newChatAccount(const QString& prefix, QString* password) {
    static int counter = 0;
    ProsodyServer* server = sharedProsody();
    if (!server) return {};
    // The counter is shared by all prefixes and advances even when adding fails: `a` then `b`
    // gives `a1`, `b2`.
    const QString user = prefix + QString::number(++counter);
    const QString secret = "pw-" + user;
    if (!server->addAccount(user, secret)) return {};
    if (password) *password = secret;
    return user;
}

}  // namespace testing_support
