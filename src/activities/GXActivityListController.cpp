#include "activities/GXActivityListController.h"

GXActivityListController::GXActivityListController(QObject* parent) : GXObjectJumpController(parent) {}
