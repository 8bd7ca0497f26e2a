/*
 * Registers placeholder screens for four circle class names, so that opening one of them by name
 * through the registry gives an empty page with just a title.
 */
#include "circles/CirclesStandIns.h"

#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "router/GXScreenRegistry.h"

namespace {

// A titled empty screen that keeps every value it was opened with as a property.
class CircleStandInScreen final : public GXController {
public:
    explicit CircleStandInScreen(const QString& title) : _title(title) {}

protected:
    void viewDidLoad() override {
        GXController::viewDidLoad();
        if (navbar()) navbar()->setTitle(_title);
    }

private:
    QString _title;
};

void registerCircleStandIn(const char* className, const char* title) {
    const QString name = QString::fromLatin1(className);
    // The titles are Chinese and must be read as UTF-8; the class names are plain ASCII.
    const QString shown = QString::fromUtf8(title);
    // The factory runs later, so it captures both strings by value; every run makes a new screen,
    // named after its class and given the opener's values.
    GXScreenRegistry::registerScreen(name, [name, shown](const QVariantMap& values) -> pf::ViewController* {
        auto* screen = new CircleStandInScreen(shown);
        screen->setObjectName(name);
        GXScreenRegistry::applyValues(screen, values);
        return screen;
    });
}

}  // namespace

void registerCirclesStandIns() {
    registerCircleStandIn("GXCircleChatroomController", "聊天室");
    registerCircleStandIn("GXCircleIntroController", "圈子介绍");
    registerCircleStandIn("GXCircleApplyJoinViewController", "申请加入");
    registerCircleStandIn("GXCircleClassficationListController", "圈子分类");
}
