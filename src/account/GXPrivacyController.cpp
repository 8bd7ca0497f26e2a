/*
 * Shows a settings table with a single switch and keeps its state in the user defaults. loadView
 * creates the table and makes this object its data source and delegate, so the table calls back
 * here for its header, its row and the row's height. cellForRow reads the stored value into the
 * switch, and accountCellSwitchChanged writes it back when the user flips it. Both use the same
 * key, so the defaults hold the only lasting copy of the choice.
 */
#include "account/GXPrivacyController.h"

#include "account/SettingsMetrics.h"
#include "kit/GXNavigationBar.h"
#include "kit/UIColorHex.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Switch.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"

namespace M = SettingsMetrics;

namespace {
// Takes the four numbers in the order x, y, width, height.
QRectF privacyRect(const double (&r)[4]) { return QRectF(r[0], r[1], r[2], r[3]); }
}  // namespace

GXPrivacyController::GXPrivacyController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("隐私设置"));
}

// The table holds this object as data source and delegate. If it is still alive here, both links
// are cut so that it can't call into a destroyed controller.
GXPrivacyController::~GXPrivacyController() {
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXPrivacyController::loadView() {
    GXController::loadView();
    _table = new pf::TableView(contentRect(), pf::TableView::Style::Plain);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXPrivacyController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("隐私设置"));
    if (navbar()) navbar()->setTitle(QStringLiteral("隐私设置"));
    showBackToRootButton();
}

void GXPrivacyController::accountCellSwitchChanged(AccountCell* cell) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // The cell needs no lookup by row, because the table has one row and so one setting to write.
    defaults.setBool(cell->swtch()->isOn(), QString::fromLatin1(kRecommendAfterFollowKey));
    defaults.synchronize();
}

pf::TableViewCell* GXPrivacyController::cellForRow(pf::TableView* tableView, const pf::IndexPath&) {
    // The cast gives null both when nothing can be reused and when the reused cell is of another
    // type; either way a new cell is made.
    auto* cell = qobject_cast<AccountCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(AccountCell::kReuseIdentifier)));
    if (!cell) cell = new AccountCell();
    cell->setDelegate(this);
    // A reused cell may still show parts from earlier use, so each part is set or hidden here
    // every time, not just on creation.
    cell->imgview()->setImage(pf::Image());
    cell->ivAccessory()->setHidden(true);
    cell->tfText()->setHidden(true);
    cell->ivVIP()->setHidden(true);
    cell->swtch()->setHidden(false);
    cell->labText()->setText(QStringLiteral("关注好友推荐"));
    cell->swtch()->setOn(
        pf::UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kRecommendAfterFollowKey)));
    cell->setBgtype(3);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    return cell;
}

double GXPrivacyController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return M::kPrivacyRowHeight;
}

double GXPrivacyController::heightForHeader(pf::TableView*, int) { return M::kPrivacyHeaderHeight; }

pf::View* GXPrivacyController::viewForHeader(pf::TableView*, int) {
    auto* head = new pf::View(QRectF(0, 0, 320, M::kPrivacyHeaderHeight));
    head->setBackgroundColor(Qt::transparent);
    auto* bar = new pf::ImageView(privacyRect(M::kPrivacyHeaderImage), head);
    // The caps keep the edges of the image unscaled, so only its middle stretches to the width of
    // the bar.
    bar->setImage(pf::Image::named(QStringLiteral("com_list_1_topbar"))
                      .resizable(pf::EdgeInsets(M::kPrivacyHeaderCapV, M::kPrivacyHeaderCapH,
                                                M::kPrivacyHeaderCapV, M::kPrivacyHeaderCapH)));
    auto* text = new pf::Label(privacyRect(M::kPrivacyHeaderText), head);
    text->setText(QStringLiteral("好友推荐动态"));
    text->setFont(pf::Font::systemFont(M::kHeadTextFont));
    text->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kPrivacyHeaderColor)));
    text->setBackgroundColor(Qt::transparent);
    return head;
}

// The selection is dropped at once because the row has no action of its own; only the switch
// changes anything.
void GXPrivacyController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
}

#include "moc_GXPrivacyController.cpp"
