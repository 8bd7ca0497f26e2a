/*
 * Puts a shop's information and its comments into one paging scroll view and keeps the bar above
 * in step with it. A tap on the bar moves the scroll view, and a scroll moves the bar's selection.
 * The pages report back here for what they cannot do alone, which is opening other screens and
 * showing the number of comments in the bar. The views are built in loadView and filled in
 * viewDidLoad, so the shop has to be set before that.
 */
#include "takeaway/shop/ShopInfoController.h"

#include "kit/GXNavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/ZuzOraWebController.h"
#include "takeaway/shop/ShopMapController.h"
#include "takeaway/shop/ShopPageMetrics.h"
#include "takeaway/shop/ShopPageText.h"

#include <cmath>

namespace M = ShopPageMetrics;

ShopInfoController::ShopInfoController(QObject* parent) : ZuzOraCommenController(parent) {}

// The views are still null if loadView never ran, hence the checks.
ShopInfoController::~ShopInfoController() {
    if (_scrollView) _scrollView->setDelegate(nullptr);
    if (_infoView) _infoView->setDelegate(nullptr);
    if (_commentView) _commentView->setDelegate(nullptr);
}

void ShopInfoController::loadView() {
    ZuzOraCommenController::loadView();
    view()->setBackgroundColor(shoptext::colour(M::kPageBackground));
    const double barBottom = navbar()->frame().bottom();
    _segmentControl = new ShopSegmentControl(
        QRectF(M::kSegment.x(), barBottom + M::kSegment.y(), M::kSegment.width(), M::kSegment.height()));
    _segmentControl->setDelegate(this);
    _segmentControl->setNumberOfSegments(2);
    _segmentControl->insertImage(pf::Image::named(QStringLiteral("com_ic_detail_normal.png")),
                                 pf::Image::named(QStringLiteral("com_ic_detail_pressed.png")),
                                 QStringLiteral("商户信息"));
    _segmentControl->insertImage(pf::Image::named(QStringLiteral("com_ic_comments_normal.png")),
                                 pf::Image::named(QStringLiteral("com_ic_comments_pressed.png")),
                                 QStringLiteral("客户点评"));
    _segmentControl->setSelectedSegmentIndex(0);
    view()->addSubview(_segmentControl);

    const double top = _segmentControl->frame().bottom() + M::kScrollGap;
    const double height = view()->frame().height() - top;
    _scrollView = new pf::ScrollView(QRectF(0, top, M::kPageWidth, height));
    _scrollView->setDelegate(this);
    // Two pages wide but only as high as the view itself, so the content moves sideways and not up
    // or down.
    _scrollView->setContentSize(QSizeF(2 * M::kPageWidth, height));
    _scrollView->setPagingEnabled(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(_scrollView);
    _infoView = new ShopInfoView(QRectF(0, 0, M::kPageWidth, height));
    _infoView->setDelegate(this);
    _scrollView->addSubview(_infoView);
    _commentView = new ShopCommentView(QRectF(M::kPageWidth, 0, M::kPageWidth, height));
    _commentView->setDelegate(this);
    _scrollView->addSubview(_commentView);
}

// The one place where the pages take the shop. Without one they get a null index and the shop id
// 0, and the title stays empty.
void ShopInfoController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    _infoView->setShopModel(_shopModel);
    _commentView->setShopId(_shopModel ? _shopModel->shop.id : 0);
    navbar()->setTitle(_shopModel ? _shopModel->shop.name : QString());
    hideLoadingView();
}

void ShopInfoController::segmentControlChanged(int index) {
    _scrollView->setContentOffset(QPointF(index * M::kPageWidth, 0), false);
}

// Cuts the offset down to whole pages: 0.6 of a page is still page 0, and page 1 is selected only
// when a full page width is reached. The comparison leaves the bar alone while the page stays the
// same.
void ShopInfoController::scrollViewDidScroll(pf::ScrollView* scrollView) {
    const int page = int(std::trunc(scrollView->contentOffset().x() / M::kPageWidth));
    if (page != _segmentControl->selectedSegmentIndex()) _segmentControl->setSelectedSegmentIndex(page);
}

// The index 1 is the comments segment, the second one inserted in loadView. A count of 12 shows as
// "客户点评(12)"; 0 or less shows the plain title.
void ShopInfoController::didGetCommentsCount(qint32 count) {
    _segmentControl->setTitle(
        count >= 1 ? QStringLiteral("客户点评(%1)").arg(count) : QStringLiteral("客户点评"), 1);
}

void ShopInfoController::commentCellDidClickGoods(qint64 goodsId) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GoodsDetaillController"),
                                 {{QStringLiteral("productId"), qint64(goodsId)}});
}

void ShopInfoController::navigateToMap() {
    // Checked before the screen is created, so none is left over with nobody to show it.
    if (!navigationController()) return;
    auto* map = new ShopMapController();
    if (_shopModel) map->setShopModel(_shopModel->shop);
    navigationController()->pushViewController(map, true);
}

void ShopInfoController::navigateToWeb(const QString& address) {
    if (!navigationController()) return;
    auto* web = new ZuzOraWebController();
    web->setUrl(address);
    navigationController()->pushViewController(web, true);
}

#include "moc_ShopInfoController.cpp"
