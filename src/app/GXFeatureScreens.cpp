/*
 * Makes the application's screens available by name. It calls the register function of each
 * feature folder in turn and then adds the router's own web page to the screen registry directly.
 */
#include "app/GXFeatureScreens.h"

#include "account/AccountScreens.h"
#include "activities/ActivitiesScreens.h"
#include "campus/CampusScreens.h"
#include "chat/ChatScreens.h"
#include "circles/CirclesScreens.h"
#include "feed/FeedScreens.h"
#include "home/HomeScreens.h"
#include "people/PeopleScreens.h"
#include "postdetail/PostDetailScreens.h"
#include "posts/PostsScreens.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "takeaway/TakeawayScreens.h"
#include "usercenter/UserCenterScreens.h"

// A new feature folder needs its header included above and its call added here; nothing reports a
// folder that was left out.
void GXFeatureScreens::registerAll() {
    registerPostsScreens();
    registerPostDetailScreens();
    registerFeedScreens();
    registerCirclesScreens();
    registerPeopleScreens();
    registerUserCenterScreens();
    registerHomeScreens();
    registerActivitiesScreens();
    registerCampusScreens();
    registerTakeawayScreens();
    registerAccountScreens();
    registerChatScreens();
    // The web page of the router, opened by name from the chat, the subjects and the live events.
    GXScreenRegistry::registerScreens<GXWebviewController>();
}
