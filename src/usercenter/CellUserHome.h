#pragma once

#include "kit/GXCell.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace pf {
class Button;
class ImageView;
class Label;
class View;
}  // namespace pf
class GXCachedImageView;
class SocialInfoButton;
class UserHomeDelegate;

// The first row of a user's home page: background picture, avatar in a round frame with the
// certification badge and the level, a translucent name strip, the medal row (with the follow and
// chat buttons on another user's page), the signature and the counter tiles. The cell owns no
// data: the page fills its labels and calls its loaders; every tap goes to the delegate. isme
// switches between the own home and another user's page.
class CellUserHome : public GXCell {
    Q_OBJECT
public:
    explicit CellUserHome(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~CellUserHome() override;

    static QFont signatureLabelFont();
    static constexpr double basicHeight() { return 160; }
    // 35 for the own home, 50 for another user's.
    static constexpr double medalHeight(bool isme) { return isme ? 35 : 50; }
    static constexpr double buttonsHeight() { return 57; }
    // 0 for an empty text; else the word-wrapped height in signatureLabelFont within
    // (width − 20) × 2000, plus 10.
    static double heightForSignature(const QString& text, double width);
    // The row height before a cell exists (hasMedals matters for the own home only).
    static double rowHeight(const QString& signature, double width, bool isme, bool hasMedals);

    UserHomeDelegate* delegate() const { return _delegate; }
    void setDelegate(UserHomeDelegate* delegate) { _delegate = delegate; }
    bool isme() const { return _isme; }
    void setIsme(bool isme);

    // Empty: the default background; else the cached picture, or the default while it downloads.
    void loadBackgroundImage(const QString& url);
    void showDefaulBackgroundImage();
    // Not a URL: the default avatar of the sex and no download.
    void loadUserIcon(const QString& url, int gender);
    void loadAuthIcon(const QString& url);
    void loadMedals(const QStringList& urls);
    // The list's vertical offset: below 0 the background stretches, else it is reset.
    void setContentOffset(double y);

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
    const QList<GXCachedImageView*>& arrMedalView() const { return _arrMedalView; }

    void layoutSubviews() override;

private:
    void layBasic();
    void layMedals();
    void laySignature();
    void layButtons();
    // A fresh owner for the picture loads of this cell's current content.
    QObject* loadContext(QPointer<QObject>& slot);

    UserHomeDelegate* _delegate = nullptr;
    bool _isme = true;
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
    QPointer<QObject> _bgLoad;
    QPointer<QObject> _headLoad;
    QPointer<QObject> _authLoad;
};
