#pragma once

#include "activityrows/GXActivityListModel.h"
#include "feeditems/GXDynamicPost.h"
#include "services/CommunityCall.h"
#include "services/GXUserCenterProvinceModel.h"
#include "services/GXUserCenterSchoolModel.h"
#include "services/PendingCall.h"
#include "session/GXAcademy.h"
#include "usercenter/GXMedal.h"
#include "usercenter/UCSujbect.h"
#include "usercomments/GXMyCmt.h"
#include "userrows/GXUserCenterPersonModel.h"
#include "userrows/GXUserInfo.h"
#include "users/GXUserSocial.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// The community requests of the user centre, typed. Every call is tied to its owner: when the
// owner goes first the request is cancelled and `done` never runs.
class UserCenterService final {
public:
    using Persons = QList<std::shared_ptr<GXUserCenterPersonModel>>;
    enum class PersonList { Fans, Follows };

    // Page sizes of the user-centre lists: a shorter page is the last.
    static constexpr int kPageSize = 20;
    // The paging fields of the user-centre lists.
    static constexpr const char* kPageNewer = "pre";
    static constexpr const char* kPageOlder = "more";

    // One page of fans or follows of codeUser (empty: the current user). pageType "pre" (first or
    // newer page) or "more" (older), timestamp of the first or last row ("0": the first page).
    static void personPage(const QObject* owner, PersonList list, const QString& codeUser,
                           const QString& pageType, const QString& timestamp,
                           CommunityCall::Done<Persons> done);
    // The current user follows codeUser; recommend: tell one's fans about it.
    static void addAttention(const QObject* owner, const QString& codeUser, bool recommend,
                             CommunityCall::Done<bool> done);
    static void removeAttention(const QObject* owner, const QString& codeUser,
                                CommunityCall::Done<bool> done);

    // The current user's blacklist in reply order, every user marked as blacklisted and with the
    // entry's "introduction" as signature; entries that are no user are left out.
    static void blackList(const QObject* owner, CommunityCall::Done<QList<GXUserSocial>> done);
    // Puts codeUser on the blacklist (on) or takes it off; the result is the reply's message.
    static void pullBlack(const QObject* owner, const QString& codeUser, bool on,
                          CommunityCall::Done<QString> done);

    // A page of a user's posts. hasList is false when the reply carried no list at all.
    struct PostPage {
        bool hasList = false;
        QList<std::shared_ptr<GXDynamicPost>> posts;
    };
    // The current user's posts (codeUser empty: pageType "pre"/"more" from timestamp) or another
    // user's (older pages only). Null entries and entries that are no post are left out.
    static void postPage(const QObject* owner, const QString& codeUser, const QString& pageType,
                         const QString& timestamp, CommunityCall::Done<PostPage> done);

    // The current user's favourites. The post page carries the three totals.
    struct FavoritePostPage {
        int countPost = 0;
        int countActivity = 0;
        int countSubject = 0;
        QList<std::shared_ptr<GXDynamicPost>> posts;
    };
    static void favoritePosts(const QObject* owner, const QString& pageType, const QString& timestamp,
                              CommunityCall::Done<FavoritePostPage> done);
    static void favoriteActivities(const QObject* owner, const QString& pageType, const QString& timestamp,
                                   CommunityCall::Done<QList<GXActivityListModel>> done);
    static void favoriteSubjects(const QObject* owner, const QString& action, const QString& timeFavorite,
                                 CommunityCall::Done<QList<std::shared_ptr<UCSujbect>>> done);

    // A page of the activities a user joined (codeUser empty: the current user), and the
    // recommended activities the reply offers beside them. timestamp empty: not sent.
    struct ActivityPage {
        QList<GXActivityListModel> activities;
        QList<GXActivityListModel> recommend;
    };
    static void userActivities(const QObject* owner, const QString& codeUser, const QString& timestamp,
                               const QString& pageType, CommunityCall::Done<ActivityPage> done);

    // A page of a user's comments (codeUser empty: the current user's). hasList is false when the
    // reply carried no list.
    struct CommentPage {
        bool hasList = false;
        QList<std::shared_ptr<GXMyCmt>> comments;
    };
    static void commentPage(const QObject* owner, const QString& codeUser, const QString& pageType,
                            const QString& timestamp, CommunityCall::Done<CommentPage> done);
    // Deletes one of the current user's post comments; the result is the reply's message.
    static void deleteComment(const QObject* owner, const QString& cmtid, CommunityCall::Done<QString> done);

    // The current user's full profile; none when the reply's data holds none.
    static void userInfo(const QObject* owner, CommunityCall::Done<std::optional<GXUserInfo>> done);
    // The home's pictures: a file upload answers the stored file's id and path (the last element
    // of its data list); the user-centre service is then told to use the id.
    struct UploadedFile {
        QString fileId;
        QString filePath;
    };
    // A background band goes where wall photos go, without the session check.
    enum class UploadKind { Avatar, WallPhoto, Background };
    static constexpr double kAvatarUploadSeconds = 30;
    static constexpr double kPhotoUploadSeconds = 60;
    // A refused upload or one without a file id in its last element is a failure.
    static PendingCall uploadPicture(const QObject* owner, UploadKind kind, const QByteArray& bytes,
                                     CommunityCall::Done<UploadedFile> done);
    static std::optional<UploadedFile> uploadedFileFromEnvelope(const WQJSON& envelope);
    static PendingCall updateUserPhoto(const QObject* owner, const QString& fileId,
                                       CommunityCall::Done<bool> done);
    // Adds (new id only), replaces (both) or deletes (old id only) a photo of the wall.
    static PendingCall newUpdatePhoto(const QObject* owner, const QString& idNewPhoto,
                                      const QString& idOldPhoto, CommunityCall::Done<bool> done);
    // Sets the background; empty ids with modeDirect "1" go back to the default.
    static PendingCall setBgImg(const QObject* owner, const QString& idPhoto, const QString& idBgPhoto,
                                const QString& modeDirect, std::optional<double> timeoutSeconds,
                                CommunityCall::Done<bool> done);

    // The description lists of the level page: every medal ("list") or kind of certification
    // ("certifyList") in reply order, null entries left out. A refusal is a failure.
    static void medalIntro(const QObject* owner, CommunityCall::Done<QList<GXMedal>> done);
    static void certifyIntro(const QObject* owner, CommunityCall::Done<QList<GXMedal>> done);
    // The current user's grade ("/myGrade"); nothing of the reply is used, any envelope answers.
    static void myGrade(const QObject* owner, CommunityCall::Done<bool> done);

    // The school picker's look-ups in the local district database, answered at once: every
    // province (without schools), in database order; the schools of a province by school code;
    // the schools whose name contains the text literally. Empty for an empty code or text, and
    // when the database cannot be read.
    static QList<GXUserCenterProvinceModel> provinces();
    static QList<GXUserCenterSchoolModel> schoolsOfProvince(const QString& code);
    static QList<GXUserCenterSchoolModel> schoolsMatching(const QString& text);
};
