#include "demo/DemoModule.h"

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

}  // namespace peers
