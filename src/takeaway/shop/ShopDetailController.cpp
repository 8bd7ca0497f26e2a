/*
 * Runs the page of one shop, from loading its index to opening other screens and filling the cart.
 * loadView builds the views and the list's callbacks, and viewDidLoad starts the load. The answer
 * passes through the loader, then the merge, which stores the index in _shopModel, then loaded,
 * which settles title and footer. The section methods read _shopModel rather than the list's rows,
 * so row counts, heights, cells and taps must keep to one layout: section 0 is the shop, section n
 * is category n - 1, and row 0 of a category is its heading.
 */
#include "takeaway/shop/ShopDetailController.h"

#include "kit/GXNavigationBar.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/shop/ShopDetailNameCell.h"
#include "takeaway/shop/ShopInfoController.h"
#include "takeaway/shop/ShopPageMetrics.h"
#include "takeaway/shop/ShopPageText.h"

namespace M = ShopPageMetrics;

namespace {

const QString kNameCell = QStringLiteral("nameCell");
const QString kHeaderCell = QStringLiteral("headerCell");
const QString kGoodsCell = QStringLiteral("goodsCell");
const QString kEmptyCell = QStringLiteral("emptyCell");

using Categories = QList<commerce::ShopMenu::Category>;

// A null index gives a shared empty list, so callers can hold a reference in both cases. A
// reference into a real index lasts only as long as that index is held.
const Categories& categoriesOf(const TakeawayService::ShopIndex& index) {
    static const Categories kNone;
    return index ? index->categories : kNone;
}

}  // namespace

ShopDetailController::ShopDetailController(QObject* parent) : ZuzOraCommenController(parent) {}

ShopDetailController::~ShopDetailController() = default;

void ShopDetailController::loadView() {
    ZuzOraCommenController::loadView();
    auto* titleTap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { didCircleTitleTapped(); });
    navbar()->addGestureRecognizer(titleTap);
    view()->setBackgroundColor(shoptext::colour(M::kPageBackground));

    _infoButton = new pf::Button(M::kInfoButton);
    _infoButton->setImage(pf::Image::named(QStringLiteral("com_bt_information_normal.png")));
    _infoButton->setImage(pf::Image::named(QStringLiteral("com_bt_information_pressed.png")),
                          pf::Control::Highlighted);
    _infoButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { infoButtonClick(); });
    navbar()->addSubview(_infoButton);

    _list = TakeawayPageList::make<Part>(contentRect(), this);
    _list->setBackgroundColor(Qt::transparent);
    _list->table()->setBackgroundColor(Qt::transparent);
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    // The shop id is read when a load runs, not when the loader is set, so it must be in place
    // before viewDidLoad for the first load to ask for the right shop.
    _list->setLoader([this](List::Done done) {
        TakeawayService::getShopIndex(
            this, _shopId, [done](TakeawayService::ShopIndex index, const ServiceFailure& failure) {
                // The shop, then a section per menu category (one for the empty notice without goods).
                const auto sections = [](const TakeawayService::ShopIndex& shop) {
                    // Three categories with goods give 1 + 3 = 4 sections. Without goods the
                    // answer is 2, even if the menu has categories, because the notice replaces
                    // them all.
                    const int goods = shop ? shop->goodsCount() : 0;
                    return goods >= 1 ? 1 + int(categoriesOf(shop).size()) : 2;
                };
                // Each part carries its section number and the whole index, which is why the merge
                // can take the index from the first row alone.
                TakeawayPageList::answer(done, index, failure, sections, [](int section, const auto& shop) {
                    return Part{section, shop};
                });
            });
    });
    // A reload replaces the rows instead of adding to them. An empty page leaves _shopModel
    // untouched. loaded() reads _shopModel after a success, so it relies on this step having
    // stored the index.
    _list->setMerge([this](List::Rows& rows, List::Rows page) {
        rows = std::move(page);
        if (!rows.isEmpty()) _shopModel = rows.first().index;
    });
    _list->setOnLoaded([this](const ServiceFailure& failure) { loaded(failure); });
    // Until the shop comes: its (empty) header and the notice of no goods.
    _list->setRows({{0, nullptr}, {1, nullptr}});

    _footer = new pf::View(M::kFooter);
    _footer->setBackgroundColor(Qt::transparent);
    _moreButton = new pf::Button(M::kFooterButton);
    _moreButton->setTitle(QStringLiteral("查看全部"));
    _moreButton->titleLabel()->setFont(pf::Font::systemFont(M::kFooterButtonFont));
    _moreButton->setTitleColor(shoptext::colour(M::kFooterButtonColour));
    const pf::EdgeInsets caps(M::kListBackgroundCap, M::kListBackgroundCap, M::kListBackgroundCap,
                              M::kListBackgroundCap);
    _moreButton->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bg_list_2_normal.png")).resizable(caps));
    _moreButton->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bg_list_2_pressed.png")).resizable(caps),
        pf::Control::Highlighted);
    _moreButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { moreButtonClick(); });
    _footer->addSubview(_moreButton);
    // The footer stays hidden until finishLoading() finds goods to list.
    _footer->setHidden(true);
    _list->table()->setTableFooterView(_footer);
    view()->addSubview(_list);
}

void ShopDetailController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    loadData(true);
}

void ShopDetailController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    // Asked for at each appearance, so the cart view is requested again on the way back from a
    // pushed screen.
    showCartView(true);
}

// Gives 0 before the first answer as well, which puts the section methods into the layout with the
// notice.
int ShopDetailController::productsCount() const { return _shopModel ? _shopModel->goodsCount() : 0; }

// Status 0 is the open state. A shop that has not been loaded counts as closed.
bool ShopDetailController::shopOpen() const { return _shopModel && _shopModel->shop.status == 0; }

// Loading -------------------------------------------------------------------------------------------

void ShopDetailController::loadData(bool) {
    // The loading view is only for a page with no shop yet; a reload leaves the shown shop in
    // view.
    if (!_shopModel) showLoadingView();
    _list->load();
}

void ShopDetailController::loaded(const ServiceFailure& failure) {
    // With no earlier shop to fall back on, the error view takes over and finishLoading() is not
    // reached, so the footer stays hidden.
    if (failure && !_shopModel) {
        showErrorView();
        return;
    }
    // A failed reload keeps what the page shows.
    if (!failure) navbar()->setTitle(_shopModel->shop.name);
    // Also runs after a failed reload, where the footer is decided by the shop that was kept.
    finishLoading();
}

void ShopDetailController::finishLoading() {
    hideLoadingView();
    // "查看全部" only under goods.
    _footer->setHidden(productsCount() == 0);
}

// The list ------------------------------------------------------------------------------------------

int ShopDetailController::rowsInSection(int section) const {
    // The shop's header and the notice take one row each. A category takes its heading plus its
    // goods: section 2 is category 1, and with 4 goods it has 5 rows.
    if (section == 0 || productsCount() == 0) return 1;
    const auto& categories = categoriesOf(_shopModel);
    // A section past the last category gets no rows, which keeps at() below within the list.
    if (section - 1 >= int(categories.size())) return 0;
    return 1 + int(categories.at(section - 1).goods.size());
}

double ShopDetailController::heightAt(const pf::IndexPath& indexPath) const {
    // The checks follow the order used in cellAt(): the header exists with or without goods, so it
    // comes first, then the notice, and only then does row 0 mean a heading.
    if (indexPath.section == 0) return M::kHeaderRowHeight;
    if (productsCount() == 0) return M::kEmptyRowHeight;
    return indexPath.row == 0 ? M::kHeadingRowHeight : M::kGoodsRowHeight;
}

pf::TableViewCell* ShopDetailController::cellAt(pf::TableView* table, const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* cell = qobject_cast<ShopDetailNameCell*>(table->dequeueReusableCell(kNameCell));
        if (!cell) cell = new ShopDetailNameCell(kNameCell);
        // Until a shop is loaded, the cell is left as it was dequeued or built.
        if (_shopModel) cell->setShopModel(_shopModel->shop);
        return cell;
    }
    if (productsCount() == 0) {
        auto* cell = table->dequeueReusableCell(kEmptyCell);
        // The notice never changes, so its label is built together with the cell and a reused cell
        // needs no update.
        if (!cell) {
            cell = new GXCell(pf::TableViewCell::Style::Default, kEmptyCell);
            cell->setBackgroundColor(Qt::transparent);
            cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
            auto* label = new pf::Label(QRectF(0, 0, M::kPageWidth, M::kEmptyRowHeight));
            label->setBackgroundColor(Qt::transparent);
            label->setFont(pf::Font::systemFont(M::kEmptyRowFont));
            label->setTextColor(shoptext::colour(M::kEmptyRowColour));
            label->setTextAlignment(pf::TextAlignment::Center);
            label->setText(QStringLiteral("该店铺暂时没有在售商品!"));
            cell->contentView()->addSubview(label);
        }
        return cell;
    }
    // Getting here means productsCount() is not 0, so _shopModel is set. The subtraction skips the
    // shop's own section: section 1 is category 0.
    const auto& category = categoriesOf(_shopModel).at(indexPath.section - 1);
    if (indexPath.row == 0) {
        auto* cell = qobject_cast<ShopDetailHeaderCell*>(table->dequeueReusableCell(kHeaderCell));
        if (!cell) {
            cell = new ShopDetailHeaderCell(kHeaderCell);
            cell->setDelegate(this);
        }
        cell->setShopCategory(category);
        return cell;
    }
    auto* cell = qobject_cast<ShopDetailGoodsCell*>(table->dequeueReusableCell(kGoodsCell));
    if (!cell) {
        cell = new ShopDetailGoodsCell(kGoodsCell);
        cell->setDelegate(this);
        // The cell converts touch points into this view's coordinates; without it they would stay
        // relative to the button.
        cell->setParentView(view());
    }
    cell->setProductItem(category.goods.at(indexPath.row - 1));
    // Set on every use, because a reused cell keeps its former state and a reload may have changed
    // the shop's status.
    cell->purchaseButton()->setEnabled(shopOpen());
    return cell;
}

void ShopDetailController::tappedAt(const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        infoButtonClick();
        return;
    }
    // The notice and the headings open nothing here; a heading's link reports through
    // didClickCategory() instead. The check also keeps row - 1 below from becoming -1: row 3 is
    // goods 2, row 0 has none.
    if (productsCount() == 0 || indexPath.row == 0) return;
    const auto& category = categoriesOf(_shopModel).at(indexPath.section - 1);
    const auto& product = category.goods.at(indexPath.row - 1);
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GoodsDetaillController"),
                                 {{QStringLiteral("productId"), product.id}});
}

// Other screens -------------------------------------------------------------------------------------

void ShopDetailController::infoButtonClick() {
    // Reached from the navigation bar's button and from a tap on the shop's header. Leaving before
    // the controller is created avoids one that nobody would take over.
    if (!navigationController()) return;
    auto* info = new ShopInfoController();
    info->setShopModel(_shopModel);
    navigationController()->pushViewController(info, true);
}

void ShopDetailController::pushGoodsList(const QVariantMap& values) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GoodsCategoryController"), values);
}

void ShopDetailController::moreButtonClick() {
    // Sends a shopId and no categoryId, while didClickCategory() sends a categoryId and no shopId.
    // Both pass the open state along, as it stood at the moment of the tap.
    pushGoodsList({{QStringLiteral("shopId"), qint64(_shopId)},
                   {QStringLiteral("title"), QStringLiteral("全部")},
                   {QStringLiteral("shopOpen"), shopOpen()}});
}

void ShopDetailController::didClickCategory(qint64 categoryId, const QString& title) {
    pushGoodsList({{QStringLiteral("categoryId"), qint64(categoryId)},
                   {QStringLiteral("title"), title},
                   {QStringLiteral("shopOpen"), shopOpen()}});
}

// The title bubble ----------------------------------------------------------------------------------

void ShopDetailController::didCircleTitleTapped() {
    const QString title = navbar()->title();
    const QFont font = pf::Font::systemFont(M::kBubbleFont);
    // The height is unbounded so that a long title can wrap within the bubble's text width. An
    // empty title counts as 0, which leaves the bubble only as high as its padding.
    const double h =
        title.isEmpty()
            ? 0
            : pf::Font::sizeOfText(title, font, QSizeF(M::kBubbleTextWidth, pf::Font::kUnbounded)).height();
    // The cover spans the whole view although it is transparent, so the next tap on the page can
    // land on it and close the bubble.
    auto* cover = new pf::View(view()->bounds());
    // dismissTap() finds the cover by this tag; no pointer to it is kept.
    cover->setTag(M::kBubbleTag);
    cover->setBackgroundColor(Qt::transparent);
    auto* bubble = new pf::ImageView(pf::Image::named(QStringLiteral("circle_bg_nosignal"))
                                         .stretchable(M::kBubbleLeftCap, M::kBubbleTopCap));
    bubble->setFrame(QRectF(M::kBubbleX, navbar()->frame().bottom() + M::kBubbleGap, M::kBubbleWidth,
                            h + M::kBubblePadding));
    _titleLabel = new pf::Label(QRectF(M::kBubbleText.x(), M::kBubbleText.y(), M::kBubbleText.width(), h));
    _titleLabel->setBackgroundColor(Qt::transparent);
    _titleLabel->setFont(font);
    _titleLabel->setTextColor(Qt::white);
    _titleLabel->setTextAlignment(pf::TextAlignment::Center);
    _titleLabel->setText(QStringLiteral("标题 : %1").arg(title));
    bubble->addSubview(_titleLabel);
    cover->addSubview(bubble);
    cover->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { dismissTap(); }));
    view()->addSubview(cover);
}

void ShopDetailController::dismissTap() {
    if (pf::View* cover = view()->viewWithTag(M::kBubbleTag)) {
        // The cover leaves the screen at once but is deleted later from the event loop, because
        // this call comes from a recogniser attached to the cover itself.
        cover->removeFromSuperview();
        cover->deleteLater();
    }
    // The label sits inside the cover and goes away with it, so the pointer must not outlive this
    // call.
    _titleLabel = nullptr;
}

// Into the cart -------------------------------------------------------------------------------------

void ShopDetailController::goodsPurchase(const commerce::Goods& product) {
    // The row stored where the finger touched; the picture flies from there and one piece goes
    // into the server cart a second later, whatever becomes of the page meanwhile.
    addToCart(product.id, product.iconId);
}

#include "moc_ShopDetailController.cpp"
