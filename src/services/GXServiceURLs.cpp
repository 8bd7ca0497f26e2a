/*
 * Builds endpoint addresses by joining strings: a host from GXBuildManager, usually a service
 * prefix, then an endpoint path. An endpoint getter calls its group's service getter, which calls
 * mainHost(), so changing a prefix moves the whole group. The join is done by on(), which copies
 * both parts as they stand: it adds no slash, drops none and escapes nothing. Each path literal
 * therefore begins with its own slash, and a host ending in one would yield two. No state is kept
 * here, so the getters can be called in any order.
 */
#include "services/GXServiceURLs.h"

#include "services/ApplicationContext.h"
#include "services/GXBuildManager.h"

namespace {
// "%@" followed by a path, formatted on a base URL.
QString on(const QString& base, const char* path) { return base + QLatin1String(path); }
}  // namespace

// Hands out a reference to the context's own instance, so a caller must not delete it or keep it
// longer than the context. The URL getters are static and give the same strings when called on the
// class.
GXServiceURLs& GXServiceURLs::sharedServiceURL() { return ApplicationContext::current().serviceURLs(); }

// Asked for again on each call, so a change in what GXBuildManager returns shows up in the next
// URL built, while strings already handed out keep the old host. The service prefixes below all
// start from this getter.
QString GXServiceURLs::mainHost() { return GXBuildManager::mainHost(); }

// Used below by pushRegsitering() alone; pushBinding() is built on mainHost(), so the two push
// calls can go to different servers.
QString GXServiceURLs::pushHost() { return GXBuildManager::pushHost(); }

// The "/sns" paths are built on mainHost() and not on this host, so changing it leaves
// snsService() and its endpoints as they were.
QString GXServiceURLs::snsHost() { return GXBuildManager::snsHost(); }

QString GXServiceURLs::announceHost() { return GXBuildManager::announceHost(); }

// The sharing endpoints for activities, circles and subjects do not use this host; they reach
// mainHost() through their own services.
QString GXServiceURLs::shareHost() { return GXBuildManager::shareHost(); }

// With a host of H, snsLogin() is built up as H, then H/sns, then H/sns/login. This prefix has no
// "/sid" and "/vid" around it, unlike most of the services that follow.
QString GXServiceURLs::snsService() { return on(mainHost(), "/sns"); }
QString GXServiceURLs::snsLogin() { return on(snsService(), "/login"); }
// The middle segment matters: "/oauth/login", "/dova/login" and the plain "/login" above are three
// different endpoints under one prefix.
QString GXServiceURLs::snsAuthLogin() { return on(snsService(), "/oauth/login"); }
QString GXServiceURLs::snsAuthUpdateUser() { return on(snsService(), "/oauth/updateUser"); }
QString GXServiceURLs::snsLogout() { return on(snsService(), "/logout"); }
QString GXServiceURLs::snsDOVALogin() { return on(snsService(), "/dova/login"); }
QString GXServiceURLs::snsDOVACheckBound() { return on(snsService(), "/dova/isBound"); }

// First of the prefixes made of "/sid/", a service name and "/vid". kivHomeMain() comes out as
// mainHost() plus "/sid/kivHomeService/vid/index". The service name is part of the address the
// server sees, so renaming the getter must leave the literal alone.
QString GXServiceURLs::kivHomeService() { return on(mainHost(), "/sid/kivHomeService/vid"); }
QString GXServiceURLs::kivHomeMain() { return on(kivHomeService(), "/index"); }
QString GXServiceURLs::kivHomeHitShortcut() { return on(kivHomeService(), "/hitShortcut"); }
QString GXServiceURLs::kivHomeHitPoster() { return on(kivHomeService(), "/hitPoster"); }
// GXServiceRequests::hitBestEcom posts its fields as a form to this address, so the path needs no
// trailing question mark.
QString GXServiceURLs::kivHomeHitBestEcom() { return on(kivHomeService(), "/hitBestEcom"); }

QString GXServiceURLs::bestService() { return on(mainHost(), "/sid/bestService/vid"); }
// The last segment alone does not identify an endpoint: "/index" also ends kivHomeMain(),
// userCenterMain() and albumDetail(), and only the service prefix tells them apart.
QString GXServiceURLs::bestMain() { return on(bestService(), "/index"); }
QString GXServiceURLs::bestHeadline() { return on(bestService(), "/headline"); }
QString GXServiceURLs::bestHitPosterToURL() { return on(bestService(), "/posterToURL"); }

QString GXServiceURLs::activityService() { return on(mainHost(), "/sid/activityService/vid"); }
// This path and activityDeleteComment() are bare, while the endpoints between them end in "?".
// Appending "a=1" to activityDetailInfo() gives "/getActivityInfo?a=1"; a caller that adds its own
// question mark as well would make it part of the first field's name.
QString GXServiceURLs::activityViewAcounting() { return on(activityService(), "/viewAct"); }
QString GXServiceURLs::activityCommenting() { return on(activityService(), "/postActivityComment?"); }
QString GXServiceURLs::activityFavoritesOfUser() {
    return on(activityService(), "/getFavoriteActivityList?");
}
QString GXServiceURLs::activityListOfUser() { return on(activityService(), "/getUserActivityList?"); }
QString GXServiceURLs::activityHotList() { return on(activityService(), "/getHotActivityList?"); }
QString GXServiceURLs::activityDetailInfo() { return on(activityService(), "/getActivityInfo?"); }
QString GXServiceURLs::activityCommentsList() { return on(activityService(), "/getActivityCommentList?"); }
QString GXServiceURLs::activityKIVList() { return on(activityService(), "/kivActivityList?"); }
QString GXServiceURLs::activityTypeList() { return on(activityService(), "/activityTypeList?"); }
QString GXServiceURLs::activityJoining() { return on(activityService(), "/postJoinActivity?"); }
QString GXServiceURLs::activityExiting() { return on(activityService(), "/postQuitActivity?"); }
// Setting and cancelling a favourite are two endpoints, so a toggle has to pick the getter from
// the current state. postFavoriting() ends in the same "/setFavorite" but without the question
// mark, so code that appends a query here cannot be reused there unchanged.
QString GXServiceURLs::activityFavoriting() { return on(activityService(), "/setFavorite?"); }
QString GXServiceURLs::activityUnFavoriting() { return on(activityService(), "/cancelFavorite?"); }
QString GXServiceURLs::activityHelp() { return on(activityService(), "/getActivityHelp?"); }
QString GXServiceURLs::activitySharing() { return on(activityService(), "/share?"); }
// The same "/delComment" ends postCommentDeleting() and subjectCommentDeleting(); the prefix
// decides which service receives the request.
QString GXServiceURLs::activityDeleteComment() { return on(activityService(), "/delComment"); }

// No path in this group ends in "?" or "/", so anything a caller appends needs its own separator.
QString GXServiceURLs::userCenterService() { return on(mainHost(), "/sid/userCenterService/vid"); }
QString GXServiceURLs::userCenterMain() { return on(userCenterService(), "/index"); }
QString GXServiceURLs::userCenterNoticeSetInfo() { return on(userCenterService(), "/getNoticeSetInfo"); }
QString GXServiceURLs::userCenterSaveNoticeSet() { return on(userCenterService(), "/saveNoticeSet"); }
QString GXServiceURLs::userCenterGetUserInfo() { return on(userCenterService(), "/getUserInfo"); }
// registerTokenSaveUserInfo() also ends in "/saveUserInfo", but under registerTokenService, so the
// two are not interchangeable.
QString GXServiceURLs::userCenterSaveUserInfo() { return on(userCenterService(), "/saveUserInfo"); }
// Photo changes are spread over five paths, and "/updatePhoto", "/updateUserPhoto" and
// "/newUpdatePhoto" differ by just a word. Swapping two of them still compiles and sends the
// request to another endpoint.
QString GXServiceURLs::userCenterAddPhoto() { return on(userCenterService(), "/addPhoto"); }
QString GXServiceURLs::userCenterUpdatePhoto() { return on(userCenterService(), "/updatePhoto"); }
QString GXServiceURLs::userCenterRemovePhoto() { return on(userCenterService(), "/removePhoto"); }
QString GXServiceURLs::userCenterUpdateUserPhoto() { return on(userCenterService(), "/updateUserPhoto"); }
QString GXServiceURLs::userCenterNewUpdatePhoto() { return on(userCenterService(), "/newUpdatePhoto"); }
QString GXServiceURLs::userCenterSetBgImg() { return on(userCenterService(), "/setBgImg"); }
QString GXServiceURLs::userCenterSchDepartments() { return on(userCenterService(), "/schDepartmentList"); }
QString GXServiceURLs::userCenterUserBlackList() { return on(userCenterService(), "/getUserBlackList"); }
QString GXServiceURLs::userCenterAttentionList() { return on(userCenterService(), "/getAttentionList"); }
QString GXServiceURLs::userCenterMyAttentionList() { return on(userCenterService(), "/getMyAttentionList"); }
QString GXServiceURLs::userCenterAttentionNameList() {
    return on(userCenterService(), "/getAttentionNameList");
}
QString GXServiceURLs::userCenterFanList() { return on(userCenterService(), "/getFanList"); }
QString GXServiceURLs::userCenterPostList() { return on(userCenterService(), "/getPostList"); }
QString GXServiceURLs::userCenterFavoritePosts() { return on(userCenterService(), "/getFavoriteList"); }
QString GXServiceURLs::userCenterCommentList() { return on(userCenterService(), "/getCommentList"); }
QString GXServiceURLs::userCenterAccountInfo() { return on(userCenterService(), "/getAccountInfo"); }
QString GXServiceURLs::userCenterSaveAccountInfo() { return on(userCenterService(), "/saveAccountInfo"); }
QString GXServiceURLs::userCenterAddBound() { return on(userCenterService(), "/addBound"); }
QString GXServiceURLs::userCenterRemoveBound() { return on(userCenterService(), "/removeBound"); }
// Adding and removing an attention are separate endpoints. friendFollowing() leads to yet another
// path, "/attention" under friendService, so a change to this pair does not reach it.
QString GXServiceURLs::userCenterAddAttention() { return on(userCenterService(), "/addAttention"); }
QString GXServiceURLs::userCenterRemoveAttention() { return on(userCenterService(), "/removeAttention"); }
QString GXServiceURLs::userCenterNotifyrecInfo() { return on(userCenterService(), "/getNotifyrecInfo"); }
QString GXServiceURLs::userCenterSaveNotifyrecSet() { return on(userCenterService(), "/saveNotifyrecSet"); }
QString GXServiceURLs::userCenterMyGrade() { return on(userCenterService(), "/myGrade"); }

QString GXServiceURLs::userDetailService() { return on(mainHost(), "/sid/userDetailService/vid"); }
// Four of the eight endpoints in this group end in "?" and four, like this one, do not. Appending
// "a=1" here without a separator would give "/getUserDetaila=1", which is a different path.
QString GXServiceURLs::userDetailUserDetail() { return on(userDetailService(), "/getUserDetail"); }
QString GXServiceURLs::userDetailUserInfo4New() { return on(userDetailService(), "/getUserInfo4New?"); }
QString GXServiceURLs::userDetailModifyAlias() { return on(userDetailService(), "/modifyAlias"); }
QString GXServiceURLs::userDetailUserPosts() { return on(userDetailService(), "/getUserPost?"); }
QString GXServiceURLs::userDetailUserFeeds() { return on(userDetailService(), "/getUserFeedList?"); }
QString GXServiceURLs::userDetailPullBlack() { return on(userDetailService(), "/pullBlackUser"); }
QString GXServiceURLs::userDetailUserCommentList() { return on(userDetailService(), "/getUserCommentList"); }
QString GXServiceURLs::userDetailSayHello() { return on(userDetailService(), "/sayHello?"); }

QString GXServiceURLs::circleService() { return on(mainHost(), "/sid/circleService/vid"); }
// The circle group has all three endings. This path and the next two close with a slash, so
// appended text becomes a path segment: circleListOfCategory() plus "7" gives "/catCircles/7".
// Those closing with "?" take a query, and bare ones such as "/circleCats" need a separator first.
QString GXServiceURLs::circleMain() { return on(circleService(), "/newIndex/"); }
QString GXServiceURLs::circleCategories() { return on(circleService(), "/circleCatList/"); }
QString GXServiceURLs::circleListOfCategory() { return on(circleService(), "/catCircles/"); }
QString GXServiceURLs::circleNumCreatable() { return on(circleService(), "/getNumCircleForCreate?"); }
QString GXServiceURLs::circleCreating() { return on(circleService(), "/postCreateCircle?"); }
QString GXServiceURLs::circleClassification() { return on(circleService(), "/circleCats"); }
QString GXServiceURLs::circleSearching() { return on(circleService(), "/getSearchCircleList?"); }
QString GXServiceURLs::circleOthersCircles() { return on(circleService(), "/getCreateCircleList4New?"); }
QString GXServiceURLs::circleDetail() { return on(circleService(), "/getCircleInfo4New?"); }
QString GXServiceURLs::circleEditing() { return on(circleService(), "/postEditCircle?"); }
QString GXServiceURLs::circleRecommending() { return on(circleService(), "/postShareCircle?"); }
// One path covers both directions in the getter's name, so whether the user enters or leaves has
// to be told by what the caller sends with it.
QString GXServiceURLs::circleInOrOut() { return on(circleService(), "/postJoinCircle?"); }
QString GXServiceURLs::circleMembers() { return on(circleService(), "/hostelCircleMemberList"); }
QString GXServiceURLs::circleBlackList() { return on(circleService(), "/getCircleBlackList?"); }
QString GXServiceURLs::circleShutupList() { return on(circleService(), "/getCircleMemShutupList?"); }
// State, shut-up and manager changes have a path each. None of them names a circle or a member, so
// the caller has to supply both.
QString GXServiceURLs::circleMemberBlacking() { return on(circleService(), "/postCircleMemberState?"); }
QString GXServiceURLs::circleMemberShutup() { return on(circleService(), "/postCircleMemShutup?"); }
QString GXServiceURLs::circleMemberEntitle() { return on(circleService(), "/postCircleMemManager?"); }
QString GXServiceURLs::circleApplications() { return on(circleService(), "/getCircleMemberApply?"); }
QString GXServiceURLs::circleApplicationAgree() { return on(circleService(), "/postCircleMemberAgree?"); }
QString GXServiceURLs::circleApplicationRefuse() { return on(circleService(), "/postCircleMemberRefuse?"); }
// The two post lists differ just by "4New" before the question mark. Exchanging them changes the
// endpoint without any compile error.
QString GXServiceURLs::circlePostsOld() { return on(circleService(), "/getCirclePostList?"); }
QString GXServiceURLs::circlePosts() { return on(circleService(), "/getCirclePostList4New?"); }
QString GXServiceURLs::circleOnlieMembers() { return on(circleService(), "/hostelCircleOnlineMemberList"); }
QString GXServiceURLs::circleMemberSearching() { return on(circleService(), "/searchCircleMember"); }
QString GXServiceURLs::circleHot() { return on(circleService(), "/topCircle"); }
QString GXServiceURLs::circleNewFeedFlag() { return on(circleService(), "/getCircleFlagNewFeed"); }
QString GXServiceURLs::circleNotice() { return on(circleService(), "/getCircleNotice"); }
QString GXServiceURLs::circleNoticeEditing() { return on(circleService(), "/modifyCircleNotice"); }

// Chat media is not uploaded under this prefix but through fileUploadChatMedia(), so moving the
// service leaves uploads where they were.
QString GXServiceURLs::imService() { return on(mainHost(), "/sid/imService/vid"); }
QString GXServiceURLs::imChatFriends() { return on(imService(), "/chatFriends"); }
QString GXServiceURLs::imDeleteChatFriend() { return on(imService(), "/delChatFriend"); }
QString GXServiceURLs::imChatRecords() { return on(imService(), "/chatRecords"); }

QString GXServiceURLs::feedService() { return on(mainHost(), "/sid/feedService/vid"); }
// GXServiceRequests::sevenFeedList posts its form here, using the string exactly as returned.
QString GXServiceURLs::feedListSeven() { return on(feedService(), "/sevenFeedList"); }
QString GXServiceURLs::feedLatestFriendFeed() { return on(feedService(), "/getNewFriendFeedRemind"); }
// The slash is there for a further segment: adding "3" gives "/score/3". The neighbouring paths
// lack it, and the same addition to feedAd() would give "/adImage3".
QString GXServiceURLs::feedScore() { return on(feedService(), "/score/"); }
QString GXServiceURLs::feedAd() { return on(feedService(), "/adImage"); }

// Sits directly under mainHost() without "/sid" and "/vid". Both endpoints end in a slash, so the
// registering address is mainHost() plus "/statistic/regTerminal/", ready for a further segment.
QString GXServiceURLs::statisticService() { return on(mainHost(), "/statistic"); }
QString GXServiceURLs::statisticRegistering() { return on(statisticService(), "/regTerminal/"); }
QString GXServiceURLs::statisticUploadDeviceInfo() { return on(statisticService(), "/sysAccess/"); }

QString GXServiceURLs::accuseService() { return on(mainHost(), "/sid/accuseService/vid"); }
QString GXServiceURLs::accuseAccusing() { return on(accuseService(), "/postAccuse"); }

QString GXServiceURLs::imageViewService() { return on(mainHost(), "/sid/imageViewService/vid"); }
// The query is already opened: appending "a=1&b=2" gives "/getImageList?a=1&b=2".
QString GXServiceURLs::imageViewImageList() { return on(imageViewService(), "/getImageList?"); }

QString GXServiceURLs::registerTokenService() { return on(mainHost(), "/sid/registerTokenService/vid"); }
QString GXServiceURLs::registerTokenUserRegister() { return on(registerTokenService(), "/snsUserRegister"); }
QString GXServiceURLs::registerTokenSaveUserInfo() { return on(registerTokenService(), "/saveUserInfo"); }

QString GXServiceURLs::snsSplashService() { return on(mainHost(), "/sid/snsSplashService/vid"); }
QString GXServiceURLs::snsSplashLatest() { return on(snsSplashService(), "/getLatestSplash"); }

// The capital W appears both in this prefix and in "/getPassWord". URL paths are case-sensitive,
// so tidying the spelling would address another path.
QString GXServiceURLs::resetPassWordService() { return on(mainHost(), "/sid/resetPassWordService/vid"); }
QString GXServiceURLs::resetPassWordRetrieving() { return on(resetPassWordService(), "/getPassWord"); }

QString GXServiceURLs::postService() { return on(mainHost(), "/sid/postService/vid"); }
QString GXServiceURLs::postCommenting() { return on(postService(), "/commentPost"); }
QString GXServiceURLs::postCommentDeleting() { return on(postService(), "/delComment"); }
QString GXServiceURLs::postFavoriting() { return on(postService(), "/setFavorite"); }
QString GXServiceURLs::postUnFavoriting() { return on(postService(), "/cancelFavorite"); }
QString GXServiceURLs::postBoundList() { return on(postService(), "/boundList"); }
// Plain and vote posts are created at different paths, so the kind of post has to be known before
// the URL is chosen.
QString GXServiceURLs::postCreating() { return on(postService(), "/topicPostWithCircle"); }
QString GXServiceURLs::postVoteCreating() { return on(postService(), "/createVotePost"); }
QString GXServiceURLs::postDetail() { return on(postService(), "/postInfo"); }
// liveVoting() ends in "/vote" too, but under liveService.
QString GXServiceURLs::postVoting() { return on(postService(), "/vote"); }
QString GXServiceURLs::postCircles() { return on(postService(), "/circleList"); }
// Top and essence follow the favourite pattern: one path sets, another cancels, as in "/setTop"
// and "/cancelTop". The wanted state lies in the choice of getter.
QString GXServiceURLs::postTopping() { return on(postService(), "/setTop"); }
QString GXServiceURLs::postUnTopping() { return on(postService(), "/cancelTop"); }
QString GXServiceURLs::postEssencing() { return on(postService(), "/setEssence"); }
QString GXServiceURLs::postUnEssencing() { return on(postService(), "/cancelEssence"); }
QString GXServiceURLs::postDeleting() { return on(postService(), "/deletePost"); }

QString GXServiceURLs::locationService() { return on(mainHost(), "/sid/locationService/vid"); }
QString GXServiceURLs::locationNearestPosition() { return on(locationService(), "/getRecentPosition?"); }
QString GXServiceURLs::locationNearbyPositions() { return on(locationService(), "/getPosition?"); }
QString GXServiceURLs::locationCreatePosition() { return on(locationService(), "/postCreatePosition?"); }

QString GXServiceURLs::findPersonService() { return on(mainHost(), "/sid/findPersonService/vid"); }
QString GXServiceURLs::findPersonHot() { return on(findPersonService(), "/hotPerson"); }
QString GXServiceURLs::findPersonUserInfo() { return on(findPersonService(), "/userInfo"); }
QString GXServiceURLs::findPersonMayKnow() { return on(findPersonService(), "/findMaybeKnowPerson"); }
QString GXServiceURLs::findPersonNearby() { return on(findPersonService(), "/findNearbyPerson"); }
QString GXServiceURLs::findPersonSearching() { return on(findPersonService(), "/findPerson"); }
// Path and getter name share no words here, nor do they quite match in the next getter, which
// leads to "/findSchoolfellow". Look for the literal when matching a server request to its getter.
QString GXServiceURLs::findPersonLaoXiang() { return on(findPersonService(), "/findFellowTownsman"); }
QString GXServiceURLs::findPersonSchoolmate() { return on(findPersonService(), "/findSchoolfellow"); }

QString GXServiceURLs::gradeService() { return on(mainHost(), "/sid/gradeService/vid"); }
QString GXServiceURLs::gradeAudioGrade() { return on(gradeService(), "/getRecordInfo"); }

QString GXServiceURLs::friendService() { return on(mainHost(), "/sid/friendService/vid"); }
QString GXServiceURLs::friendReommendUsers() { return on(friendService(), "/recommendPerson"); }
QString GXServiceURLs::friendFollowing() { return on(friendService(), "/attention"); }
QString GXServiceURLs::friendOnlineUsers() { return on(friendService(), "/getRandomOnlineuser"); }

QString GXServiceURLs::recommendPostService() { return on(mainHost(), "/sid/recommendPostService/vid"); }
// Close to friendReommendUsers(), which ends in "/recommendPerson" under friendService; this one
// ends in "/recommendPost" under its own service.
QString GXServiceURLs::recommendPostRecommends() { return on(recommendPostService(), "/recommendPost"); }

QString GXServiceURLs::atService() { return on(mainHost(), "/sid/atService/vid"); }
QString GXServiceURLs::atSearch() { return on(atService(), "/atFind"); }

QString GXServiceURLs::subjectService() { return on(mainHost(), "/sid/subjectService/vid"); }
// Bare, whereas liveDetails() ends in "/details?". Within this group just subjectMoreComments()
// and subjectMyFavorites() open a query.
QString GXServiceURLs::subjectDetail() { return on(subjectService(), "/details"); }
QString GXServiceURLs::subjectMoreComments() { return on(subjectService(), "/moreComments?"); }
QString GXServiceURLs::subjectCommenting() { return on(subjectService(), "/comment"); }
QString GXServiceURLs::subjectSharing() { return on(subjectService(), "/share"); }
QString GXServiceURLs::subjectFavoriting() { return on(subjectService(), "/favorite"); }
QString GXServiceURLs::subjectMyFavorites() { return on(subjectService(), "/myFavoriteList?"); }
QString GXServiceURLs::subjectCommentDeleting() { return on(subjectService(), "/delComment"); }

QString GXServiceURLs::albumService() { return on(mainHost(), "/sid/albumService/vid"); }
QString GXServiceURLs::albumDetail() { return on(albumService(), "/index"); }

QString GXServiceURLs::liveService() { return on(mainHost(), "/sid/liveService/vid"); }
QString GXServiceURLs::liveDetails() { return on(liveService(), "/details?"); }
QString GXServiceURLs::liveVoteList() { return on(liveService(), "/getLiveCellList?"); }
// The path asks for "/getLiveCellInfo", next to the "/getLiveCellList?" of liveVoteList(); a
// one-word mix-up would fetch the other.
QString GXServiceURLs::liveShake() { return on(liveService(), "/getLiveCellInfo"); }
QString GXServiceURLs::liveVoting() { return on(liveService(), "/vote"); }

QString GXServiceURLs::certifyService() { return on(mainHost(), "/sid/certifyService/vid"); }
QString GXServiceURLs::certifyDesc() { return on(certifyService(), "/certifyIntro"); }

QString GXServiceURLs::medalService() { return on(mainHost(), "/sid/medalService/vid"); }
QString GXServiceURLs::medalDesc() { return on(medalService(), "/medalIntro"); }

// The order differs from the other services: "/file/sid" comes first and the kind of upload
// follows in the endpoint. fileUploadUserHead() gives mainHost() plus
// "/file/sid/user/flagTemp/0/".
QString GXServiceURLs::fileService() { return on(mainHost(), "/file/sid"); }
QString GXServiceURLs::fileUploadCircleHead() { return on(fileService(), "/circle/flagTemp/0/"); }
// Separate from fileUploadUserHead(): this path starts with "/updateUserPhoto", that one with
// "/user", and the rest is the same.
QString GXServiceURLs::fileUploadAuthUserHead() { return on(fileService(), "/updateUserPhoto/flagTemp/0/"); }
QString GXServiceURLs::fileUploadUserHead() { return on(fileService(), "/user/flagTemp/0/"); }
QString GXServiceURLs::fileUploadChatMedia() { return on(fileService(), "/message/flagTemp/0/"); }
QString GXServiceURLs::fileUploadPostMedia() { return on(fileService(), "/post/flagTemp/0/"); }

QString GXServiceURLs::pushBinding() { return on(mainHost(), "/pushbound/bound"); }
// The query must follow directly, since the question mark is in the literal.
QString GXServiceURLs::pushRegsitering() { return on(pushHost(), "/plugins/pushApi/iphone_register?"); }
// The value after "versionNum/" comes from the caller: appending "3" gives
// "/checkVersion/versionNum/3".
QString GXServiceURLs::versionChecking() { return on(mainHost(), "/checkVersion/versionNum/"); }
// The one endpoint on announceHost(). It too ends in a slash, so the value that follows
// "latestTimestamp/" is the caller's to add.
QString GXServiceURLs::systemNotice() { return on(announceHost(), "/getAnnounce/latestTimestamp/"); }
