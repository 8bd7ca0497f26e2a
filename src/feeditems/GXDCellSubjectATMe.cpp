// The class is defined in its header; its meta-object code compiles here, in the folder's batch.
#include "feeditems/GXDCellSubjectATMe.h"

#include "moc_GXDCellSubjectATMe.cpp"
