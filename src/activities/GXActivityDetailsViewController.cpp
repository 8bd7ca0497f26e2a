#include "activities/GXActivityDetailsViewController.h"

GXActivityDetailsViewController::GXActivityDetailsViewController(QObject* parent)
    : GXObjectJumpController(parent) {}
