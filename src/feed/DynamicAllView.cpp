// The class is defined in its header; its meta-object code compiles here, in the folder's batch.
#include "feed/DynamicAllView.h"

#include "moc_DynamicAllView.cpp"
