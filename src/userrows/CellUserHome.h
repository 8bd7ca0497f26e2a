#pragma once

#include "kit/GXCell.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace pf {
class Button;
class ImageView;
class Label;
class View;
}  // namespace pf

class CellUserHome;
class GXCachedImageView;
class SocialInfoButton;

// What the user-home header reports; every call is optional and gets the cell.
class UserHomeDelegate {
public:
    virtual ~UserHomeDelegate() = default;
    virtual void userHomeCellDidEditBGButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidEditButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidHeadClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidLevelButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidFollowButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidFanButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidPostButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidFavoriteButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidCommentButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidActivityButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidCircleButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidProfileButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidFollowingButtonClicked(CellUserHome* /*cell*/) {}
    virtual void userHomeCellDidChatButtonClicked(CellUserHome* /*cell*/) {}
};

// The header row of a user's home page, for the own home (isme) and for another user's page:
// background picture, avatar with badge and level, a translucent name strip, a medal row (with
// the follow and chat buttons of another user), the signature and the counter tiles. The cell
// owns no data: the page fills the labels and numbers and calls the loaders; taps go to the
// delegate. Each picture slot drops the late download of an earlier load, so a reused cell never
// shows the previous user's picture.
class CellUserHome final : public GXCell {
    Q_OBJECT
public:
    explicit CellUserHome(const QString& reuseIdentifier = {});
    ~CellUserHome() override;

    pf::View* viewBasic() const { return _viewBasic; }
    pf::ImageView* ivbg() const { return _ivbg; }
    pf::Button* btnEditBG() const { return _btnEditBG; }
    pf::ImageView* ivHeadFrame() const { return _ivHeadFrame; }
    pf::ImageView* ivHead() const { return _ivHead; }
    pf::ImageView* ivCertification() const { return _ivCertification; }
    pf::Label* labLevel() const { return _labLevel; }
    pf::View* viewContainer() const { return _viewContainer; }
    pf::Button* btnSetting() const { return _btnSetting; }
    pf::Label* labName() const { return _labName; }
    pf::Label* labRemark() const { return _labRemark; }
    pf::ImageView* ivGender() const { return _ivGender; }
    pf::Label* labOnlineDesc() const { return _labOnlineDesc; }
    pf::Label* labCertInfo() const { return _labCertInfo; }
    pf::Label* labSchool() const { return _labSchool; }
    pf::ImageView* ivArrow() const { return _ivArrow; }
    pf::View* viewMedal() const { return _viewMedal; }
    pf::ImageView* ivLineMedal() const { return _ivLineMedal; }
    pf::Button* btnFollowing() const { return _btnFollowing; }
    pf::Button* btnChat() const { return _btnChat; }
    pf::View* viewSignature() const { return _viewSignature; }
    pf::ImageView* ivLineSignature() const { return _ivLineSignature; }
    pf::Label* labSignature() const { return _labSignature; }
    pf::View* viewButton() const { return _viewButton; }
    pf::ImageView* ivLineButton() const { return _ivLineButton; }
    SocialInfoButton* btnFollow() const { return _btnFollow; }
    SocialInfoButton* btnFan() const { return _btnFan; }
    SocialInfoButton* btnPost() const { return _btnPost; }
    SocialInfoButton* btnFavorite() const { return _btnFavorite; }
    SocialInfoButton* btnComment() const { return _btnComment; }
    SocialInfoButton* btnActivity() const { return _btnActivity; }
    SocialInfoButton* btnCircle() const { return _btnCircle; }
    pf::Button* btnProfile() const { return _btnProfile; }
    pf::ImageView* ivLineProfile() const { return _ivLineProfile; }
    pf::ImageView* ivLineBottom() const { return _ivLineBottom; }
    // The medal views now shown, in order.
    QList<GXCachedImageView*> arrMedalView() const { return _arrMedalView; }

    // Not owned; the owner clears it before it goes away.
    UserHomeDelegate* delegate() const { return _delegate; }
    void setDelegate(UserHomeDelegate* delegate) { _delegate = delegate; }
    bool isme() const { return _isme; }
    // Shows the controls of the own home (YES) or of another user's page (NO).
    void setIsme(bool isme);

    // Empty: the default background. Else the cached picture, or the default while it downloads.
    void loadBackgroundImage(const QString& url);
    void showDefaulBackgroundImage();
    // No URL: the default avatar of the sex. Else the cached avatar, or the default while it
    // downloads into the avatar cache.
    void loadUserIcon(const QString& url, int gender);
    // No URL: nothing changes. There is no default badge.
    void loadAuthIcon(const QString& url);
    // Replaces the medal row with one view per address, in order.
    void loadMedals(const QStringList& urls);

    // The list's vertical offset: a negative one stretches the background over the pulled area.
    void setContentOffset(double y);

    static QFont signatureLabelFont();
    static double basicHeight();
    static double medalHeight(bool isme);
    static double buttonsHeight();
    // 0 for no text, else the wrapped height of the text in a (width − 20)-wide box plus 10.
    static double heightForSignature(const QString& text, double width);

    void layoutSubviews() override;

    // The cell's actions; each only forwards to the delegate.
    void editBGButtonClicked();
    void editButtonClicked();
    void didHeadTapped();
    void levelButtonClicked();
    void followButtonClicked();
    void fanButtonClicked();
    void postButtonClicked();
    void favoriteButtonClicked();
    void commentButtonClicked();
    void activityButtonClicked();
    void circleButtonClicked();
    void profileButtonClicked();
    void followingButtonClicked();
    void chatButtonClicked();

private:
    void layBasic();
    void layMedals();
    void laySignature();
    void layButtons();
    SocialInfoButton* makeCounter(const QString& title, void (CellUserHome::*action)());
    pf::ImageView* makeLine(pf::View* parent);
    void report(void (UserHomeDelegate::*method)(CellUserHome*));
    // A new context for one picture slot; the previous one (and its late download) is dropped.
    QObject* freshLoad(QPointer<QObject>& slot);

    pf::View* _viewBasic;
    pf::ImageView* _ivbg;
    pf::Button* _btnEditBG;
    pf::ImageView* _ivHeadFrame;
    pf::ImageView* _ivHead;
    pf::ImageView* _ivCertification;
    pf::Label* _labLevel;
    pf::View* _viewContainer;
    pf::Button* _btnSetting;
    pf::Label* _labName;
    pf::Label* _labRemark;
    pf::ImageView* _ivGender;
    pf::Label* _labOnlineDesc;
    pf::Label* _labCertInfo;
    pf::Label* _labSchool;
    pf::ImageView* _ivArrow;
    pf::View* _viewMedal;
    pf::ImageView* _ivLineMedal;
    pf::Button* _btnFollowing;
    pf::Button* _btnChat;
    pf::View* _viewSignature;
    pf::ImageView* _ivLineSignature;
    pf::Label* _labSignature;
    pf::View* _viewButton;
    pf::ImageView* _ivLineButton;
    SocialInfoButton* _btnFollow;
    SocialInfoButton* _btnFan;
    SocialInfoButton* _btnPost;
    SocialInfoButton* _btnFavorite;
    SocialInfoButton* _btnComment;
    SocialInfoButton* _btnActivity;
    SocialInfoButton* _btnCircle;
    pf::Button* _btnProfile;
    pf::ImageView* _ivLineProfile;
    pf::ImageView* _ivLineBottom;
    QList<GXCachedImageView*> _arrMedalView;
    UserHomeDelegate* _delegate = nullptr;
    bool _isme = true;
    QPointer<QObject> _bgLoad;
    QPointer<QObject> _headLoad;
    QPointer<QObject> _authLoad;
};
