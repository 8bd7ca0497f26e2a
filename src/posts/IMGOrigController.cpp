#include "posts/IMGOrigController.h"

IMGOrigController::IMGOrigController(QObject* parent) : GXController(parent) {}
