#include "circles/GXCircleDetailsViewController.h"

GXCircleDetailsViewController::GXCircleDetailsViewController(QObject* parent) : GXController(parent) {}
