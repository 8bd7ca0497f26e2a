#include "circles/GXCircleListController.h"

GXCircleListController::GXCircleListController(QObject* parent) : GXController(parent) {}
