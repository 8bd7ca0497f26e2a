// The class is defined in its header; its meta-object code compiles here, in the folder's batch.
#include "posts/GXViewsGoneGuard.h"

#include "moc_GXViewsGoneGuard.cpp"
