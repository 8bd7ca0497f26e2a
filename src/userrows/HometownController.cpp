/*
 * Shows districts in collapsible groups and hands the chosen one to a callback before going back.
 * Two lists run in parallel: _arrDistrict holds the groups and _arrShowing one open flag for each,
 * so a section number indexes both. The table asks for headers and rows through the data source
 * methods. A tap on a header flips its arrow, stores the flag and reloads that section, whose row
 * count then follows the flag.
 */
#include "userrows/HometownController.h"

#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/NavigationController.h"
#include "services/DatabaseManager.h"

#include <QTransform>

namespace {

constexpr double kHeaderInset = 10;
const pf::EdgeInsets kTopbarCaps{12, 17, 12, 17};

// The arrow picture turned as an image of the given orientation: left (90° counter-clockwise)
// while the group is open, right (90° clockwise) while it is closed.
pf::Image arrow(bool open) {
    const pf::Image base = pf::Image::named(QStringLiteral("com_arrows_left"));
    // A picture that could not be found is returned as it is, before its pixels are touched.
    if (base.isNull()) return base;
    // The transform works on bare pixels, so the scale has to be handed on with the turned
    // picture.
    return pf::Image(base.pixels().transformed(QTransform().rotate(open ? -90 : 90)), base.scale());
}

}  // namespace

TableHeader::TableHeader(const QRectF& frame) : pf::View(frame) {
    _ivbg = new pf::ImageView();
    _ivbg->setImage(pf::Image::named(QStringLiteral("com_list_2_topbar")).resizable(kTopbarCaps));
    addSubview(_ivbg);
    _labText = new pf::Label();
    _labText->setFont(pf::Font::systemFont(12));
    _labText->setBackgroundColor(Qt::transparent);
    addSubview(_labText);
    _ivAccessory = new pf::ImageView();
    _ivAccessory->setImage(arrow(true));
    addSubview(_ivAccessory);
    // The transparent button is added last, above label and arrow, and takes the taps for the
    // header.
    _button = new pf::Button();
    _button->setBackgroundColor(Qt::transparent);
    _button->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { clicked(); });
    addSubview(_button);
}

void TableHeader::setShowing(bool showing) {
    _showing = showing;
    _ivAccessory->setImage(arrow(showing));
}

// Without a block a tap changes nothing, not even the arrow. Otherwise the state flips first, so
// the block receives the new value, and the block runs last because it can reload the section this
// header belongs to.
void TableHeader::clicked() {
    if (!_tappedBlock) return;
    setShowing(!_showing);
    _tappedBlock(_showing);
}

void TableHeader::layoutSubviews() {
    const QRectF b = bounds();
    _ivbg->setFrame(b);
    const QRectF inner = b.adjusted(kHeaderInset, 0, -kHeaderInset, 0);
    _labText->setFrame(inner);
    _button->setFrame(inner);
    // In a header 312 wide and 25 high the arrow spans x 292 to 302, ending where the inset label
    // ends, with 9 points above and below it.
    _ivAccessory->setFrame(QRectF(b.width() - 20, 9, 10, 7));
}

HometownController::HometownController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("选择地区"));
}

HometownController::~HometownController() {
    // The table holds plain pointers to this controller as data source and delegate, so they are
    // cleared here. The guarded pointer is null if the view was never loaded or the table is
    // already gone.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

// Works in two passes, so the database may list a district before its parent: the first pass
// splits off level 1, the second looks up each remaining district's parent among those. Both the
// groups and the districts inside them keep the database's order.
QList<std::shared_ptr<GXDistrict>> HometownController::districtData(const DatabaseManager& database) {
    QList<std::shared_ptr<GXDistrict>> top;
    QList<std::shared_ptr<GXDistrict>> others;
    for (const auto& district : database.districts()) (district->level == 1 ? top : others).append(district);
    for (const auto& district : others) {
        // Qt compares a null string equal to an empty one, so without this check a district
        // without a parent could land under a group whose code is empty.
        if (district->parentcode.isNull()) continue;
        for (const auto& parent : top) {
            if (parent->code == district->parentcode) {
                parent->arrSubs.append(district);
                break;
            }
        }
    }
    return top;
}

void HometownController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _table =
        new pf::TableView(QRectF(content.left(), content.top() + 4, content.width(), content.height() - 4));
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void HometownController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("选择地区"));
    if (navbar()) navbar()->setTitle(QStringLiteral("选择地区"));
    _arrDistrict = districtData(DatabaseManager::sharedDataManagerInstance());
    // Both lists must be filled, with equal length, before the reload, because the data source
    // methods index them by section.
    _arrShowing = QList<bool>(_arrDistrict.size(), true);
    _table->reloadData();
}

// The index path must name an existing section and row; neither is checked here. A group without
// sub-districts stands for itself: its single row 0 yields the group's own district. The reference
// stays valid only while _arrDistrict keeps that entry.
const GXDistrict& HometownController::districtAt(const pf::IndexPath& indexPath) const {
    const GXDistrict& top = *_arrDistrict.at(indexPath.section);
    return top.arrSubs.isEmpty() ? top : *top.arrSubs.at(indexPath.row);
}

int HometownController::numberOfSections(pf::TableView*) { return int(_arrDistrict.size()); }

int HometownController::numberOfRows(pf::TableView*, int section) {
    if (section < 0 || section >= _arrShowing.size() || !_arrShowing.at(section)) return 0;
    const qsizetype subs = _arrDistrict.at(section)->arrSubs.size();
    // A group with no sub-districts still gets one row, so that it can be chosen itself; one with
    // 12 gets 12, and a closed one was answered with 0 above.
    return subs == 0 ? 1 : int(subs);
}

pf::TableViewCell* HometownController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    pf::TableViewCell* cell = tableView->dequeueReusableCell(QStringLiteral("celldistrict"));
    if (!cell) {
        cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("celldistrict"));
        cell->setBackgroundColor(Qt::transparent);
        auto* background = new pf::View();
        auto* normal = new pf::ImageView(QRectF(4, 0, 312, 50));
        normal->setImage(GXCell::imageForType(GXCell::Middle, false));
        background->addSubview(normal);
        cell->setBackgroundView(background);
        auto* selected = new pf::View();
        auto* pressed = new pf::ImageView(QRectF(4, 0, 312, 50));
        pressed->setImage(GXCell::imageForType(GXCell::Middle, true));
        selected->addSubview(pressed);
        cell->setSelectedBackgroundView(selected);
        cell->textLabel()->setFont(pf::Font::systemFont(16));
        cell->textLabel()->setHighlightedTextColor(Qt::black);
    }
    // Text and frame are set outside the creation branch because a reused cell still carries those
    // of its former row.
    cell->textLabel()->setText(districtAt(indexPath).name);
    cell->textLabel()->setFrame(QRectF(14, 0, 292, 50));
    return cell;
}

pf::View* HometownController::viewForHeader(pf::TableView*, int section) {
    auto* container = new pf::View(QRectF(0, 0, 320, 25));
    container->setBackgroundColor(Qt::transparent);
    auto* header = new TableHeader(QRectF(4, 0, 312, 25));
    // A header is built anew on each call, so its arrow is taken from the stored flag and survives
    // a reload.
    header->setShowing(_arrShowing.value(section));
    header->labText()->setText(_arrDistrict.at(section)->name);
    header->ivbg()->setImage(pf::Image::named(section == 0 ? QStringLiteral("com_list_1_topbar")
                                                           : QStringLiteral("com_list_2_topbar"))
                                 .resizable(kTopbarCaps));
    header->ivbg()->setBackgroundColor(Qt::transparent);
    // The block may be called after the controller is gone, hence the guarded pointer instead of a
    // bare this.
    QPointer<HometownController> self(this);
    header->setTappedBlock([self, section](bool showing) {
        if (!self || section >= self->_arrShowing.size()) return;
        // The flag must be stored before the reload: closing section 2 sets entry 2 to false, and
        // numberOfRows then answers 0 for it.
        self->_arrShowing[section] = showing;
        self->_table->reloadSections({section});
    });
    container->addSubview(header);
    return container;
}

void HometownController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // The block runs before the pop, while the district is surely alive; a receiver that needs it
    // longer should copy it.
    if (_completionBlock) _completionBlock(districtAt(indexPath));
    if (navigationController()) navigationController()->popViewController(true);
}

#include "moc_HometownController.cpp"
