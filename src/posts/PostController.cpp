#include "posts/PostController.h"

PostController::PostController(QObject* parent) : GXController(parent) {}
