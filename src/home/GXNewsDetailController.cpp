#include "home/GXNewsDetailController.h"

GXNewsDetailController::GXNewsDetailController(QObject* parent) : GXController(parent) {}
