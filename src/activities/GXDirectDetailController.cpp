#include "activities/GXDirectDetailController.h"

GXDirectDetailController::GXDirectDetailController(QObject* parent) : GXController(parent) {}
