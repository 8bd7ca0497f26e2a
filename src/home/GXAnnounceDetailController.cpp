#include "home/GXAnnounceDetailController.h"

GXAnnounceDetailController::GXAnnounceDetailController(QObject* parent) : GXController(parent) {}
