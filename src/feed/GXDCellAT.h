#pragma once

#include "feed/GXDCell.h"
#include "feed/GXDynamicAT.h"

namespace pf {
class Button;
class ImageView;
class Label;
class View;
}  // namespace pf
class GXEmojiLabel;

// The row of a mention in a text about an activity (403) or a subject (404). The comment, then a grey box
// with the object's kind, its name and its poster.
class GXDCellAT : public GXDCell {
    Q_OBJECT
public:
    explicit GXDCellAT(const QString& reuseIdentifier = QStringLiteral("GXDCellAT"),
                       QWidget* parent = nullptr);

    static double heightForDynamicAT(const GXDynamicAT& item);
    void setDynamic(const GXDynamicPtr& item) override;
    GXEmojiLabel* labComment() const { return _labComment; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Button* btnName() const { return _btnName; }
    pf::ImageView* ivPoster() const { return _ivPoster; }
    // Shows the picture of a cached file cut to the cell's ratio; false when it is not one.
    bool loadLocalPoster(const QString& path);
    void clearRequest() override;
    void layoutSubviews() override;

private:
    bool isSubject() const;

    std::shared_ptr<GXDynamicAT> _item;
    GXEmojiLabel* _labComment;
    pf::View* _ivbg;
    pf::Label* _labTitle;
    pf::Button* _btnName;
    pf::ImageView* _ivPoster;
};
