#pragma once

#include "app/SysNotice.h"
#include "services/PendingCall.h"

#include <QList>
#include <QObject>

#include <memory>

// System notices: after start-up and after login the application fetches the announcements
// published since the last one it showed and shows each in its own dialog, once.
class GXSysNotice final : public QObject {
    Q_OBJECT
public:
    static constexpr char kTimestampKey[] = "sysnoticetimestamp";

    static GXSysNotice& sharedInstance();
    // One check with the shared instance.
    static void start();

    void startLooping();
    // Asks for the notices newer than the stored timestamp ("0" at first); a new check replaces
    // one still running.
    void checkSysNotice();
    // Stores the timestamp of the last notice received, when it has one.
    void saveTimestamp();
    // One dialog per received notice, in order (the last one ends on top).
    void showAllNotice();

    // The running check, null when none runs.
    const PendingCall& request() const { return _request; }
    const QList<SysNotice>& pendingNotices() const { return _arrSysNotice; }

private:
    GXSysNotice() = default;
    void handleNotices(QList<SysNotice> notices);

    QList<SysNotice> _arrSysNotice;
    PendingCall _request;
    quint64 _serial = 0;
};
