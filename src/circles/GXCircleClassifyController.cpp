/*
 * Lists the circles of one category, using the rows and join handling inherited from
 * CircleRowsController. Code and name must be set before loadView(), which takes the titles from
 * them; both join callbacks redraw the rows so that their buttons match the new state.
 */
#include "circles/GXCircleClassifyController.h"

#include "kit/GXNavigationBar.h"

GXCircleClassifyController::GXCircleClassifyController(QObject* parent) : CircleRowsController(parent) {
    setStrPageName(QStringLiteral("发现%1").arg(QStringLiteral("圈子")));
    _join->afterReply = [this] {
        if (_list) _list->reloadRows();
    };
    _join->afterApply = [this] {
        if (_list) _list->reloadRows();
    };
}

void GXCircleClassifyController::loadView() {
    GXController::loadView();
    makeList(contentRect(),
             [this](const QString& path, CommunityCall::Done<CircleTabService::CirclePage> done) {
                 // The category code goes with the first request, whose path is empty; later pages
                 // are asked for by path.
                 CircleTabService::categoryCircles(
                     this, path, path.isEmpty() ? _classification.code : QString(), std::move(done));
             });
    // Only a page that names no next one ends the category, however short.
    _list->setEndsWithoutNextPath(true);
    setTitle(_classification.name);
    if (navbar()) navbar()->setTitle(_classification.name);
}

void GXCircleClassifyController::viewDidLoad() {
    GXController::viewDidLoad();
    showBackToRootButton();
    _list->loadFirstPage();
}

#include "moc_GXCircleClassifyController.cpp"
