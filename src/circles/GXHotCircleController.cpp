#include "circles/GXHotCircleController.h"

GXHotCircleController::GXHotCircleController(QObject* parent) : GXController(parent) {}
