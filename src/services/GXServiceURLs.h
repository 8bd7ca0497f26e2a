/*
 * Gives callers the address of each community-service endpoint as a string, without sending
 * anything. The getters come in groups: the hosts, then a prefix getter for each service followed
 * by its endpoints, then a few endpoints placed straight on a host. How a returned string may be
 * extended depends on its last character, so look at the literal in the definition before
 * appending. GXServiceRequests takes two of these strings and posts forms to them.
 */
#pragma once

#include <QString>

// The JSON-over-HTTP endpoints of the community service. Every getter builds its URL afresh from the
// build configuration's hosts; nothing is cached. A path ending in "?" expects the caller to append a
// query ("field=value" pairs joined by "&").
class GXServiceURLs final {
public:
    // The application context's instance (it holds nothing), kept for callers that ask for one.
    static GXServiceURLs& sharedServiceURL();

    // The hosts are passed through from GXBuildManager. Nothing in this class adds a scheme, so an
    // absolute URL needs the scheme to be in the host already.
    static QString mainHost();
    static QString pushHost();
    static QString snsHost();
    static QString announceHost();
    static QString shareHost();

    // On mainHost: "/sns"
    static QString snsService();
    // Like the other getters, returns its QString by value, so a caller can append to the result
    // without changing what the next caller gets.
    static QString snsLogin();
    static QString snsAuthLogin();
    static QString snsAuthUpdateUser();
    static QString snsLogout();
    static QString snsDOVALogin();
    static QString snsDOVACheckBound();

    // On mainHost: "/sid/kivHomeService/vid"
    static QString kivHomeService();
    static QString kivHomeMain();
    static QString kivHomeHitShortcut();
    static QString kivHomeHitPoster();
    // GXServiceRequests sends this one with RequestEffect::Change, in contrast to feedListSeven(),
    // which it sends as a Read.
    static QString kivHomeHitBestEcom();

    // On mainHost: "/sid/bestService/vid"
    static QString bestService();
    static QString bestMain();
    static QString bestHeadline();
    static QString bestHitPosterToURL();

    // On mainHost: "/sid/activityService/vid"
    static QString activityService();
    static QString activityViewAcounting();
    // From here to activitySharing() the strings end in "?", so append pairs only. With no pairs
    // the URL keeps a lone question mark, which is still valid and means an empty query.
    static QString activityCommenting();
    static QString activityFavoritesOfUser();
    static QString activityListOfUser();
    static QString activityHotList();
    static QString activityDetailInfo();
    static QString activityCommentsList();
    static QString activityKIVList();
    static QString activityTypeList();
    static QString activityJoining();
    static QString activityExiting();
    static QString activityFavoriting();
    static QString activityUnFavoriting();
    static QString activityHelp();
    static QString activitySharing();
    static QString activityDeleteComment();

    // On mainHost: "/sid/userCenterService/vid"
    static QString userCenterService();
    // To add a query to a getter of this group, supply the question mark too, as in
    // userCenterPostList() + "?a=1".
    static QString userCenterMain();
    static QString userCenterNoticeSetInfo();
    static QString userCenterSaveNoticeSet();
    static QString userCenterGetUserInfo();
    static QString userCenterSaveUserInfo();
    static QString userCenterAddPhoto();
    static QString userCenterUpdatePhoto();
    static QString userCenterRemovePhoto();
    static QString userCenterUpdateUserPhoto();
    static QString userCenterNewUpdatePhoto();
    static QString userCenterSetBgImg();
    static QString userCenterSchDepartments();
    static QString userCenterUserBlackList();
    static QString userCenterAttentionList();
    static QString userCenterMyAttentionList();
    static QString userCenterAttentionNameList();
    static QString userCenterFanList();
    static QString userCenterPostList();
    // Activities and subjects have favourite lists of their own in activityFavoritesOfUser() and
    // subjectMyFavorites(). Those two strings end in "?" and this one does not, so code that
    // appends a query cannot be moved between them as it stands.
    static QString userCenterFavoritePosts();
    static QString userCenterCommentList();
    static QString userCenterAccountInfo();
    static QString userCenterSaveAccountInfo();
    static QString userCenterAddBound();
    static QString userCenterRemoveBound();
    static QString userCenterAddAttention();
    static QString userCenterRemoveAttention();
    static QString userCenterNotifyrecInfo();
    static QString userCenterSaveNotifyrecSet();
    static QString userCenterMyGrade();

    // On mainHost: "/sid/userDetailService/vid"
    static QString userDetailService();
    static QString userDetailUserDetail();
    static QString userDetailUserInfo4New();
    static QString userDetailModifyAlias();
    static QString userDetailUserPosts();
    static QString userDetailUserFeeds();
    static QString userDetailPullBlack();
    static QString userDetailUserCommentList();
    static QString userDetailSayHello();

    // On mainHost: "/sid/circleService/vid"
    static QString circleService();
    // This string and the next two take a path segment, not "field=value" pairs. A segment that
    // itself contains "/" must be percent-encoded first, or it is read as two segments.
    static QString circleMain();
    static QString circleCategories();
    static QString circleListOfCategory();
    static QString circleNumCreatable();
    static QString circleCreating();
    static QString circleClassification();
    static QString circleSearching();
    static QString circleOthersCircles();
    static QString circleDetail();
    static QString circleEditing();
    static QString circleRecommending();
    static QString circleInOrOut();
    static QString circleMembers();
    static QString circleBlackList();
    static QString circleShutupList();
    static QString circleMemberBlacking();
    static QString circleMemberShutup();
    static QString circleMemberEntitle();
    static QString circleApplications();
    static QString circleApplicationAgree();
    static QString circleApplicationRefuse();
    static QString circlePostsOld();
    static QString circlePosts();
    static QString circleOnlieMembers();
    static QString circleMemberSearching();
    static QString circleHot();
    static QString circleNewFeedFlag();
    static QString circleNotice();
    static QString circleNoticeEditing();

    // On mainHost: "/sid/imService/vid"
    static QString imService();
    static QString imChatFriends();
    static QString imDeleteChatFriend();
    static QString imChatRecords();

    // On mainHost: "/sid/feedService/vid"
    static QString feedService();
    // Used unaltered by GXServiceRequests::sevenFeedList, so a "?" or "/" added to the path would
    // change that request's address.
    static QString feedListSeven();
    static QString feedLatestFriendFeed();
    static QString feedScore();
    static QString feedAd();

    // On mainHost: "/statistic"
    static QString statisticService();
    // Both statistic endpoints take a path segment; with an empty one the URL simply ends in "/".
    static QString statisticRegistering();
    static QString statisticUploadDeviceInfo();

    // On mainHost: "/sid/accuseService/vid"
    static QString accuseService();
    static QString accuseAccusing();

    // On mainHost: "/sid/imageViewService/vid"
    static QString imageViewService();
    static QString imageViewImageList();

    // On mainHost: "/sid/registerTokenService/vid"
    static QString registerTokenService();
    static QString registerTokenUserRegister();
    static QString registerTokenSaveUserInfo();

    // On mainHost: "/sid/snsSplashService/vid"
    static QString snsSplashService();
    static QString snsSplashLatest();

    // On mainHost: "/sid/resetPassWordService/vid"
    static QString resetPassWordService();
    static QString resetPassWordRetrieving();

    // On mainHost: "/sid/postService/vid"
    static QString postService();
    // Activities, posts and subjects each have a commenting endpoint. activityCommenting() ends in
    // "?", while this one and subjectCommenting() do not.
    static QString postCommenting();
    static QString postCommentDeleting();
    static QString postFavoriting();
    static QString postUnFavoriting();
    static QString postBoundList();
    static QString postCreating();
    static QString postVoteCreating();
    static QString postDetail();
    static QString postVoting();
    static QString postCircles();
    static QString postTopping();
    static QString postUnTopping();
    static QString postEssencing();
    static QString postUnEssencing();
    static QString postDeleting();

    // On mainHost: "/sid/locationService/vid"
    static QString locationService();
    // The three location endpoints all end in "?". Appended values are not encoded by this class:
    // a value such as "a&b" has to be percent-encoded first, or the "&" starts a new pair.
    static QString locationNearestPosition();
    static QString locationNearbyPositions();
    static QString locationCreatePosition();

    // On mainHost: "/sid/findPersonService/vid"
    static QString findPersonService();
    static QString findPersonHot();
    static QString findPersonUserInfo();
    static QString findPersonMayKnow();
    static QString findPersonNearby();
    static QString findPersonSearching();
    static QString findPersonLaoXiang();
    static QString findPersonSchoolmate();

    // On mainHost: "/sid/gradeService/vid"
    static QString gradeService();
    static QString gradeAudioGrade();

    // On mainHost: "/sid/friendService/vid"
    static QString friendService();
    static QString friendReommendUsers();
    static QString friendFollowing();
    static QString friendOnlineUsers();

    // On mainHost: "/sid/recommendPostService/vid"
    static QString recommendPostService();
    static QString recommendPostRecommends();

    // On mainHost: "/sid/atService/vid"
    static QString atService();
    static QString atSearch();

    // On mainHost: "/sid/subjectService/vid"
    static QString subjectService();
    static QString subjectDetail();
    static QString subjectMoreComments();
    static QString subjectCommenting();
    static QString subjectSharing();
    static QString subjectFavoriting();
    static QString subjectMyFavorites();
    static QString subjectCommentDeleting();

    // On mainHost: "/sid/albumService/vid"
    static QString albumService();
    static QString albumDetail();

    // On mainHost: "/sid/liveService/vid"
    static QString liveService();
    // This string and liveVoteList() open a query; liveShake() and liveVoting() do not, so the
    // four cannot share one appending routine unchanged.
    static QString liveDetails();
    static QString liveVoteList();
    static QString liveShake();
    static QString liveVoting();

    // On mainHost: "/sid/certifyService/vid"
    static QString certifyService();
    static QString certifyDesc();

    // On mainHost: "/sid/medalService/vid"
    static QString medalService();
    static QString medalDesc();

    // On mainHost: "/file/sid"
    static QString fileService();
    // Only the address comes from here; reading the file and building the upload request are the
    // caller's work. The upload strings end in "/0/", so a query after them needs its own "?".
    static QString fileUploadCircleHead();
    static QString fileUploadAuthUserHead();
    static QString fileUploadUserHead();
    static QString fileUploadChatMedia();
    static QString fileUploadPostMedia();

    // Formatted directly on a host.
    static QString pushBinding();
    // pushBinding() is bare, this one opens a query, and the two after it end in "/" and take a
    // path segment.
    static QString pushRegsitering();
    static QString versionChecking();
    static QString systemNotice();

private:
    // Gives ApplicationContext access to the private constructor below. Other code cannot
    // construct an instance by default and gets the shared one from sharedServiceURL().
    friend class ApplicationContext;
    // The static getters work without any object being constructed. A data member added to the
    // class would be out of their reach unless they were given an instance.
    GXServiceURLs() = default;
};
