/*
 * Makes the detail and participant screens known to GXScreenRegistry, through which screens are
 * opened.
 */
#include "postdetail/PostDetailScreens.h"

#include "postdetail/DynamicDetailController.h"
#include "postdetail/ParticipantController.h"
#include "router/GXScreenRegistry.h"

void registerPostDetailScreens() {
    GXScreenRegistry::registerScreens<DynamicDetailController, ParticipantController>();
}
