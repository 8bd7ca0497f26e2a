/*
 * Fills the drawer's table and passes a tapped row on to the screen the drawer belongs to. Row 0
 * is the fixed kAllCategories entry and row n shows _categoryArray[n - 1], a shift that every
 * conversion between row and category has to keep. A tap goes to _mainController when one is set
 * and otherwise to _categoryController. _selectedKey remembers the choice between appearances, and
 * viewWillAppear turns it back into a selected row.
 */
#include "takeaway/shop/GoodsRecommendSideController.h"

#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "takeaway/TakeawayMetrics.h"
#include "takeaway/shop/GoodsRecommendController.h"
#include "takeaway/shop/GoodsRecommendSideCell.h"
#include "takeaway/shop/ShopCategoryController.h"

namespace {
constexpr char kDrawerBackground[] = "4f4140";
constexpr char kPicAll[] = "com_ic_classification_normal.png";
constexpr char kPicAllPressed[] = "com_ic_classification_pressed.png";
constexpr char kPicCategory[] = "com_ic_classification_point_normal.png";
constexpr char kPicCategoryPressed[] = "com_ic_classification_point_pressed.png";
}  // namespace

GoodsRecommendSideController::GoodsRecommendSideController(QObject* parent) : ZuzOraCommenController(parent) {
    setStrPageName(QStringLiteral("GoodsRecommendSideController"));
}

// The table calls back through plain pointers to this object, so both are cleared before it goes.
// _dataTable is null if the view was never loaded or the table is already destroyed.
GoodsRecommendSideController::~GoodsRecommendSideController() {
    if (_dataTable) {
        _dataTable->setDataSource(nullptr);
        _dataTable->setDelegate(nullptr);
    }
}

void GoodsRecommendSideController::loadView() {
    ZuzOraCommenController::loadView();
    // The drawer shows none of the base's bar, loading view or cart button: a root of its own.
    auto* root = new pf::View(pf::Screen::mainScreen().applicationFrame());
    root->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kDrawerBackground)));
    setView(root);
    // The root fills the application frame but the table takes only the left 117 points; the rest
    // shows the plain background.
    _dataTable = new pf::TableView(QRectF(0, 0, kDrawerWidth, root->frame().height()));
    _dataTable->setBackgroundColor(Qt::transparent);
    _dataTable->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _dataTable->setDataSource(this);
    _dataTable->setDelegate(this);
    root->addSubview(_dataTable);
}

void GoodsRecommendSideController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    // With no key remembered, the table's present selection is left alone.
    if (_selectedKey.isEmpty()) return;
    // A key that is not in the list falls back to row 0. A key at index 2 selects row 3, and if a
    // key occurs twice the last one wins.
    int row = 0;
    if (_selectedKey != QString::fromUtf8(TakeawayMetrics::kAllCategories))
        for (qsizetype i = 0; i < _categoryArray.size(); ++i)
            if (_categoryArray[i].key == _selectedKey) row = int(i) + 1;
    selectRow(row);
}

// Selects row 0 without touching _selectedKey, so the next viewWillAppear still goes by the
// remembered key. An empty list selects nothing, though row 0 is still shown.
void GoodsRecommendSideController::setCategoryArray(const Categories& categories) {
    _categoryArray = categories;
    // The table is made in loadView, so asking for the view here makes sure it exists before it is
    // used.
    if (!_dataTable) view();
    // Reloading comes before selecting, so that the selection falls on the rows of the new list.
    _dataTable->reloadData();
    if (!_categoryArray.isEmpty()) selectRow(0);
}

void GoodsRecommendSideController::selectRow(int row) {
    if (!_dataTable) view();
    _dataTable->selectRow(pf::IndexPath::forRow(row, 0), false);
}

int GoodsRecommendSideController::selectedRow() const {
    if (!_dataTable) return -1;
    const auto selected = _dataTable->indexPathForSelectedRow();
    return selected ? selected->row : -1;
}

// One more than the categories for the fixed first row, so an empty list still gives one row.
int GoodsRecommendSideController::numberOfRows(pf::TableView*, int) { return int(_categoryArray.size()) + 1; }

double GoodsRecommendSideController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return GoodsRecommendSideCell::kRowHeight;
}

// A reused cell may have shown another row, so the name and both pictures are set on each call,
// whichever branch is taken.
pf::TableViewCell* GoodsRecommendSideController::cellForRow(pf::TableView* table, const pf::IndexPath& at) {
    const QString reuse = QStringLiteral("sideCell");
    auto* cell = qobject_cast<GoodsRecommendSideCell*>(table->dequeueReusableCell(reuse));
    if (!cell) cell = new GoodsRecommendSideCell(reuse);
    if (at.row == 0) {
        cell->setRow(QString::fromUtf8(TakeawayMetrics::kAllCategories),
                     UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicAll)),
                     UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicAllPressed)));
    } else {
        cell->setRow(_categoryArray[at.row - 1].name,
                     UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicCategory)),
                     UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicCategoryPressed)));
    }
    return cell;
}

void GoodsRecommendSideController::didSelectRow(pf::TableView*, const pf::IndexPath& at) {
    const QString all = QString::fromUtf8(TakeawayMetrics::kAllCategories);
    // Stays null for row 0, which has no category behind it; a row past the end also gives null
    // and is dropped by the next check.
    const commerce::ShopCategory* category =
        at.row >= 1 && at.row <= int(_categoryArray.size()) ? &_categoryArray[at.row - 1] : nullptr;
    if (at.row >= 1 && !category) return;
    // Key and name are copies, so they stay valid even if a call below replaces _categoryArray.
    const QString key = category ? category->key : all;
    const QString name = category ? category->name : all;
    if (_mainController) {
        if (!category) {
            _mainController->didSelectCategory(all, all);
            return;
        }
        // The home stays "热门推荐"; the category opens on a list of its own.
        selectRow(0);
        // The remembered key goes back to the first row as well; otherwise the next viewWillAppear
        // would select the category again.
        _selectedKey = all;
        _mainController->didSelectCategory(key, name);
        return;
    }
    if (_categoryController) {
        // Only a real category is remembered. Choosing row 0 still sends kAllCategories to the
        // list, but _selectedKey keeps the earlier category, which is selected again at the next
        // appearance.
        if (category) _selectedKey = key;
        _categoryController->setKey(key);
        _categoryController->setNavTitle(name);
    }
}

#include "moc_GoodsRecommendSideController.cpp"
