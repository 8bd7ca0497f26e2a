/*
 * Shows the settings in groups and, below them, a section holding just the logout button. Sections
 * 0 to 4 come from _arrSettings; the section after the last group, index 5, is the logout one. A
 * tapped row either pushes a screen, named by its class and resolved through GXScreenRegistry, or
 * starts the feedback chat or the version check here. Logout and version check run asynchronously
 * between showProgress and hideProgress. The version row's badge mirrors a value in the user
 * defaults, so the table is reloaded whenever that value may have changed.
 */
#include "account/GXUserCenterSettingsViewController.h"

#include "account/AccountService.h"
#include "account/CellForUserCenterSettings.h"
#include "account/GXLogoutSequence.h"
#include "account/SettingsMetrics.h"
#include "chat/Chatter.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatStore.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "userrows/UserProfileService.h"

#include <QLoggingCategory>

namespace M = SettingsMetrics;

namespace {
Q_LOGGING_CATEGORY(lcSettings, "campus.account.settings")

pf::Image logoutButtonBackground(const char* name) {
    // The caps keep their size and the middle stretches: on the 310 by 46 logout button, caps of
    // 10 at the sides and 11 at top and bottom leave 290 by 24 to stretch.
    return pf::Image::named(QString::fromLatin1(name))
        .resizable(pf::EdgeInsets(M::kButtonCapV, M::kButtonCapH, M::kButtonCapV, M::kButtonCapH));
}
}  // namespace

GXUserCenterSettingsViewController::GXUserCenterSettingsViewController(QObject* parent)
    : GXController(parent) {
    setStrPageName(QStringLiteral("我的设置"));
}

// Every showProgress without its hideProgress is undone here, so a page closed during a request
// does not leave the activity indicator up.
GXUserCenterSettingsViewController::~GXUserCenterSettingsViewController() {
    while (_progressShown > 0) hideProgress();
    // The table may already be gone with the view, which clears the QPointer. If it outlives the
    // page, it must not call back into a destroyed data source or delegate.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXUserCenterSettingsViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXUserCenterSettingsViewController::hideProgress() {
    // The page takes back no more than it has shown itself, so an extra call cannot hide an
    // indicator that other code put up.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

QString GXUserCenterSettingsViewController::screenForRow(int section, int row) {
    // Indexed like _arrSettings, so both change together: section 1, row 1 is the reminder page in
    // each. A null entry means that no screen is pushed, either because the row does not exist or
    // because didSelectRow handles it, as with rows 0 and 2 of section 4.
    static const char* const screens[5][3] = {
        {"GXUserCenterEditViewController", "GXMyAcountController", nullptr},
        {"GXUserCenterNewsViewController", "GXNoticeSettingController", nullptr},
        {"GXNightModelController", nullptr, nullptr},
        {"GXPrivacyController", "GXBlackListController", nullptr},
        {nullptr, "GXUserCenterAboutViewController", nullptr},
    };
    // The bounds are tested before the array is read. The logout section, index 5, fails the first
    // test and gets an empty name.
    if (section < 0 || section > 4 || row < 0 || row > 2 || !screens[section][row]) return {};
    return QString::fromLatin1(screens[section][row]);
}

void GXUserCenterSettingsViewController::loadView() {
    // The base call comes first, because the table is sized from contentRect() and added to
    // view().
    GXController::loadView();
    _table = new pf::TableView(contentRect(), pf::TableView::Style::Plain);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXUserCenterSettingsViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("我的设置"));
    if (navbar()) navbar()->setTitle(QStringLiteral("我的设置"));
    // The positions carry meaning: cellForRow, didSelectRow and screenForRow address rows by
    // number, so inserting or moving a title means adjusting all three. Until this is filled, the
    // logout section is the only one, at index 0.
    _arrSettings = {
        {QStringLiteral("个人资料（编辑昵称、签名）"), QStringLiteral("账号设置（编辑邮箱、密码）")},
        {QStringLiteral("消息设置"), QStringLiteral("提醒设置")},
        {QStringLiteral("夜间模式设置")},
        {QStringLiteral("隐私设置"), QStringLiteral("黑名单管理")},
        {QStringLiteral("意见反馈"), QStringLiteral("关于产品"), QStringLiteral("检测新版本")}};
    if (_table) _table->reloadData();
}

void GXUserCenterSettingsViewController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // A newer version may have been stored or cleared while another screen was on top; the reload
    // brings the badge up to date.
    if (_table) _table->reloadData();
}

int GXUserCenterSettingsViewController::numberOfRows(pf::TableView*, int section) {
    // An index past the groups is the logout section, which has one row.
    return section < _arrSettings.size() ? int(_arrSettings[section].size()) : 1;
}

pf::TableViewCell* GXUserCenterSettingsViewController::cellForRow(pf::TableView* tableView,
                                                                  const pf::IndexPath& indexPath) {
    // The logout cell is built anew at each call instead of being dequeued, so _logoutButton
    // refers to the button of the latest one.
    if (indexPath.section >= _arrSettings.size()) {
        pf::TableViewCell* cell = GXCell::blankCell();
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        _logoutButton = new pf::Button(
            QRectF(M::kLogoutButton[0], M::kLogoutButton[1], M::kLogoutButton[2], M::kLogoutButton[3]),
            cell->contentView());
        _logoutButton->setTitle(QStringLiteral("注销登录"));
        _logoutButton->titleLabel()->setFont(pf::Font::boldSystemFont(M::kLogoutFont));
        _logoutButton->setTitleColor(Qt::white);
        _logoutButton->setBackgroundImage(logoutButtonBackground("com_bt_b2_normal"));
        _logoutButton->setBackgroundImage(logoutButtonBackground("com_bt_b2_pressed"),
                                          pf::Control::Highlighted);
        _logoutButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { logout(); });
        return cell;
    }
    // The cast gives null both for an empty reuse queue and for a cell of another class; either
    // way a new cell is made.
    auto* cell = qobject_cast<CellForUserCenterSettings*>(
        tableView->dequeueReusableCell(QString::fromLatin1(CellForUserCenterSettings::kReuseIdentifier)));
    if (!cell) cell = new CellForUserCenterSettings();
    cell->labTitle()->setText(_arrSettings[indexPath.section][indexPath.row]);
    const bool versionRow = indexPath.section == 4 && indexPath.row == 2;
    const bool hasVersion =
        !pf::UserDefaults::standardUserDefaults().dataForKey(QString::fromLatin1(kLastVersionKey)).isEmpty();
    // Set for every row, not just the version row, because a reused cell would otherwise keep the
    // badge of the row it showed before.
    cell->ivNew()->setHidden(!(versionRow && hasVersion));
    const int count = int(_arrSettings[indexPath.section].size());
    // The background depends on the size of the group and the place in it, so a reused cell needs
    // it again: the second row of section 0 asks for count 2, row 1.
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    cell->setNeedsLayout();
    return cell;
}

double GXUserCenterSettingsViewController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    // The logout row is 46 high, exactly the height of its button; the other rows are 51.
    return indexPath.section >= _arrSettings.size() ? M::kLogoutRowHeight : M::kSettingsRowHeight;
}

double GXUserCenterSettingsViewController::heightForHeader(pf::TableView*, int section) {
    // 8 points above the first group, 4 above each later one, the logout section included.
    return section == 0 ? M::kFirstHeaderHeight : M::kHeaderHeight;
}

pf::View* GXUserCenterSettingsViewController::viewForHeader(pf::TableView* tableView, int section) {
    // The height comes from heightForHeader, so the view and the space the table reserves for it
    // agree.
    auto* head = new pf::View(QRectF(0, 0, tableView->bounds().width(), heightForHeader(tableView, section)));
    head->setBackgroundColor(Qt::transparent);
    return head;
}

void GXUserCenterSettingsViewController::didSelectRow(pf::TableView* tableView,
                                                      const pf::IndexPath& indexPath) {
    // Deselected before anything else, so the row is not still highlighted when the user comes
    // back from the pushed screen.
    tableView->deselectRow(indexPath, true);
    // These two rows are taken out first, since screenForRow has no screen for them and the tap
    // would end at the empty-name check.
    if (indexPath.section == 4 && indexPath.row == 0) return openFeedback();
    if (indexPath.section == 4 && indexPath.row == 2) return checkNewVersion();
    const QString screen = screenForRow(indexPath.section, indexPath.row);
    // A tap on the logout row beside its button also ends here, with an empty name.
    if (screen.isEmpty() || !navigationController()) return;
    GXScreenRegistry::pushScreen(navigationController(), screen, {});
}

void GXUserCenterSettingsViewController::logout() {
    const QByteArray token =
        pf::UserDefaults::standardUserDefaults().dataForKey(QString::fromLatin1(kPushTokenKey));
    showProgress();
    AccountService::logout(this, token, [this](const ServiceFailure& failure) {
        hideProgress();
        // Without an answer from the service the user stays logged in and nothing local is
        // touched.
        if (failure.isTransport()) {
            GXTipView::tipNetworkFail();
            return;
        }
        // Runs for a refusal as well as for a success. GXLogoutSequence below runs for a success
        // alone.
        if (GXAppContext* app = GXAppContext::shared()) app->clearFeedTeaser();
        if (failure) {
            qCInfo(lcSettings) << "logout refused:" << failure.description();
            GXTipView::showWithTitle(UserProfileService::refusalText(failure));
            return;
        }
        GXLogoutSequence::run(navigationController());
    });
}

void GXUserCenterSettingsViewController::checkNewVersion() {
    showProgress();
    AccountService::checkVersion(
        this, pf::DeviceInfo::shared().bundleVersion(), [this](QVariant data, const ServiceFailure& failure) {
            hideProgress();
            // With no answer the stored version and the badge stay as they were, and no tip is
            // shown.
            if (failure.isTransport()) return;
            GXAppContext* app = GXAppContext::shared();
            // The order matters: offerVersion is reached only with an accepted answer and an
            // existing app context. True means a version was offered, and then no tip follows.
            const bool offered = !failure && app && app->offerVersion(data);
            if (!offered) {
                // Here offerVersion was not called, so the stored version and the skipped flag are
                // reset by hand. Had it run and offered nothing, the defaults would stay as it
                // left them.
                if (!app || failure) {
                    auto& defaults = pf::UserDefaults::standardUserDefaults();
                    defaults.removeObjectForKey(QString::fromLatin1(kLastVersionKey));
                    defaults.setBool(false, QStringLiteral("upgradeskipped"));
                    defaults.synchronize();
                }
                GXTipView::showWithTitle(QStringLiteral("已是最新版本, 无需升级!"));
            }
            // The badge reads the stored version, which may just have changed.
            if (_table) _table->reloadData();
        });
}

std::shared_ptr<Chatter> GXUserCenterSettingsViewController::getFeedbackUser() {
    GXChatStore* store = GXChatServices::shared().store;
    if (!store) return nullptr;
    const QString me = GXSessionState::userCode();
    const QString partner = QString::fromLatin1(kFeedbackUser);
    const auto existing = store->lookUpConversation(partner, me);
    // The lookup has three outcomes: a conversation, which is returned unchanged; a completed
    // search without a match, for which the store makes the new object; and no result at all,
    // where the object is made outside the store.
    if (existing && *existing) return *existing;
    // Where the store could not look, the conversation opens without being held for a save: a
    // message written into it finds the row the feedback conversation may have.
    auto chatter = existing ? store->newChatter() : std::make_shared<Chatter>();
    // The same two ids as in the lookup above, so that a later call can find this conversation
    // instead of making another.
    chatter->f_id = partner;
    chatter->f_receiverId = me;
    chatter->f_name = QStringLiteral("意见反馈");
    chatter->f_msgTime = pf::Clock::shared().wallTime();
    store->saveChatter(*chatter);
    return chatter;
}

void GXUserCenterSettingsViewController::openFeedback() {
    pf::NavigationController* nav = navigationController();
    std::shared_ptr<Chatter> user = getFeedbackUser();
    if (!nav || !user) return;
    // Saved before the push, because the next screen receives only the partner's code, not the
    // Chatter object.
    if (GXChatStore* store = GXChatServices::shared().store) store->save();
    // The conversation screen is the chat feature's: it finds the partner just stored.
    GXScreenRegistry::pushScreen(nav, QStringLiteral("ChatingViewController"),
                                 {{QStringLiteral("userCode"), QString::fromLatin1(kFeedbackUser)},
                                  {QStringLiteral("newPartner"), true}});
}

#include "moc_GXUserCenterSettingsViewController.cpp"
