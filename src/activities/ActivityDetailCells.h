#pragma once

#include "platform/TableViewCell.h"

class CommentView;
class GXCachedImageView;
namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The rows of the activity detail's two tables. Each fills itself from what the screen sets; none
// holds a rule of its own.

// Page 0's header: large poster, official mark, title, creator and time.
class CellBasicHeader final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CellBasicHeader(const QString& reuseIdentifier = QStringLiteral("basichead"));
    GXCachedImageView* imgvBill() const { return _imgvBill; }
    pf::ImageView* imgvOfficial() const { return _imgvOfficial; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labCreator() const { return _labCreator; }
    pf::Label* labTime() const { return _labTime; }
    void layoutSubviews() override;

private:
    GXCachedImageView* _imgvBill = nullptr;
    pf::ImageView* _imgvOfficial = nullptr;
    pf::Label* _labTitle = nullptr;
    pf::Label* _labCreator = nullptr;
    pf::Label* _labTime = nullptr;
    pf::ImageView* _ivLine = nullptr;
};

// One fact of page 0: a title, its value and an arrow for rows that open something.
class CellForActivityBasic : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CellForActivityBasic(const QString& reuseIdentifier = QStringLiteral("basiccell"));
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labValue() const { return _labValue; }
    pf::ImageView* ivArrow() const { return _ivArrow; }
    void layoutSubviews() override;

protected:
    pf::Label* _labTitle = nullptr;
    pf::Label* _labValue = nullptr;
    pf::ImageView* _ivArrow = nullptr;
    pf::ImageView* _ivLine = nullptr;
};

// The place: a location mark after the value, shown only with a place.
class CellForActivityBasicLocation final : public CellForActivityBasic {
    Q_OBJECT
public:
    explicit CellForActivityBasicLocation(const QString& reuseIdentifier = QStringLiteral("loccell"));
    pf::ImageView* ivLocation() const { return _ivLocation; }
    void layoutSubviews() override;

private:
    pf::ImageView* _ivLocation = nullptr;
};

// "暂无评论".
class CellForActivityNoComments final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CellForActivityNoComments(const QString& reuseIdentifier = QStringLiteral("nocomment"));
    pf::Label* labTitle() const { return _labTitle; }
    void layoutSubviews() override;

private:
    pf::Label* _labTitle = nullptr;
};

// The photo row of page 2: a title with the count, up to three thumbnails the screen adds, the
// all-photos button and "暂无照片".
class CellPhotos final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CellPhotos(const QString& reuseIdentifier = QStringLiteral("photocell"));
    pf::Label* labTitle() const { return _labTitle; }
    pf::Button* btnMore() const { return _btnMore; }
    pf::Label* labNoPhoto() const { return _labNoPhoto; }
    void layoutSubviews() override;

private:
    pf::Label* _labTitle = nullptr;
    pf::Button* _btnMore = nullptr;
    pf::Label* _labNoPhoto = nullptr;
};

// One comment of page 2.
class CellForActivityComments final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CellForActivityComments(const QString& reuseIdentifier = QStringLiteral("commentsCell"));
    CommentView* viewComment() const { return _viewComment; }
    pf::ImageView* imgvBg() const { return _imgvBg; }
    void layoutSubviews() override;

private:
    CommentView* _viewComment = nullptr;
    pf::ImageView* _imgvBg = nullptr;
};
