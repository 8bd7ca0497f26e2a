// The class is defined in its header; its meta-object code compiles here, in the folder's batch.
#include "app/GXTabBarController.h"

#include "moc_GXTabBarController.cpp"
