/*
 * Passes the parent to GXStatisticController and sets up nothing else.
 */
#include "posts/DynamicDetailController.h"

DynamicDetailController::DynamicDetailController(QObject* parent) : GXStatisticController(parent) {}
