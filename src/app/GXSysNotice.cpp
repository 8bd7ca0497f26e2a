/*
 * Runs one notice check from request to dialogs. The stored timestamp goes out with the request,
 * and a reply with notices fills the list, moves the timestamp on and opens the dialogs, which
 * empties the list again. A serial number tells the newest check from earlier ones.
 */
#include "app/GXSysNotice.h"

#include "app/GXSysNoticeView.h"
#include "app/ShellService.h"
#include "platform/UserDefaults.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace {
Q_LOGGING_CATEGORY(lcSysNotice, "campus.app.sysnotice")
}

GXSysNotice& GXSysNotice::sharedInstance() {
    static GXSysNotice* instance = new GXSysNotice();
    return *instance;
}

void GXSysNotice::start() { sharedInstance().startLooping(); }

void GXSysNotice::startLooping() { checkSysNotice(); }

void GXSysNotice::checkSysNotice() {
    _arrSysNotice.clear();
    QString timestamp = pf::UserDefaults::standardUserDefaults().stringForKey(kTimestampKey);
    if (timestamp.isEmpty()) timestamp = QStringLiteral("0");
    _request.cancel();
    const quint64 serial = ++_serial;
    _request = ShellService::systemNotices(
        this, timestamp, [this, serial](QList<SysNotice> notices, const ServiceFailure& failure) {
            // Any failure leaves the stored timestamp alone, so the next check asks from the same
            // point; only network failures are logged.
            if (failure.layer() == ServiceFailure::Layer::Network) {
                qCInfo(lcSysNotice) << "system notice check failed:" << failure.message();
            } else if (!failure) {
                handleNotices(std::move(notices));
            }
            // A callback of an earlier check must not clear the handle of the check that replaced
            // it.
            if (_serial == serial) _request.reset();
        });
}

void GXSysNotice::handleNotices(QList<SysNotice> notices) {
    if (notices.isEmpty()) return;
    _arrSysNotice = std::move(notices);
    // The timestamp is read from the list's last entry, so it has to be saved before showAllNotice
    // clears the list.
    saveTimestamp();
    showAllNotice();
}

void GXSysNotice::saveTimestamp() {
    if (_arrSysNotice.isEmpty()) return;
    const QString timestamp = _arrSysNotice.last().timestamp();
    if (timestamp.isEmpty()) return;
    pf::UserDefaults::standardUserDefaults().setObject(timestamp, kTimestampKey);
}

void GXSysNotice::showAllNotice() {
    for (const SysNotice& notice : _arrSysNotice) {
        auto* view = new GXSysNoticeView();
        view->setNotice(notice);
        view->setNeedDefault(false);
        view->show();
    }
    _arrSysNotice.clear();
}

#include "moc_GXSysNotice.cpp"
