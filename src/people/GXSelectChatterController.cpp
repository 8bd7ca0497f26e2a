#include "people/GXSelectChatterController.h"

GXSelectChatterController::GXSelectChatterController(QObject* parent) : GXController(parent) {}
