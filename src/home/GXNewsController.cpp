#include "home/GXNewsController.h"

GXNewsController::GXNewsController(QObject* parent) : GXController(parent) {}
