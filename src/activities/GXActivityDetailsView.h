#pragma once

#include "activities/ActivityDetailCells.h"
#include "kit/GXPagedList.h"
#include "platform/View.h"

#include <QPointer>

#include <memory>

class GXComment;
class GXPullRefreshTableView;
namespace pf {
class Button;
class ImageView;
class ScrollView;
class TableView;
class WebView;
}  // namespace pf

// The activity detail's view: three pages side by side (facts, web description, photos and
// comments) over a toolbar of four buttons (join or quit, comment, comment order, more).
class GXActivityDetailsView final : public pf::View {
    Q_OBJECT
public:
    // The comments of page 2; a null row stands for "no comments yet".
    using CommentList = GXPagedList<std::shared_ptr<GXComment>>;

    explicit GXActivityDetailsView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXActivityDetailsView() override;

    pf::ScrollView* scroll() const { return _scroll; }
    pf::TableView* tableBasic() const { return _tableBasic; }
    CellBasicHeader* header() const { return _header; }
    pf::WebView* webDetails() const { return _webDetails; }
    CommentList* listComment() const { return _listComment; }
    GXPullRefreshTableView* tableComment() const { return _listComment->tableView(); }
    CellPhotos* photoCell() const { return _photoCell; }
    pf::View* viewToolbar() const { return _viewToolbar; }
    pf::Button* btnParticipate() const { return _btnParticipate; }
    pf::Button* btnComment() const { return _btnComment; }
    pf::Button* btnSort() const { return _btnSort; }
    pf::Button* btnMore() const { return _btnMore; }

    void layoutSubviews() override;

private:
    pf::ScrollView* _scroll = nullptr;
    pf::TableView* _tableBasic = nullptr;
    // The header row and the photo row wait outside the hierarchy until their tables take them;
    // one no table took goes with this view.
    QPointer<CellBasicHeader> _header;
    pf::WebView* _webDetails = nullptr;
    CommentList* _listComment = nullptr;
    QPointer<CellPhotos> _photoCell;
    pf::View* _viewToolbar = nullptr;
    pf::ImageView* _ivBottomBar = nullptr;
    pf::Button* _btnParticipate = nullptr;
    pf::Button* _btnComment = nullptr;
    pf::Button* _btnSort = nullptr;
    pf::Button* _btnMore = nullptr;
};
