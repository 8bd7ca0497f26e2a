#pragma once

#include "emoji/GXEmojiDelegate.h"
#include "platform/ActionSheet.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/View.h"
#include "postmodels/GXComment.h"
#include "services/PendingCall.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

#include <memory>

class CommentView;
class GXAudioButton;
class GXEmojiLabel;

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// What a comment row tells its host. Every method is optional.
class CommentViewDelegate {
public:
    virtual ~CommentViewDelegate() = default;
    // The replier (avatar) or a mentioned user (an @-name in the text).
    virtual void didClickUser(const GXUser& user) {}
    virtual void didClickLink(const QString& link) {}
    // Reply: the reply button or "回复评论" in the row's menu.
    virtual void didClickComment(const std::shared_ptr<GXComment>& comment) {}
    // The deletion was confirmed; the request is the host's.
    virtual void didSelectDeleteComment(CommentView* row) {}
    // The picture was tapped: one dictionary with "small" and "big" (each only when not empty).
    virtual void didClickCommentImage(const QVariantList& images, int index) {}
    // The picture arrived: the row's height may have changed. Answer false to let the row lay
    // itself out instead.
    virtual bool didCommentViewGetImage(CommentView* row) { return false; }
};

// One comment as a row of a comment list: avatar with certification icon, name, grade and
// department, the text with emoji, @-names and links, a picture, a voice note, floor and time.
// A tap opens the row's menu: reply, copy the text, delete one's own comment or report another's.
// heightForComment() gives a host the row's height before the row exists.
class CommentView final : public pf::View,
                          public GXEmojiDelegate,
                          public pf::ActionSheetDelegate,
                          public pf::AlertViewDelegate {
    Q_OBJECT
public:
    // Object kinds a report names as "item".
    enum Type { PostComments = 2, ActivityComments = 4, SubjectComments = 5 };

    static constexpr double kAvatarSize = 35;
    static constexpr double kMargin = 10;
    static constexpr double kTextX = 53;
    static constexpr double kTop = 55;
    static constexpr double kPictureMaxHeight = 70;
    static constexpr double kVoiceWidth = 90;
    static constexpr double kVoiceHeight = 30;
    static constexpr double kReplyButtonSize = 44;

    // A deferred row makes its parts only when ensureBuilt() is called (a long list builds the
    // rows it shows); its height is known before either way.
    explicit CommentView(const QRectF& frame = {}, QWidget* parent = nullptr, bool deferred = false);
    ~CommentView() override;

    const std::shared_ptr<GXComment>& comment() const { return _comment; }
    // Fills the row and asks for a new layout.
    void setComment(std::shared_ptr<GXComment> comment);
    // Not owned.
    CommentViewDelegate* delegate() const { return _delegate; }
    void setDelegate(CommentViewDelegate* delegate) { _delegate = delegate; }
    int type() const { return _type; }
    void setType(int type) { _type = type; }

    // The text shown: the content, after "回复<name>: " for a reply to another user.
    static QString textForComment(const GXComment& comment);
    static double heightForComment(const GXComment& comment, double width);
    // The report sheet's reasons, in the order of their numbers (1 to 4).
    static QStringList reportReasons();

    void ensureBuilt();
    bool isBuilt() const { return _built; }
    // The separator under the row; a host hides it for the last row.
    void setShowsSplit(bool shows);
    bool showsSplit() const { return _showsSplit; }

    // Cancels the avatar and picture downloads and stops the voice note.
    void clearRequest();

    // The row's menu, as a completed tap opens it.
    void showMenu();

    pf::ImageView* ivSplit() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _ivSplit;
    }
    pf::Button* touchButton() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _btnTouch;
    }
    pf::Button* replyButton() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _btnReply;
    }
    pf::ImageView* avatarView() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _ivAvatar;
    }
    pf::ImageView* certificationView() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _ivAuth;
    }
    pf::ImageView* pictureView() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _ivPicture;
    }
    pf::Label* nameLabel() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _labName;
    }
    pf::Label* gradeLabel() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _labGrade;
    }
    pf::Label* departmentLabel() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _labDepartment;
    }
    pf::Label* floorLabel() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _labFloor;
    }
    pf::Label* timeLabel() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _labTime;
    }
    GXEmojiLabel* textLabel() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _labText;
    }
    GXAudioButton* voiceButton() const {
        const_cast<CommentView*>(this)->ensureBuilt();
        return _btnVoice;
    }
    pf::ActionSheet* menu() const { return _sheet; }
    pf::AlertView* deleteAlert() const { return _alert; }

    void layoutSubviews() override;

    void emojiLabelDidClickButton(GXEmojiLabel* label, GXEmojiButton* button) override;
    void emojiLabelDidClickLink(GXEmojiLabel* label, const QString& link) override;
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

private:
    void fill();
    void fillAvatar();
    void fillCertification();
    void fillPicture();
    void report(int reason);
    void pictureTapped();
    QSizeF pictureSize() const;

    std::shared_ptr<GXComment> _comment;
    CommentViewDelegate* _delegate = nullptr;
    int _type = PostComments;
    bool _built = false;
    bool _showsSplit = true;
    QList<PendingCall> _requests;
    bool _showsReasons = false;
    QPointer<pf::ActionSheet> _sheet;
    QPointer<pf::AlertView> _alert;

    pf::Button* _btnTouch = nullptr;
    pf::ImageView* _ivAvatar = nullptr;
    pf::ImageView* _ivAuth = nullptr;
    pf::Label* _labName = nullptr;
    pf::Label* _labDepartment = nullptr;
    pf::Label* _labGrade = nullptr;
    pf::Label* _labFloor = nullptr;
    pf::Label* _labTime = nullptr;
    pf::Button* _btnReply = nullptr;
    GXEmojiLabel* _labText = nullptr;
    GXAudioButton* _btnVoice = nullptr;
    pf::ImageView* _ivPicture = nullptr;
    pf::ImageView* _ivSplit = nullptr;
};
