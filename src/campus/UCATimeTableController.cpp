#include "campus/UCATimeTableController.h"

UCATimeTableController::UCATimeTableController(QObject* parent) : GXController(parent) {}
