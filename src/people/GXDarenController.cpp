/*
 * Hosts the ranking view as a screen: it creates the view, receives its row taps as delegate and
 * opens the tapped user's page.
 */
#include "people/GXDarenController.h"

#include "kit/GXNavigationBar.h"
#include "userrows/UserPageOpener.h"

GXDarenController::GXDarenController(QObject* parent) : GXController(parent) {}

void GXDarenController::loadView() {
    GXController::loadView();
    _darenView = new GXDarenView(contentRect());
    _darenView->setDelegate(this);
    view()->addSubview(_darenView);
}

void GXDarenController::viewDidLoad() {
    GXController::viewDidLoad();
    const QString title = QStringLiteral("达人榜");
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    // Loading has to follow addSubview(), because the view empties its rows whenever its superview
    // changes.
    if (_darenView) _darenView->loadData();
}

void GXDarenController::didClickDarenCell(const QString& codeUser) {
    openUserPage(navigationController(), codeUser);
}

#include "moc_GXDarenController.cpp"
