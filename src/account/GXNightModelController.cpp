/*
 * Builds a one-row page whose switch changes the screen brightness at once and stores its own
 * position. The stored position is read twice while the page opens: loadView() shows it on the
 * switch and viewDidLoad() keeps it as the starting point. From then on didchangeModel() handles
 * each change and works out the brightness with brightnessFor(), from that starting point and the
 * brightness held at the first change.
 */
#include "account/GXNightModelController.h"

#include "account/SettingsMetrics.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Switch.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace M = SettingsMetrics;

GXNightModelController::GXNightModelController(QObject* parent) : GXController(parent) {}

// Works from the remembered brightness, not the current one, so repeated switching does not add
// up. With the factors 0.6 and 1.6 and 0.5 remembered, a page opened off gives 0.3 when switched
// on, and a page opened on gives 0.8 when switched off. From 0.8 the second case would be 1.28 and
// is cut to 1.0.
double GXNightModelController::brightnessFor(bool initOn, bool switchOn, double remembered) {
    if (initOn == switchOn) return remembered;
    return switchOn ? remembered * M::kNightDim : std::min(1.0, remembered * M::kNightBrighten);
}

void GXNightModelController::loadView() {
    GXController::loadView();
    setTitle(QStringLiteral("夜间模式"));
    if (navbar()) navbar()->setTitle(QStringLiteral("夜间模式"));
    const QRectF content = contentRect();
    const double width = content.width();
    _container = new pf::View(content);
    _container->setBackgroundColor(Qt::transparent);
    view()->addSubview(_container);
    const QRectF row(M::kNightRowInset, M::kNightRowTop, width - 2 * M::kNightRowInset, M::kNightRowHeight);
    _ivbg = new pf::ImageView(row, _container);
    _ivbg->setImage(GXCell::imageForType(GXCell::Single, false));
    _labTitle = new pf::Label(
        QRectF(M::kNightTitle[0], M::kNightTitle[1], M::kNightTitle[2], M::kNightTitle[3]), _container);
    _labTitle->setText(QStringLiteral("夜间模式"));
    _labTitle->setFont(pf::Font::systemFont(M::kTitleFont));
    _labTitle->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kNightTitleColor)));
    _labTitle->setBackgroundColor(Qt::transparent);
    _tswitch = new pf::Switch({}, _container);
    const QSizeF size = _tswitch->sizeThatFits({});
    // Right-aligned by the switch's own fitted width and centred on the row: with the row's centre
    // at y 50 and a switch 30 high, the top is at 35.
    _tswitch->setFrame(QRectF(width - M::kNightSwitchRightInset - size.width(),
                              row.center().y() - size.height() / 2, size.width(), size.height()));
    // Set before the action is attached, so showing the stored position cannot run
    // didchangeModel().
    _tswitch->setOn(pf::UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kNightModeKey)),
                    false);
    _tswitch->addAction(pf::Control::ValueChanged, [this](pf::Control*) { didchangeModel(); });
}

void GXNightModelController::viewDidLoad() {
    GXController::viewDidLoad();
    showBackToRootButton();
    // A negative value means no brightness has been remembered yet; didchangeModel() tests for it.
    _initBrightness = -1;
    // Read once here, because didchangeModel() overwrites the key and the position the page opened
    // with could not be recovered afterwards.
    _initOn = pf::UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kNightModeKey));
}

void GXNightModelController::didchangeModel() {
    pf::Screen& screen = pf::Screen::mainScreen();
    // Taken only at the first change. Later the screen already shows a value set here, and
    // remembering that one would lose the way back.
    if (_initBrightness < 0) _initBrightness = screen.brightness();
    const bool on = _tswitch->isOn();
    screen.setBrightness(brightnessFor(_initOn, on, _initBrightness));
    pf::UserDefaults::standardUserDefaults().setBool(on, QString::fromLatin1(kNightModeKey));
}

#include "moc_GXNightModelController.cpp"
