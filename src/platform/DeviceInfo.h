#pragma once

#include <QSizeF>
#include <QString>

namespace pf {

// Facts about the device the application runs on, as the phone would report them.
//
// The desktop stands in for a 320 × 568 point portrait screen at scale 2 with system version
// "7.0" and no carrier; each fact can be set (by the build configuration or a test).
class DeviceInfo final {
public:
    static DeviceInfo& shared();
    // Every fact back to its default.
    static void resetForTesting();

    // Carrier name of the cellular provider; empty without one (the desktop default).
    QString carrierName() const { return _carrierName; }
    void setCarrierName(const QString& name) { _carrierName = name; }

    // The hardware machine name (by default the processor architecture, e.g. "x86_64").
    QString machineName() const { return _machineName; }
    void setMachineName(const QString& name) { _machineName = name; }
    // The device model and the system's name.
    QString model() const { return _model; }
    void setModel(const QString& model) { _model = model; }
    QString systemName() const { return _systemName; }
    void setSystemName(const QString& name) { _systemName = name; }
    QString systemVersion() const { return _systemVersion; }
    void setSystemVersion(const QString& version) { _systemVersion = version; }

    double screenScale() const { return 2.0; }
    // Screen size in points: 320 wide, 568 high unless set.
    QSizeF screenSize() const { return QSizeF(320.0, _screenHeight); }
    void setScreenHeight(double height) { _screenHeight = height; }

    // The application's build number ("CFBundleVersion") and its short version
    // ("CFBundleShortVersionString").
    QString bundleVersion() const { return _bundleVersion; }
    void setBundleVersion(const QString& version) { _bundleVersion = version; }
    QString shortVersion() const { return _shortVersion; }
    void setShortVersion(const QString& version) { _shortVersion = version; }
    // The two versions by their information key; the null text for any other key.
    QString infoValue(const QString& key) const;

    // Whether the screen is kept from dimming.
    bool isIdleTimerDisabled() const { return _idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled) { _idleTimerDisabled = disabled; }

private:
    DeviceInfo();
    void setDefaults();

    QString _carrierName;
    QString _machineName;
    QString _model;
    QString _systemName;
    QString _systemVersion;
    double _screenHeight = 568.0;
    QString _bundleVersion;
    QString _shortVersion;
    bool _idleTimerDisabled = false;
};

}  // namespace pf
