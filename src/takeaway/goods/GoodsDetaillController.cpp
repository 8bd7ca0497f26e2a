/*
 * Runs the goods screen: a two-segment bar over a paged scroll view, with the goods on the first
 * page and the comments on the second. It is the delegate of both pages, so loading starts here,
 * goes through GoodsDetailView's list and comes back by loadGoods and goodsLoaded, which leaves
 * the goods in _productItem for navigation, pictures and sharing. Segment taps move the scroll
 * view and scrolling moves the segment. It also listens to the shared ShareHandler and binds a
 * platform account when an authorisation arrives during its own share flow.
 */
#include "takeaway/goods/GoodsDetaillController.h"
#include "takeaway/TakeawayBinding.h"

#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"
#include "router/GXScreenRegistry.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "sharing/ShareHandler.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareSheet.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/goods/GoodsCommentView.h"
#include "takeaway/goods/GoodsDetailView.h"
#include "takeaway/goods/GoodsRowLook.h"
#include "takeaway/goods/GoodsText.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"
#include "takeaway/goods/TakeawayGoodsValue.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>

namespace {

namespace GM = TakeawayGoodsMetrics;

// A cached picture of the address, as a JPEG of quality 0.8 read back; empty when none is cached.
QByteArray cachedJpeg(const QString& address) {
    const QByteArray cached = GXFileManager::fileWithURL(QUrl(address));
    const QImage image = QImage::fromData(cached);
    // Missing bytes and bytes that are no picture both give a null image, so the caller has one
    // case to test: an empty result.
    if (image.isNull()) return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return jpeg;
}

}  // namespace

// The handler is shared by the whole program and outlives this screen, so the destructor has to
// take the listener out again.
GoodsDetaillController::GoodsDetaillController(QObject* parent) : ZuzOraCommenController(parent) {
    ShareHandler::sharedInstance().addListener(this);
}

GoodsDetaillController::~GoodsDetaillController() {
    ShareHandler::sharedInstance().removeListener(this);
    // The views are null if loadView never ran. Those that exist may live on a little longer, so
    // they are cut off from this object before it goes.
    if (_goodsDetailView) _goodsDetailView->setDelegate(nullptr);
    if (_commentView) _commentView->setDelegate(nullptr);
    if (_scrollView) _scrollView->setDelegate(nullptr);
    if (_segmentControl) _segmentControl->setDelegate(nullptr);
}

void GoodsDetaillController::loadView() {
    ZuzOraCommenController::loadView();
    view()->setBackgroundColor(Qt::white);
    navbar()->setTitle(QStringLiteral("商品详情"));
    _shareButton = new pf::Button(QRectF(276, 3.5, 43, 36.5), navbar());
    _shareButton->setImage(pf::Image::named(QStringLiteral("com_bt_share_two_normal")));
    _shareButton->setImage(pf::Image::named(QStringLiteral("com_bt_share_two_pressed")),
                           pf::Control::Highlighted);
    _shareButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { shareButtonClick(); });

    const double barBottom = navbar()->frame().bottom();
    _segmentControl = new ShopSegmentControl(
        QRectF(GM::kSegmentInset, barBottom + GM::kSegmentInset, GM::kSegmentWidth, GM::kSegmentHeight));
    _segmentControl->setDelegate(this);
    _segmentControl->setNumberOfSegments(2);
    _segmentControl->insertImage(pf::Image::named(QStringLiteral("com_ic_detail_normal")),
                                 pf::Image::named(QStringLiteral("com_ic_detail_pressed")),
                                 QStringLiteral("商品介绍"));
    _segmentControl->insertImage(pf::Image::named(QStringLiteral("com_ic_comments_normal")),
                                 pf::Image::named(QStringLiteral("com_ic_comments_pressed")),
                                 QStringLiteral("评价"));
    _segmentControl->setSelectedSegmentIndex(0);
    view()->addSubview(_segmentControl);

    // The scroll view fills what is left under the segment bar, so a change to the bar's height or
    // inset moves it and both pages along.
    const double top = _segmentControl->frame().bottom() + 8;
    _scrollView = new pf::ScrollView(QRectF(0, top, GM::kScreenWidth, view()->height() - top));
    _scrollView->setDelegate(this);
    // Two screens wide and only as high as the view itself, so it scrolls sideways while the pages
    // handle their own vertical scrolling.
    _scrollView->setContentSize(QSizeF(2 * GM::kScreenWidth, _scrollView->height()));
    _scrollView->setPagingEnabled(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(_scrollView);

    const QRectF page(QPointF(), _scrollView->frame().size());
    _goodsDetailView = new GoodsDetailView(page);
    _goodsDetailView->setDelegate(this);
    _scrollView->addSubview(_goodsDetailView);
    // The same rectangle moved right by one screen, which makes the page number equal to the
    // segment index.
    _commentView = new GoodsCommentView(page.translated(GM::kScreenWidth, 0));
    _commentView->setDelegate(this);
    _commentView->commentButton()->addAction(pf::Control::TouchUpInside,
                                             [this](pf::Control*) { commentButtonClick(); });
    _scrollView->addSubview(_commentView);
}

void GoodsDetaillController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    // The comments need the product id before their first load is asked for.
    _commentView->setProductId(_productId);
    _commentView->loadIfEmpty();
    loadData(true);
    getBingList();
}

void GoodsDetaillController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    showCartView(true);
}

// Asks the view, not the service: reload runs the list's loader, which calls loadGoods below, and
// the answer ends in goodsLoaded. The loading view appears only while there are no goods yet, so a
// later load leaves the page in sight.
void GoodsDetaillController::loadData(bool) {
    if (!_productItem) showLoadingView();
    _goodsDetailView->reload();
}

void GoodsDetaillController::loadGoods(
    std::function<void(std::shared_ptr<const commerce::Goods>, const ServiceFailure&)> done) {
    TakeawayService::goods(this, _productId, std::move(done));
}

void GoodsDetaillController::goodsLoaded(const ServiceFailure& failure) {
    // A failure tests true, so this is the success branch. The view has merged the goods by now,
    // and taking them from it keeps both on the same object.
    if (!failure) {
        _productItem = _goodsDetailView->productItem();
        hideLoadingView();
    } else if (!_productItem) {
        showErrorView();
    }
}

void GoodsDetaillController::getBingList() {
    showLoadingView();
    TakeawayService::boundPlatforms(
        this, [this](TakeawayService::BoundPlatforms bound, const ServiceFailure& failure) {
            // Whichever of this and the goods ends first takes the loading view down.
            hideLoadingView();
            // Set on failure too: it says that an answer came, not that the flags below are known.
            // After a failure they keep their earlier values.
            _boundListAnswered = true;
            if (failure) return;
            _isQQBinded = bound.qq;
            _isSinaBinded = bound.sina;
            _isRenRenBinded = bound.renren;
        });
}

// A count of 12 gives "评论(12)"; zero or less leaves the number out. The 1 is the comments segment.
void GoodsDetaillController::didGetCommentsCount(int count) {
    _segmentControl->setTitle(count > 0 ? QStringLiteral("评论(%1)").arg(count) : QStringLiteral("评论"), 1);
}

void GoodsDetaillController::scrollViewDidScroll(pf::ScrollView* scrollView) {
    if (scrollView != _scrollView) return;
    // The fraction is cut off, so the second segment is chosen only once the offset reaches a full
    // screen: at 0.9 of a screen the index is 0, at 1.0 it is 1.
    const int index = int(scrollView->contentOffset().x() / GM::kScreenWidth);
    if (index != _segmentControl->selectedSegmentIndex()) {
        // Moving the selection only: the delegate hears nothing of it.
        ShopSegmentControlDelegate* delegate = _segmentControl->delegate();
        // If the change reached segmentControlChanged, that would set the offset to a page edge
        // and jerk the view out of the user's drag.
        _segmentControl->setDelegate(nullptr);
        _segmentControl->setSelectedSegmentIndex(index);
        _segmentControl->setDelegate(delegate);
    }
}

void GoodsDetaillController::segmentControlChanged(int index) {
    // Jumps to the page without animation: index 0 gives x 0, index 1 gives one screen width.
    _scrollView->setContentOffset(QPointF(index * GM::kScreenWidth, 0), false);
    if (index == 1) {
        _commentView->loadIfEmpty();
        view()->setBackgroundColor(GoodsRowLook::hex(GM::kListBackground));
    } else {
        view()->setBackgroundColor(Qt::white);
    }
}

void GoodsDetaillController::purchurseProduct(const std::shared_ptr<const commerce::Goods>& goods) {
    if (!goods) return;
    // The confirmation takes the goods as they are shown.
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("CartPrepareController"),
                                 {{"product", QVariant::fromValue(TakeawayGoods(goods))}});
}

void GoodsDetaillController::addToCart(const std::shared_ptr<const commerce::Goods>& goods) {
    if (!goods) return;
    // The icon comes from the goods this page holds, the id from the goods passed in; without held
    // goods the icon id is 0.
    const qint64 iconId = _productItem ? _productItem->iconId : 0;
    // The base class's two-argument addToCart is meant here, not this delegate method of the same
    // name.
    ZuzOraCommenController::addToCart(goods->id, iconId);
}

void GoodsDetaillController::navigateToGoodsDesc(const QString& description) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GoodsDescController"),
                                 {{"descStr", description}});
}

void GoodsDetaillController::navigateToShopDetail() {
    // Goods can come without a shop, and then there is no id to open; the tap does nothing.
    if (!_productItem || !_productItem->hasShop) return;
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ShopDetailController"),
                                 {{"shopId", _productItem->shop.id}});
}

void GoodsDetaillController::navigateToMap() {
    if (!_productItem || !_productItem->hasShop) return;
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ShopMapController"),
                                 {{"shopId", _productItem->shop.id}});
}

void GoodsDetaillController::navigateToChat() {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ChatingViewController"));
}

void GoodsDetaillController::commentButtonClick() {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GoodsCommentController"),
                                 {{"productId", _productId},
                                  {"successBlock", QVariant::fromValue(GXScreenBlock([self = QPointer(this)] {
                                       // The comment screen keeps this block and may call it after
                                       // this page has gone, so the pointer is tested first.
                                       if (self) self->commentSuccess();
                                   }))}});
}

void GoodsDetaillController::commentSuccess() { _commentView->loadData(true); }

// Opens the viewer with all pictures of the goods, starting at the tapped one. With ids 5, 8 and
// 9, a tap on 8 starts at index 1.
void GoodsDetaillController::didClickOnPost(qint64 fileId) {
    if (!_productItem) return;
    const QList<qint64>& images = _productItem->pictureIds;
    int initIndex = 0;
    QVariantList pictures;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QString big = TakeawayService::pictureAddress(GM::kProductDetailType, images[i]);
        QVariantMap picture{{"big", big}};
        const QImage cached = QImage::fromData(GXFileManager::fileWithURL(QUrl(big)));
        // A picture already in the cache is handed over decoded; for the others the viewer gets
        // only the address.
        if (!cached.isNull()) picture.insert("imgbig", cached);
        pictures.append(picture);
    }
    // The first match wins if an id occurs twice, and an id not in the list leaves the start at 0.
    for (qsizetype i = 0; i < images.size(); ++i)
        if (images[i] == fileId) {
            initIndex = int(i);
            break;
        }
    if (pf::ViewController* viewer = GXScreenRegistry::createScreen(
            QStringLiteral("IMGOrigController"), {{"arrUrls", pictures}, {"initIndex", initIndex}}))
        presentViewController(viewer, true);
}

void GoodsDetaillController::shareButtonClick() {
    pf::Clock::shared().schedule(
        GM::kShareDelayMs, [this] { delayShowShare(); }, this);
}

ShareObj GoodsDetaillController::shareObject() const {
    ShareObj share;
    share.type = 4;  // goods
    share.owner = QString::number(_productId);
    const QString name = _productItem ? _productItem->name : QString();
    const QString title = _productItem ? _productItem->title : QString();
    share.title = name.isEmpty() ? QStringLiteral("精彩分享") : name;
    // Falls back on share.title, so that must be set first. Goods with a name but no title share
    // the name twice; with neither, both texts are "精彩分享".
    share.content = title.isEmpty() ? share.title : title;
    // The first call fills %1 and %2 in one pass and the second fills %3, so the id always ends up
    // after "product/".
    share.shareLink = QStringLiteral("%1/%2/product/%3")
                          .arg(GXBuildManager::shareHost(), GXBuildManager::tarvelProductCode())
                          .arg(_productId);
    share.userId = pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("username"));
    if (_productItem && !_productItem->pictureIds.isEmpty()) {
        share.imgUrl =
            TakeawayService::pictureAddress(GM::kProductDetailType, _productItem->pictureIds.front());
        share.imgData = cachedJpeg(share.imgUrl);
    }
    // Covers goods without pictures as well as a first picture that is not cached; in the second
    // case imgUrl still names the picture.
    if (share.imgData.isEmpty()) share.imgData = pf::Image::named(QStringLiteral("app_icon")).pngData();
    return share;
}

void GoodsDetaillController::delayShowShare() {
    const ShareObj share = shareObject();
    // Kept before the sheet is shown, since shareFlowOpen compares it with the pending share when
    // an authorisation arrives. The sheet's result clears it and so closes the flow.
    _openShare = share;
    ShareSheet::presentInController(this, share, [self = QPointer(this)](const ShareSheet::Result&) {
        if (self) self->_openShare.reset();
    });
}

bool GoodsDetaillController::shareFlowOpen() const {
    if (!_openShare) return false;
    // Another screen's sheet may have been presented since: then the open flow is not this page's.
    const std::optional<ShareObj> pending = ShareSheet::pending();
    return pending && pending->shareLink == _openShare->shareLink && pending->owner == _openShare->owner &&
           pending->type == _openShare->type;
}

void GoodsDetaillController::shareManagerAuthorizeResp(const CredentialObj& credential) {
    if (credential.err) return;
    // Only an authorisation this page's own share flow began is bound.
    if (!shareFlowOpen()) return;
    // An empty source means this type of credential has no binding, and it is passed over.
    const QString source = TakeawayBinding::sourceOf(credential.type);
    if (source.isEmpty()) return;
    // The two empty strings are the refresh token and the token secret. The expiry goes out as
    // whole seconds, rounded: 1700000000600 ms becomes "1700000001". The 'f' format matters, as
    // the default would write a number this large with an exponent.
    addBound(source, credential.userID, credential.accessToken, QString(), QString(),
             QString::number(credential.expirationDate.toMSecsSinceEpoch() / 1000.0, 'f', 0));
}

void GoodsDetaillController::addBound(const QString& source, const QString& accountId, const QString& token,
                                      const QString& reToken, const QString& tokenSecret,
                                      const QString& expire) {
    // The first lambda holds the parameters by reference, so it has to run before addBound
    // returns. The second serves the later answer and therefore copies source.
    TakeawayBinding::bind(
        this,
        [&](TakeawayService::Changed done) {
            TakeawayService::addBound(this, source, accountId, token, reToken, tokenSecret, expire,
                                      std::move(done));
        },
        [this, source](const ServiceFailure& failure) {
            if (failure) return;  // a refusal shows nothing
            // Only a successful binding sets a flag, and any other source code leaves all three as
            // they were.
            if (source == QLatin1String("01")) _isSinaBinded = true;
            if (source == QLatin1String("03")) _isRenRenBinded = true;
            if (source == QLatin1String("07")) _isQQBinded = true;
        });
}

#include "moc_GoodsDetaillController.cpp"
