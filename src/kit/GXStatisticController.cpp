// The class is defined in its header; its meta-object code compiles here, in the folder's batch.
#include "kit/GXStatisticController.h"

#include "moc_GXStatisticController.cpp"
