// The class is defined in its header; its meta-object code compiles here, in the folder's batch.
#include "platform/ContainerView.h"

#include "moc_ContainerView.cpp"
