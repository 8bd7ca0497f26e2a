#include "campus/GXHeraldController.h"

GXHeraldController::GXHeraldController(QObject* parent) : GXController(parent) {}
