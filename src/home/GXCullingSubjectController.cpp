#include "home/GXCullingSubjectController.h"

GXCullingSubjectController::GXCullingSubjectController(QObject* parent) : GXObjectJumpController(parent) {}
