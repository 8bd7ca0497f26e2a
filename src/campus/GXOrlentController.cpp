// The class is defined in its header; its meta-object code compiles here, in the folder's batch.
#include "campus/GXOrlentController.h"

#include "moc_GXOrlentController.cpp"
