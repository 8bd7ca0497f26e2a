#include "campus/UCABookController.h"

UCABookController::UCABookController(QObject* parent) : GXController(parent) {}
