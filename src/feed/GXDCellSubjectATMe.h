#pragma once

#include "feed/GXDCell.h"
#include "feed/GXDynamicSubjectATMe.h"

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The row of an item saying the reader was named in a subject's content (406): who named the reader, the
// object's name and its poster.
class GXDCellSubjectATMe : public GXDCell {
    Q_OBJECT
public:
    explicit GXDCellSubjectATMe(const QString& reuseIdentifier = QStringLiteral("GXDCellSubjectATMe"),
                                QWidget* parent = nullptr);

    static double heightForDynamic(const GXDynamicSubjectATMe& item);
    // The tail text, split where the button leaves no room: what fits after it, and the rest.
    static QPair<QString, QString> splitTail(double freeWidth, const QFont& font);
    void setDynamic(const GXDynamicPtr& item) override;
    pf::Label* labATUser() const { return _labATUser; }
    pf::Button* btnName() const { return _btnName; }
    pf::ImageView* ivPoster() const { return _ivPoster; }
    void clearRequest() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<GXDynamicSubjectATMe> _item;
    pf::Label* _labATUser;
    pf::Label* _labDesc1;
    pf::Button* _btnName;
    pf::Label* _labDesc2;
    pf::Label* _labDesc3;
    pf::ImageView* _ivPoster;
};
