#pragma once

#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicAT.h"

namespace pf {
class Button;
class ImageView;
class Label;
class View;
}  // namespace pf
class GXEmojiLabel;

// The row of a comment on an activity or a subject, or of a mention in one: the comment, then a grey box
// with the object's kind, its name and its poster. A mention's name sits on the light tag background and
// its poster is 270 wide; a comment's name is bare, an activity's poster follows the row's width and a
// subject's sits under the name.
class GXDCellCmtObject : public GXDCell {
    Q_OBJECT
public:
    enum class Form { Comment, Mention };
    GXDCellCmtObject(const QString& reuseIdentifier, bool subject, Form form, QWidget* parent = nullptr);

    void setDynamicAT(const std::shared_ptr<GXDynamicAT>& item);
    GXEmojiLabel* labComment() const { return _labComment; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Button* btnName() const { return _btnName; }
    pf::ImageView* ivPoster() const { return _ivPoster; }
    pf::View* ivbg() const { return _ivbg; }
    // Shows the picture of a cached file cut to the cell's ratio; false when it is not one (an
    // activity comment's row also deletes such a file).
    bool loadLocalPoster(const QString& path);
    void clearRequest() override;
    void layoutSubviews() override;

protected:
    // Whether the row names a subject (else an activity).
    virtual bool isSubject() const { return _subject; }
    const std::shared_ptr<GXDynamicAT>& item() const { return _item; }

private:
    const bool _subject;
    const Form _form;
    std::shared_ptr<GXDynamicAT> _item;
    GXEmojiLabel* _labComment;
    pf::View* _ivbg;
    pf::Label* _labTitle;
    pf::Button* _btnName;
    pf::ImageView* _ivPoster;
};
