#pragma once

#include "kit/GXController.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Switch.h"
#include "platform/View.h"

#include <QPointer>

// "夜间模式": one switch that dims the screen to 60 % of its brightness, or on a later visit
// brightens it 1.6 times (at most full); switching back on the same visit restores the brightness
// the page found. The switch's position is kept under "nightmode"; nothing else reads it.
class GXNightModelController final : public GXController {
    Q_OBJECT
public:
    static constexpr char kNightModeKey[] = "nightmode";

    explicit GXNightModelController(QObject* parent = nullptr);

    pf::Switch* tswitch() const { return _tswitch; }
    bool initOn() const { return _initOn; }
    // The brightness when the switch was first changed on this visit; -1 before.
    double initBrightness() const { return _initBrightness; }
    // The brightness for the switch's new position, from the remembered one.
    static double brightnessFor(bool initOn, bool switchOn, double remembered);
    void didchangeModel();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<pf::View> _container;
    QPointer<pf::ImageView> _ivbg;
    QPointer<pf::Label> _labTitle;
    QPointer<pf::Switch> _tswitch;
    bool _initOn = false;
    double _initBrightness = -1;
};
