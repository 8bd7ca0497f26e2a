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
#include "takeaway/TakeawayScreens.h"
#include "usercenter/UserCenterScreens.h"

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
}
