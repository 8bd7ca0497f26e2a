#include "home/GXAnnounceController.h"

GXAnnounceController::GXAnnounceController(QObject* parent) : GXController(parent) {}
