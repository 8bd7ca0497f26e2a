#pragma once

#include "kit/GXCell.h"

#include "session/GXUserCenterModel.h"

#include <optional>

namespace pf {
class ImageView;
}

class SocialInfoButton;

// What a row of counter tiles reports; every call is optional.
class SocailInfoDelegate {
public:
    virtual ~SocailInfoDelegate() = default;
    virtual void socialInfoDidClickPost(SocialInfoButton* /*tile*/) {}
    virtual void socialInfoDidClickActivity(SocialInfoButton* /*tile*/) {}
    virtual void socialInfoDidClickCollect(SocialInfoButton* /*tile*/) {}
    virtual void socialInfoDidClickComment(SocialInfoButton* /*tile*/) {}
};

// A row of four counter tiles ("帖子", "活动", "收藏", "评论") filled from a user-centre model.
class CellSocialInfo final : public GXCell {
    Q_OBJECT
public:
    explicit CellSocialInfo(const QString& reuseIdentifier = {});
    ~CellSocialInfo() override;

    pf::ImageView* ivbg() const { return _ivbg; }
    SocialInfoButton* btnPost() const { return _btnPost; }
    SocialInfoButton* btnActivity() const { return _btnActivity; }
    SocialInfoButton* btnCollect() const { return _btnCollect; }
    SocialInfoButton* btnComment() const { return _btnComment; }

    // Not owned; the cell forgets it when freed.
    SocailInfoDelegate* delegate() const { return _delegate; }
    void setDelegate(SocailInfoDelegate* delegate) { _delegate = delegate; }

    const std::optional<GXUserCenterModel>& userModel() const { return _userModel; }
    // Keeps its own copy of the model (the shell may replace its model at any fetch) and shows
    // its counts; null shows zeros.
    void setUserModel(const GXUserCenterModel* model);
    void refresh();

    void layoutSubviews() override;

private:
    SocialInfoButton* makeTile(const QString& title, const QString& icon, bool left,
                               void (SocailInfoDelegate::*report)(SocialInfoButton*));

    pf::ImageView* _ivbg;
    SocialInfoButton* _btnPost;
    SocialInfoButton* _btnActivity;
    SocialInfoButton* _btnCollect;
    SocialInfoButton* _btnComment;
    SocailInfoDelegate* _delegate = nullptr;
    std::optional<GXUserCenterModel> _userModel;
};
