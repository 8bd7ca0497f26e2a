#pragma once

#include <QRectF>
#include <QString>

namespace pf {

// The phone screen the application lays itself out for: 320 points wide, portrait.
class Screen final {
public:
    static constexpr double kWidth = 320;
    static constexpr double kDefaultHeight = 568;
    static constexpr double kScale = 2;
    static constexpr double kStatusBarHeight = 20;

    static Screen& mainScreen();

    // The size and the system version come from DeviceInfo, where tests and the build can set them.
    QRectF bounds() const;
    // The screen less the status bar.
    QRectF applicationFrame() const;
    double scale() const { return kScale; }
    void setHeight(double height);

    // The system version the application adapts to ("7.0" unless set).
    QString systemVersion() const;
    void setSystemVersion(const QString& version);
    // The display brightness, 0 to 1 (0.5 until set). The device's own setting: it stays as set
    // for the whole process; here it is recorded, as there is no panel to dim.
    double brightness() const;
    void setBrightness(double brightness);

private:
    Screen() = default;
};

}  // namespace pf
