#pragma once

#include "feeditems/GXDCell.h"
#include "usercomments/GXMyCmt.h"

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf
class GXAudioButton;
class GXEmojiLabel;

// Told when the user asks to delete one of the comments a list shows.
class GXCellMyCmtDelegate {
public:
    virtual ~GXCellMyCmtDelegate() = default;
    virtual void didSelectDeleteMyComment(const GXMyCmtPtr& comment) {}
};

// One comment of a user: what was commented and when, the text, the picture, the voice note and
// the place, in a box. The feed's header is hidden. Lists give it a row of
// heightForMyCmt(comment, false); the merged comments of a user's page embed it as a plain view,
// show `button` over it and size it with heightForMyCmt(comment, true).
class GXCellMyCmt : public GXDCell {
    Q_OBJECT
public:
    explicit GXCellMyCmt(const QString& reuseIdentifier = QStringLiteral("GXCellMyCmt"),
                         QWidget* parent = nullptr);
    ~GXCellMyCmt() override;

    // The sample form (embedded) has no minimum height; the list form is at least 70 high.
    static double heightForMyCmt(const GXMyCmt& comment, bool isSample);

    const GXMyCmtPtr& comment() const { return _comment; }
    // Stores the comment, refreshes the views (the voice button is made anew) and asks for layout.
    void setComment(const GXMyCmtPtr& comment);
    GXCellMyCmtDelegate* myCmtDelegate() const { return _myCmtDelegate; }
    void setMyCmtDelegate(GXCellMyCmtDelegate* delegate) { _myCmtDelegate = delegate; }
    // A comment row shows no feed item.
    void setDynamic(const GXDynamicPtr&) override {}

    pf::Button* button() const { return _button; }
    pf::ImageView* ivLocSub() const { return _ivLocSub; }
    pf::Label* labLocSub() const { return _labLocSub; }
    pf::Label* labDesc() const { return _labDesc; }
    pf::Label* labDate() const { return _labDate; }
    GXEmojiLabel* labContent() const { return _labContent; }
    GXAudioButton* btnAudio() const { return _btnAudio; }
    pf::ImageView* ivPoster() const { return _ivPoster; }
    pf::Button* btnDelete() const { return _btnDelete; }

    // The picture tapped: the full-size picture over the screen.
    void tapPoster();
    void deleteComment();
    void clearRequest() override;
    void layoutSubviews() override;

    // "评论", the owner's name with "的" when there is one, and the kind of the commented object.
    static QString descriptionOf(const GXMyCmt& comment);

private:
    void refresh();
    void showPicture(const QImage& image);

    GXMyCmtPtr _comment;
    GXCellMyCmtDelegate* _myCmtDelegate = nullptr;
    pf::Label* _labDesc;
    pf::Label* _labDate;
    pf::ImageView* _ivbgCmt;
    GXEmojiLabel* _labContent;
    GXAudioButton* _btnAudio;
    pf::ImageView* _ivPoster;
    pf::ImageView* _ivLocSub;
    pf::Label* _labLocSub;
    pf::Button* _button;
    pf::Button* _btnDelete;
};
