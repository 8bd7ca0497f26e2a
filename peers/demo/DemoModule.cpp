#include "demo/DemoModule.h"

#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"

#include <QDateTime>

#include <utility>

namespace peers {

namespace {

QList<QPair<QString, DemoModule::Install>>& registry() {
    static QList<QPair<QString, DemoModule::Install>> modules;
    return modules;
}

}  // namespace

DemoModule::Registration::Registration(const char* name, Install install) {
    registry().append({QString::fromUtf8(name), std::move(install)});
}

const QList<QPair<QString, DemoModule::Install>>& DemoModule::modules() { return registry(); }

namespace {
QList<std::function<void()>>& forgettings() {
    static QList<std::function<void()>> forget;
    return forget;
}
}  // namespace

DemoModule::Forgetting::Forgetting(std::function<void()> forget) { forgettings().append(std::move(forget)); }

void DemoModule::forgetAll() {
    for (const auto& forget : forgettings()) forget();
}

namespace {
QList<std::function<void()>>& finalWork() {
    static QList<std::function<void()>> work;
    return work;
}
}  // namespace

void DemoModule::whenAllInstalled(std::function<void()> work) { finalWork().append(std::move(work)); }

namespace {
QList<std::function<void()>>& lastWork() {
    static QList<std::function<void()>> work;
    return work;
}
}  // namespace

void DemoModule::lastly(std::function<void()> work) { lastWork().append(std::move(work)); }

namespace {
QList<std::function<void()>>& serversWork() {
    static QList<std::function<void()>> work;
    return work;
}
}  // namespace

void DemoModule::whenServersStarted(std::function<void()> work) { serversWork().append(std::move(work)); }

void DemoModule::serversStarted() {
    for (const auto& work : serversWork()) work();
}

namespace {
QList<std::function<void()>>& chatWork() {
    static QList<std::function<void()>> work;
    return work;
}
}  // namespace

void DemoModule::whenChatStarted(std::function<void()> work) { chatWork().append(std::move(work)); }

void DemoModule::chatStarted() {
    for (const auto& work : chatWork()) work();
}

namespace {
QList<std::function<void()>>& chatStopWork() {
    static QList<std::function<void()>> work;
    return work;
}
}  // namespace

void DemoModule::whenChatStopped(std::function<void()> work) { chatStopWork().append(std::move(work)); }

void DemoModule::chatStopped() {
    for (const auto& work : chatStopWork()) work();
}

namespace {
QList<QPair<QString, std::function<void(ChatRelayBot&)>>>& relayWork() {
    static QList<QPair<QString, std::function<void(ChatRelayBot&)>>> work;
    return work;
}
}  // namespace

void DemoModule::whenRelayOnline(const QString& code, std::function<void(ChatRelayBot&)> work) {
    relayWork().append({code, std::move(work)});
}

void DemoModule::relayOnline(const QString& code, ChatRelayBot& bot) {
    for (const auto& [who, work] : relayWork()) {
        if (who == code) work(bot);
    }
}

void DemoModule::installAll(DemoPeers& peers) {
    // The work an earlier install left belongs to its servers, which may be gone (a start that
    // failed): these peers start over with their own.
    finalWork().clear();
    lastWork().clear();
    serversWork().clear();
    chatWork().clear();
    chatStopWork().clear();
    relayWork().clear();
    demo::forgetAccountWork();
    // A process of the peers starts with nothing of the modules' own in memory.
    forgetAll();
    // The campus starts from the modules' seeds, unless a state file gave it what people did before.
    demo::CampusRecord& record = demo::campusRecord();
    if (record.seeding()) record.clear();
    record.holdChanges(true);
    for (const auto& [name, install] : modules()) install(peers);
    const QList<std::function<void()>> work = std::exchange(finalWork(), {});
    for (const auto& step : work) step();
    const QList<std::function<void()>> last = std::exchange(lastWork(), {});
    for (const auto& step : last) step();
    // What people do from now on is newer than every seed (a state file keeps the seeding's end).
    if (record.seeding()) record.setSeededAt(QDateTime::currentMSecsSinceEpoch());
    record.holdChanges(false);
    // With a state file the seeds are kept from now on, with everything done after them.
    if (demo::usesStateFile()) {
        record.setSeeding(false);
        demo::saveCampusState();
    }
}

}  // namespace peers
