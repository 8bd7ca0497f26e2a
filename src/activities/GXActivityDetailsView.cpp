/*
 * Builds the widgets of the activity page and places them; the activity's data and the answers to
 * taps come from the controller through the accessors. The constructor creates the three pages and
 * the toolbar, and layoutSubviews gives them their frames from the current bounds. The header cell
 * and the photo cell are created here but not added to the view, because tables take them later.
 * That is why the destructor has to look at their parents.
 */
#include "activities/GXActivityDetailsView.h"

#include "activities/ActivitiesMetrics.h"
#include "activities/ActivityDetailCells.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/WebView.h"

namespace {

// The insets stack picture and title: 14 points stay free below the picture and 26 above the
// title, and the negative left inset pulls the title back under the picture. A null picture name
// leaves that picture unset.
pf::Button* toolbarButton(double x, const QString& title, const char* normal, const char* selected) {
    using namespace ActivitiesMetrics;
    auto* button = new pf::Button(QRectF(x, 1, kToolbarButtonWidth, kToolbarHeight));
    button->setTitle(title);
    button->titleLabel()->setFont(pf::Font::boldSystemFont(11));
    button->setTitleColor(QColor::fromRgbF(0.8, 0.8, 0.8));
    button->setTitleColor(kToolbarHighlight, pf::Control::Highlighted);
    button->setTitleEdgeInsets(pf::EdgeInsets{26, -57, 0, 0});
    button->setImageEdgeInsets(pf::EdgeInsets{0, 11, 14, 11});
    if (normal) button->setImage(pf::Image::named(QString::fromLatin1(normal)));
    if (selected) button->setImage(pf::Image::named(QString::fromLatin1(selected)), pf::Control::Highlighted);
    return button;
}

}  // namespace

GXActivityDetailsView::GXActivityDetailsView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _scroll = new pf::ScrollView();
    _scroll->setPagingEnabled(true);
    _scroll->setShowsHorizontalScrollIndicator(false);
    addSubview(_scroll);
    _tableBasic = new pf::TableView();
    _tableBasic->setBackgroundColor(Qt::transparent);
    _tableBasic->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _scroll->addSubview(_tableBasic);
    _webDetails = new pf::WebView();
    _webDetails->setScalesPageToFit(true);
    _scroll->addSubview(_webDetails);
    // The list asks for older comments by time stamp, so its rows need a stamp function before
    // paging starts; the controller supplies it.
    _listComment = new CommentList(QRectF(), GXPageCursor::Shape::TimeStamp);
    _listComment->tableView()->setPullDownEnabled(false);
    _scroll->addSubview(_listComment);
    _header = new CellBasicHeader(QStringLiteral("basichead"));
    _header->setFrame(QRectF(0, 0, 320, ActivitiesMetrics::kHeaderHeight));
    _photoCell = new CellPhotos(QStringLiteral("photocell"));
    _photoCell->setFrame(QRectF(0, 0, 320, ActivitiesMetrics::kPhotoRowHeight));

    _viewToolbar = new pf::View();
    _viewToolbar->setBackgroundColor(Qt::white);
    addSubview(_viewToolbar);
    _ivBottomBar = new pf::ImageView();
    _ivBottomBar->setBackgroundColor(ActivitiesMetrics::kLine);
    _viewToolbar->addSubview(_ivBottomBar);
    // Starts without title and picture, because whether it offers joining or quitting is known
    // only once the detail has arrived.
    _btnParticipate = toolbarButton(0, QString(), nullptr, nullptr);
    _btnComment =
        toolbarButton(80, QStringLiteral("评论"), "com_bt_tab_comment_normal", "com_bt_tab_comment_selected");
    _btnSort = toolbarButton(160, QStringLiteral("正序查看"), "com_bt_tab_positive_normal",
                             "com_bt_tab_positive_selected");
    _btnSort->setImage(pf::Image::named(QStringLiteral("com_bt_tab_positive_no")), pf::Control::Disabled);
    _btnMore =
        toolbarButton(240, QStringLiteral("更多"), "com_bt_tab_more_normal", "com_bt_tab_more_selected");
    for (pf::Button* button : {_btnParticipate, _btnComment, _btnSort, _btnMore})
        _viewToolbar->addSubview(button);
    layoutSubviews();
}

// The pointers turn null when a cell is deleted elsewhere, so a cell that went with its table is
// not deleted twice.
GXActivityDetailsView::~GXActivityDetailsView() {
    // A row a table holds goes with that table.
    if (_header && !_header->parent()) delete _header.data();
    if (_photoCell && !_photoCell->parent()) delete _photoCell.data();
}

void GXActivityDetailsView::layoutSubviews() {
    pf::View::layoutSubviews();
    // Of the widgets placed below, _btnMore is created after all the others, so once it is set
    // they exist too. A layout that comes earlier returns here.
    if (!_btnMore) return;
    const double w = bounds().width();
    const double h = bounds().height();
    // Keeps the page height from going below 0 when the view is lower than the toolbar.
    const double page = std::max(0.0, h - ActivitiesMetrics::kToolbarHeight);
    _scroll->setFrame(QRectF(0, 0, w, page));
    // Three pages side by side: with a width of 320 the content is 960 wide and the pages start at
    // 0, 320 and 640.
    _scroll->setContentSize(QSizeF(3 * w, page));
    _tableBasic->setFrame(QRectF(0, 0, w, page));
    _webDetails->setFrame(QRectF(w, 5, w, std::max(0.0, page - 10)));
    _listComment->setFrame(QRectF(2 * w, 0, w, page));
    _viewToolbar->setFrame(QRectF(0, page, w, ActivitiesMetrics::kToolbarHeight));
    _ivBottomBar->setFrame(QRectF(0, 0, w, 1));
}

#include "moc_GXActivityDetailsView.cpp"
