#include "people/GXUserDetailsViewController.h"

GXUserDetailsViewController::GXUserDetailsViewController(QObject* parent) : GXStatisticController(parent) {}
