// The class is defined in its header; its meta-object code compiles here, in the folder's batch.
#include "feed/DynamicFriendsView.h"

#include "moc_DynamicFriendsView.cpp"
