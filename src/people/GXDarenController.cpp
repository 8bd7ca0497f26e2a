#include "people/GXDarenController.h"

GXDarenController::GXDarenController(QObject* parent) : GXController(parent) {}
