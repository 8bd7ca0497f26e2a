#pragma once

#include <QList>

#include <memory>

class DCDelegate;
class GXDynamicPost;
namespace pf {
class TableView;
class TableViewCell;
class View;
}  // namespace pf

// The rows of the recommended-posts lists: one section per post, a post cell for post items and a
// blank zero-high row for anything else, a 5-pt clear header above each.
namespace recommend_rows {

inline constexpr double kSectionGap = 5;

pf::TableViewCell* cell(pf::TableView* tableView, const std::shared_ptr<GXDynamicPost>& post,
                        DCDelegate* delegate);
double height(const std::shared_ptr<GXDynamicPost>& post);
pf::View* header();
// The paging time stamp of a post, "0" for none.
QString timestampOf(const std::shared_ptr<GXDynamicPost>& post);

}  // namespace recommend_rows
