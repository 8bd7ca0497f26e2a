// The class is defined in its header; its meta-object code compiles here, in the folder's batch.
#include "feeditems/GXDCellCmtActivity.h"

#include "moc_GXDCellCmtActivity.cpp"
