#include "home/GXCullingAlbumController.h"

GXCullingAlbumController::GXCullingAlbumController(QObject* parent) : GXStatisticController(parent) {}
