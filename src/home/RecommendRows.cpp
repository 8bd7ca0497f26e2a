/*
 * Builds the cell, height and header of a recommended post's section. cell() and height() use the
 * same test, so a post that gets the blank cell also gets height 0; change both together.
 */
#include "home/RecommendRows.h"

#include "feeditems/GXDCellPost.h"
#include "feeditems/GXDynamicPost.h"
#include "kit/GXCell.h"
#include "platform/TableView.h"

namespace recommend_rows {

pf::TableViewCell* cell(pf::TableView* tableView, const std::shared_ptr<GXDynamicPost>& post,
                        DCDelegate* delegate) {
    if (!post || !post->isPostRelated()) return GXCell::blankCell();
    const QString identifier = QStringLiteral("GXDCellPost");
    auto* row = qobject_cast<GXDCellPost*>(tableView->dequeueReusableCell(identifier));
    // The cast gives null for a cell of another class too, so that case also builds a new row.
    if (!row) row = new GXDCellPost(identifier);
    // A reused row still carries its previous post and delegate, so both are set each time.
    row->setDynamicPost(post);
    row->setDelegate(delegate);
    return row;
}

double height(const std::shared_ptr<GXDynamicPost>& post) {
    return post && post->isPostRelated() ? GXDCellPost::heightForDynamicPost(*post) : 0;
}

pf::View* header() {
    auto* view = new pf::View();
    view->setBackgroundColor(Qt::transparent);
    return view;
}

QString timestampOf(const std::shared_ptr<GXDynamicPost>& post) {
    if (!post || post->timestamp.isNull() || !post->timestamp.isValid()) return QStringLiteral("0");
    return post->timestamp.toString();
}

}  // namespace recommend_rows
