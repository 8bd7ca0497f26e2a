#pragma once

#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicContentATMe.h"

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The row of an item saying the reader was named in an activity's or a subject's content: who named the
// reader, the object's name and its poster. The two kinds differ in the object's word ("活动",
// "专题"), the poster's shape and a few points of their sentence.
class GXDCellContentATMe : public GXDCell {
    Q_OBJECT
public:
    enum class Object { Activity, Subject };
    GXDCellContentATMe(const QString& reuseIdentifier, Object object, QWidget* parent = nullptr);

    static double heightForDynamic(const GXDynamicContentATMe& item);
    // The tail text, split where the button leaves no room: what fits after it, and the rest.
    static QPair<QString, QString> splitTail(double freeWidth, const QFont& font);
    void setDynamicContentATMe(const std::shared_ptr<GXDynamicContentATMe>& item);
    pf::Label* labATUser() const { return _labATUser; }
    pf::Label* labDesc1() const { return _labDesc1; }
    pf::Label* labDesc2() const { return _labDesc2; }
    pf::Button* btnName() const { return _btnName; }
    pf::ImageView* ivPoster() const { return _ivPoster; }
    void clearRequest() override;
    void layoutSubviews() override;

private:
    const Object _object;
    // The poster's width over its height.
    const double _posterAspect;
    std::shared_ptr<GXDynamicContentATMe> _item;
    pf::Label* _labATUser;
    pf::Label* _labDesc1;
    pf::Button* _btnName;
    pf::Label* _labDesc2;
    pf::Label* _labDesc3;
    pf::ImageView* _ivPoster;
};
