#pragma once

#include "postmodels/GXComment.h"

#include <QString>
#include <QVariantList>

#include <memory>

class DynamicDetailView;

namespace pf {
class Button;
}

// What the post detail body tells its screen besides the feed-cell taps: the circle row, the join
// button of a circle that is not public, and the comment rows' reply and picture taps. Every
// method is optional.
class DynamicDetailViewDelegate {
public:
    virtual ~DynamicDetailViewDelegate() = default;
    virtual void dynamicDetailViewDidSelectCircle(DynamicDetailView* view, const QString& circleid) {}
    virtual void dynamicDetailViewDidJoinCircleButtonClicked(DynamicDetailView* view, pf::Button* button) {}
    virtual void didClickComment(const std::shared_ptr<GXComment>& comment) {}
    virtual void didClickCommentImage(const QVariantList& images, int index) {}
};
