/*
 * Shows a circle's members in one of three modes chosen by _listType: 0 a plain list, 1 the list a
 * manager works on, 2 the blacklist. Pages come from CirclesService through the paged list, which
 * holds the rows; each member is a section of its own, so the operation bar can be that section's
 * footer. A mute or blacklist tap in mode 1 opens an alert, whose answer is matched to a member by
 * user code, sent, and on success followed by a redraw. Circle id and list type must be set before
 * the view loads, as viewDidLoad starts the first request.
 */
#include "circles/GXCircleMemberListViewController.h"

#include "circles/CellForCircleBlackMemberList.h"
#include "circles/CellForCircleManageMemberList.h"
#include "circles/CircleBlacklistTeller.h"
#include "circles/CirclesService.h"
#include "circles/GXCircleMemberChat.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "router/GXScreenRegistry.h"
#include "services/ApplicationContext.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"

namespace {

// These tags go on the alerts. Here just kMemberIgnoreTag is compared, in askBlack, to pick the
// button layout; answers are routed by _pending and not by tag.
constexpr int kMemberShutupTag = 201;
constexpr int kMemberBlackTag = 200;
constexpr int kMemberIgnoreTag = 101010;
// The two buttons fill the bar exactly: 6 + 153 = 159, where the right one starts, and 159 + 153 =
// 312, the bar's width. A change to one number needs the others adjusted.
constexpr double kMemberBarW = 312, kMemberBarH = 45, kMemberBarButtonW = 153, kMemberBarLeft = 6,
                 kMemberBarRight = 159, kMemberBarLineW = 2;
// A bar button carries its section as tag plus this base, so section 3 is stored as 103 and the
// tap handler subtracts 100 to get 3 back.
constexpr int kMemberBarTagBase = 100;
constexpr qint64 kMemberRedrawMs = 300;
const QString kMemberBlackQuestion =
    QStringLiteral("确定将该用户拉入圈子黑名单？拉黑后，Ta将被踢出圈子并无法发言。");

}  // namespace

GXCircleMemberListViewController::GXCircleMemberListViewController(QObject* parent) : GXController(parent) {}

// Requests still unanswered have each left one show open on the activity indicator, so the loop
// pays back exactly the number this controller made.
GXCircleMemberListViewController::~GXCircleMemberListViewController() {
    while (_progressShown > 0) hideProgress();
    // The list and the alert were given this object as layout and delegate; clearing both keeps
    // them from calling into a destroyed controller.
    if (_list) _list->setTableLayout(nullptr);
    if (_alert) _alert->setDelegate(nullptr);
}

void GXCircleMemberListViewController::loadView() {
    GXController::loadView();
    _list = new List(contentRect(), GXPageCursor::Shape::Path);
    _list->tableView()->setPullDownEnabled(false);
    _list->setTableLayout(this);
    // A first page of a mode without an address, or a next page whose address does not read,
    // is not asked for.
    _list->setCanLoad([this](const GXPageCursor& at) {
        // A newer cursor stands for the first page, whose address depends on the mode; other
        // cursors carry a path relative to the main host.
        if (at.isNewer()) return !GXCircleMemberRoster::firstPageURL(_listType, _isOnline).isEmpty();
        return QUrl(GXServiceURLs::mainHost() + at.path).isValid();
    });
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        const QString url = at.isNewer() ? GXCircleMemberRoster::firstPageURL(_listType, _isOnline)
                                         : GXServiceURLs::mainHost() + at.path;
        // The circle id goes along with the first page; a next page is asked for with an empty id
        // and the path the previous answer named.
        CirclesService::memberPage(this, url, at.isNewer() ? _circleId : QString(),
                                   [this, done](GXCircleMemberPage page, const ServiceFailure& failure) {
                                       // Stored before done is called, so that the merge callback
                                       // below finds this answer's count when it writes the title.
                                       _pageCount = page.numMember;
                                       done(page.members, failure, page.nextPage);
                                   });
    });
    // This list's own words for a lost page.
    _list->setTransportFailureText(QStringLiteral("服务器连接失败"));
    // A refused page says the answer's words: the student may have left the circle, or been put on
    // its blacklist, since the page that opened the list was read.
    _list->setOnLoaded([](const GXPageCursor&, const ServiceFailure& failure) {
        if (failure && !failure.isTransport() && !failure.message().isEmpty())
            GXTipView::showWithTitle(failure.message());
    });
    // The title is rewritten together with the rows, so the count in the bar comes from the same
    // answer as the page just merged.
    _list->setMerge([this](QList<Member>& rows, QList<Member> page, const GXPageCursor& at) {
        GXCircleMemberRoster::placePage(rows, page, !at.isNewer());
        if (navbar())
            navbar()->setTitle(GXCircleMemberRoster::titleWithCount(_listType, _isOnline, _pageCount));
    });
    // Only a page that names no next one ends the list, however short.
    _list->setEndsWithoutNextPath(true);
    _list->setMoreOnlyWhenFilled(true);
    view()->addSubview(_list);
}

const QList<GXCircleMemberListViewController::Member>& GXCircleMemberListViewController::members() const {
    // The function returns a reference, so the empty list for the time before loadView must
    // outlive the call; a static one does.
    static const QList<Member> kNone;
    return _list ? _list->rows() : kNone;
}

// Alerts and requests keep a user code instead of a section, because rows can be added or removed
// while they are pending. Callers must expect null when the member has left the list.
GXCircleMemberListViewController::Member GXCircleMemberListViewController::memberWithCode(
    const QString& code) const {
    return GXCircleMemberRoster::findMember(members(), code);
}

void GXCircleMemberListViewController::viewDidLoad() {
    GXController::viewDidLoad();
    const QString circle = QStringLiteral("圈子");
    setStrPageName(_listType == 2 ? QStringLiteral("%1成员黑名单").arg(circle)
                                  : QStringLiteral("在线成员%1人").arg(circle));
    if (navbar()) navbar()->setTitle(GXCircleMemberRoster::title(_listType, _isOnline));
    // An unknown type loads nothing, and numberOfSections gives 0 for it too, so the page stays
    // empty.
    if (_listType < 0 || _listType > 2) return;
    loadFirstPage();
}

void GXCircleMemberListViewController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // Only the manager list reloads on return to the screen. The flag is cleared before loading,
    // so one request for a reload does not repeat on the next appearance.
    if (_listType == 1 && _shouldReloadManagerList) {
        _shouldReloadManagerList = false;
        loadFirstPage();
    }
}

void GXCircleMemberListViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// The count keeps hides paired with this controller's own shows; a hide without a matching show is
// dropped here and does not reach the shared indicator.
void GXCircleMemberListViewController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXCircleMemberListViewController::loadFirstPage() {
    if (_list) _list->loadFirstPage();
}

// A section number is the member's index in the list. Cell handlers pass the result of indexOf,
// which is -1 for a member no longer listed; the range check turns that into null and the callers
// return.
std::shared_ptr<GXCircleMemberModel> GXCircleMemberListViewController::memberAt(int section) const {
    const auto& members = this->members();
    return section >= 0 && section < members.size() ? members.at(section) : nullptr;
}

bool GXCircleMemberListViewController::isSelf(const GXCircleMemberModel& member) const {
    return member.mdlCode == GXSessionState::userCode();
}

// Decides both whether a row has its operate button and whether its bar may open: the member must
// exist, must not be the current user, and must pass the roster's rule for the viewer's role.
bool GXCircleMemberListViewController::mayActOn(int section) const {
    const auto member = memberAt(section);
    return member && !isSelf(*member) && GXCircleMemberRoster::mayAct(_isFuManager, *member);
}

int GXCircleMemberListViewController::numberOfSections(pf::TableView*) {
    return _listType >= 0 && _listType <= 2 ? int(members().size()) : 0;
}

pf::View* GXCircleMemberListViewController::viewForHeader(pf::TableView*, int section) {
    // The first section gets 8 points of space above it; later sections have no header view.
    return section == 0 ? new pf::View(QRectF(0, 0, 320, 8)) : nullptr;
}

pf::TableViewCell* GXCircleMemberListViewController::cellForRow(pf::TableView* tableView,
                                                                const pf::IndexPath& indexPath) {
    const auto member = memberAt(indexPath.section);
    const int count = int(members().size());
    // Cell handlers hold guarded pointers to the controller and the cell, as either may be gone
    // when a tap arrives.
    QPointer<GXCircleMemberListViewController> self(this);
    CellForCircleMemberList* cell = nullptr;
    if (_listType == 0) {
        // The static_cast does no type check, so each reuse identifier has to stay tied to one
        // cell class.
        cell = static_cast<CellForCircleMemberList*>(
            tableView->dequeueReusableCell(QStringLiteral("memberListCell")));
        if (!cell) cell = new CellForCircleMemberList();
        cell->loadMemberData(member);
        cell->btnOnline()->setHidden(true);
    } else if (_listType == 1) {
        auto* manage = static_cast<CellForCircleManageMemberList*>(
            tableView->dequeueReusableCell(QStringLiteral("manageMemberListCell")));
        if (!manage) {
            manage = new CellForCircleManageMemberList();
            // The tap is attached once, when the cell is made, yet the cell is reused for other
            // members. The handler therefore asks the cell for its present member at tap time; a
            // captured section would be stale after reuse.
            QPointer<CellForCircleManageMemberList> row(manage);
            auto* tap = new pf::TapGestureRecognizer([self, row](pf::GestureRecognizer*) {
                if (self && row && row->member())
                    self->openUserPage(int(self->members().indexOf(row->member())));
            });
            manage->imgvIcon()->setUserInteractionEnabled(true);
            manage->imgvIcon()->addGestureRecognizer(tap);
        }
        QPointer<CellForCircleManageMemberList> row(manage);
        manage->loadMemberData(member, [self, row](pf::Control*) {
            if (self && row && row->member())
                self->didIgnoreButtonTouched(int(self->members().indexOf(row->member())));
        });
        // The arrow is hidden on rows without permitted operations, by the same test
        // heightForFooter uses, so a visible arrow means that the bar can open.
        const bool act = mayActOn(indexPath.section);
        manage->btnOperate()->setHidden(!act);
        manage->btnOperate()->setImage(pf::Image::named(indexPath.section == _selectedIndex
                                                            ? QStringLiteral("circle_ic_down_close")
                                                            : QStringLiteral("circle_ic_down_open")));
        manage->btnOnline()->setHidden(!_isOnline);
        cell = manage;
    } else if (_listType == 2) {
        auto* black = static_cast<CellForCircleBlackMemberList*>(
            tableView->dequeueReusableCell(QStringLiteral("blackMemberListCell")));
        if (!black) black = new CellForCircleBlackMemberList();
        QPointer<CellForCircleBlackMemberList> row(black);
        black->loadMemberData(member, [self, row](pf::Control*) {
            if (self && row && row->member())
                self->didUnignoreButtonTouched(int(self->members().indexOf(row->member())));
        });
        black->btnOnline()->setHidden(!_isOnline);
        cell = black;
    } else {
        return GXCell::blankCell();
    }
    // The backgrounds depend on the member count and the section's place in it, so adding or
    // removing a member can change how other rows have to be drawn.
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.section, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.section, true));
    if (_listType != 2) {
        cell->btnChat()->setHidden(member && isSelf(*member));
        // Actions add up on a reused cell: without this, a cell bound three times would open the
        // chat three times on one tap.
        cell->btnChat()->removeAllActions();
        QPointer<CellForCircleMemberList> row(cell);
        cell->btnChat()->addAction(pf::Control::TouchUpInside, [self, row](pf::Control*) {
            if (self && row && row->member())
                self->didChatButtonTouched(int(self->members().indexOf(row->member())));
        });
    }
    return cell;
}

double GXCircleMemberListViewController::heightForFooter(pf::TableView*, int section) {
    // The bar takes 45 points under the open section and 0 elsewhere. Permission is tested again
    // here because _selectedIndex may point at a row the viewer may not act on.
    return _listType == 1 && section == _selectedIndex && mayActOn(section) ? kMemberBarH : 0;
}

pf::View* GXCircleMemberListViewController::viewForFooter(pf::TableView*, int section) {
    // A positive height implies that mayActOn passed, which is why member is used below without a
    // null check.
    if (heightForFooter(nullptr, section) <= 0) return nullptr;
    const auto member = memberAt(section);
    auto* bar = new pf::View(QRectF(0, 0, kMemberBarW, kMemberBarH));
    QPointer<GXCircleMemberListViewController> self(this);
    // Each entry holds both faces of a button. For a muted member, marked is true and the left
    // button shows the unblock picture with 取消禁言 in place of 禁言.
    const struct {
        double x;
        bool marked;
        const char* picture;
        const char* markedPicture;
        const char* title;
        const char* markedTitle;
        bool mute;
    } buttons[] = {
        {kMemberBarLeft, member->mdlIsShutup, "com_ic_silenced.png", "com_ic_unblock.png", "禁言", "取消禁言",
         true},
        {kMemberBarRight, member->mdlIsBlack, "com_ic_block.png", "com_ic_unblock.png", "拉黑", "解除拉黑",
         false},
    };
    for (const auto& b : buttons) {
        auto* button = new pf::Button(QRectF(b.x, 0, kMemberBarButtonW, kMemberBarH));
        button->setBackgroundImage(pf::Image::named(QStringLiteral("com_list_function_normal.png")));
        button->setBackgroundImage(pf::Image::named(QStringLiteral("com_list_function_pressed.png")),
                                   pf::Control::Highlighted);
        button->titleLabel()->setFont(pf::Font::systemFont(13));
        button->setImage(pf::Image::named(QString::fromLatin1(b.marked ? b.markedPicture : b.picture)));
        // The titles are Chinese literals and need decoding as UTF-8, while the picture names
        // above are plain ASCII and pass as Latin-1.
        button->setTitle(QString::fromUtf8(b.marked ? b.markedTitle : b.title));
        button->setTag(section + kMemberBarTagBase);
        const bool mute = b.mute;
        button->addAction(pf::Control::TouchUpInside, [self, mute](pf::Control* sender) {
            if (!self) return;
            const int tagged = sender->tag() - kMemberBarTagBase;
            mute ? self->shutupButtonClick(tagged) : self->blackButtonClick(tagged);
        });
        bar->addSubview(button);
    }
    // Added after the buttons and placed at 159, so the separator covers the first 2 points of the
    // right button.
    auto* line = new pf::ImageView(QRectF(kMemberBarRight, 0, kMemberBarLineW, kMemberBarH));
    line->setImage(pf::Image::named(QStringLiteral("com_list_function_line.png")));
    bar->addSubview(line);
    return bar;
}

void GXCircleMemberListViewController::didSelectRow(pf::TableView* tableView,
                                                    const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, false);
    const auto member = memberAt(indexPath.section);
    if (!member) return;
    if (_listType == 1) {
        if (isSelf(*member)) return;
        // One bar is open at a time: with section 4 open, a tap on 2 moves the bar to 2, and a
        // second tap on 2 closes it.
        _selectedIndex = _selectedIndex == indexPath.section ? kNoSection : indexPath.section;
        // The arrow picture and the footer height both follow _selectedIndex, and two sections may
        // have changed, so the rows are redrawn together.
        _list->reloadRows();
        return;
    }
    openUserPage(indexPath.section);
}

void GXCircleMemberListViewController::openUserPage(int section) {
    const auto member = memberAt(section);
    if (!member) return;
    // The user's own row leads to the user center, told to show a back button; other rows open the
    // details page, which is given the member's code.
    if (isSelf(*member))
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{QStringLiteral("shouldShowBack"), true}});
    else
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{QStringLiteral("userCode"), member->mdlCode}});
}

void GXCircleMemberListViewController::shutupButtonClick(int section) {
    const auto member = memberAt(section);
    if (!member) return;
    // The operation and the member's code are noted before the alert appears; clickedButtonAtIndex
    // has no other link from the alert to the row.
    _pending = Pending::Shutup;
    _pendingCode = member->mdlCode;
    const bool muted = member->mdlIsShutup;
    _alert = new pf::AlertView(muted ? QStringLiteral("确定将该用户取消禁言？")
                                     : QStringLiteral("确定将该用户禁言？禁言后，Ta将无法再聊天室中发言。"),
                               QString(), this, QStringLiteral("取消"),
                               {muted ? QStringLiteral("取消禁言") : QStringLiteral("禁言")});
    _alert->setTag(kMemberShutupTag);
    _alert->show();
}

void GXCircleMemberListViewController::askBlack(int section, int tag, const QString& confirm) {
    const auto member = memberAt(section);
    if (!member) return;
    _pendingCode = member->mdlCode;
    const bool black = member->mdlIsBlack;
    // This alert has no cancel title and lists 拉黑 first, so confirming is index 0. In the other
    // alerts the cancel button takes index 0 and confirming is index 1. Reordering the titles
    // means changing clickedButtonAtIndex as well.
    if (tag == kMemberIgnoreTag) {
        _pending = Pending::Ignore;
        _alert = new pf::AlertView(kMemberBlackQuestion, QString(), this, QString(),
                                   {QStringLiteral("拉黑"), QStringLiteral("取消")});
    } else {
        _pending = Pending::Black;
        _alert =
            new pf::AlertView(black ? QStringLiteral("确定要解除拉黑这个用户吗？") : kMemberBlackQuestion,
                              QString(), this, QStringLiteral("取消"), {confirm});
    }
    _alert->setTag(tag);
    _alert->show();
}

void GXCircleMemberListViewController::blackButtonClick(int section) {
    const auto member = memberAt(section);
    if (!member) return;
    askBlack(section, kMemberBlackTag,
             member->mdlIsBlack ? QStringLiteral("解除拉黑") : QStringLiteral("拉黑"));
}

void GXCircleMemberListViewController::didIgnoreButtonTouched(int section) {
    // The confirm title stays empty because askBlack does not read it for this tag: its titles are
    // fixed there.
    askBlack(section, kMemberIgnoreTag, {});
}

void GXCircleMemberListViewController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    // An answer from an alert that has since been replaced is ignored, as the pending fields now
    // belong to the newer one.
    if (alert != _alert) return;
    // Both fields are copied and then cleared before anything is sent, so a repeated callback
    // finds Pending::None and sends nothing.
    const Pending pending = _pending;
    const QString code = _pendingCode;
    _pending = Pending::None;
    _pendingCode.clear();
    const auto member = memberWithCode(code);
    // The member may have left the list while the alert was open; there is then nothing to toggle
    // and no request goes out.
    if (!member) return;
    if (pending == Pending::Ignore) {
        // This path blacklists whatever the member's present mark is, unlike the bar's button,
        // which reverses the mark.
        if (index == 0) sendBlack(code, true, false);
        return;
    }
    if (index != 1) return;
    if (pending == Pending::Black) {
        sendBlack(code, !member->mdlIsBlack, false);
        return;
    }
    if (pending != Pending::Shutup) return;
    // The request reverses the present mark: a muted member gives mute = false, and a successful
    // answer then shows 解除成功.
    const bool mute = !member->mdlIsShutup;
    showProgress();
    CirclesService::shutupMember(
        this, _circleId, code, mute,
        [this, code, mute](CirclesService::Operation result, const ServiceFailure& failure) {
            hideProgress();
            // A failed request leaves the marks and the open bar as they were, so the user can try
            // again from the same row.
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            const QString fail = mute ? QStringLiteral("禁言失败") : QStringLiteral("解除失败");
            const QString done = mute ? QStringLiteral("禁言成功") : QStringLiteral("解除成功");
            GXTipView::showWithTitle(CirclesService::operationText(result, done, fail));
            // The answer's text has been shown either way, but the member is changed only if the
            // answer had a body and reports the operation as done.
            if (!result.hasBody || !result.done) return;
            // The member of the request, wherever its row is now.
            if (const auto m = memberWithCode(code)) m->mdlIsShutup = mute;
            _selectedIndex = kNoSection;
            _list->reloadRows();
        });
}

void GXCircleMemberListViewController::didUnignoreButtonTouched(int section) {
    const auto member = memberAt(section);
    if (!member) return;
    // Lifting a ban from the blacklist page is sent at once, without a confirming alert; the last
    // argument marks where it came from.
    sendBlack(member->copy().mdlCode, false, true);
}

// Shared by the three routes: the ignore button sends black = true, the bar sends the reverse of
// the mark, and the blacklist page sends black = false with fromBlacklist set. The last flag
// decides how the list is updated afterwards.
void GXCircleMemberListViewController::sendBlack(const QString& code, bool black, bool fromBlacklist) {
    showProgress();
    CirclesService::blackMember(
        this, _circleId, code, black,
        [this, code, black, fromBlacklist](CirclesService::Operation result, const ServiceFailure& failure) {
            hideProgress();
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            const QString fail = black ? QStringLiteral("拉黑失败") : QStringLiteral("解除失败");
            const QString done = black ? QStringLiteral("拉黑成功") : QStringLiteral("解除成功");
            GXTipView::showWithTitle(CirclesService::operationText(result, done, fail));
            if (!result.hasBody || !result.done) return;
            // Other listeners are told only after the answer confirmed the change, and before this
            // list drops its row.
            CircleBlacklistTeller::tell(_circleId, code, black);
            // A banned member leaves the member list, and a pardoned one leaves the blacklist.
            // Lifting a ban from the bar keeps the row, since the member still belongs in that
            // list.
            if ((black || fromBlacklist) && _list)
                GXCircleMemberRoster::takeMember(_list->mutableRows(), code);
            if (fromBlacklist) {
                // The screen that opened the blacklist listens to this signal, as its own list may
                // now be out of date.
                emit memberUnblacked();
                // The row is already out of the data, but the redraw waits 300 ms; the list is
                // checked again then, because it may be gone by that time.
                pf::Clock::shared().schedule(
                    kMemberRedrawMs,
                    [this] {
                        if (_list) _list->reloadRows();
                    },
                    this);
                return;
            }
            // Taking out a member shifts the later sections: if section 2 goes, the former section
            // 3 becomes 2 and would inherit the open bar. Closing it avoids that.
            _selectedIndex = kNoSection;
            _list->reloadRows();
        });
}

void GXCircleMemberListViewController::didBlackListButtonTouched() {
    auto* blacklist = new GXCircleMemberListViewController();
    // Id and type are set before the push, because the new screen's viewDidLoad reads the type and
    // starts loading with the id.
    blacklist->setCircleId(_circleId);
    blacklist->setListType(2);
    connect(blacklist, &GXCircleMemberListViewController::memberUnblacked, this,
            &GXCircleMemberListViewController::resetShouldLoadManagerList);
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(blacklist, true);
}

void GXCircleMemberListViewController::didChatButtonTouched(int section) {
    const auto member = memberAt(section);
    if (!member) return;
    pf::NavigationController* nav = navigationController();
    // Checked before the partner is looked up, since chatterForMember may insert and save a new
    // record, which should not happen when no chat can be opened.
    if (!nav) return;
    // One conversation partner per member: the stored one, or exactly one new one. The chat screen
    // takes it (a new one opens from outside the chat list) and tells the messages list who is on
    // screen.
    const GXCircleMemberChat::Partner partner = GXCircleMemberChat::chatterForMember(
        ApplicationContext::current().chatStore(), *member, GXSessionState::userCode());
    pf::ViewController* chat = GXScreenRegistry::createScreen(
        QStringLiteral("ChatingViewController"),
        {{QStringLiteral("userCode"), member->mdlCode}, {QStringLiteral("newPartner"), partner.inserted}});
    if (!chat) return;
    QList<pf::ViewController*> stack = nav->viewControllers();
    bool chatOnStack = false;
    // A chat screen is recognised by object name or by class name, so either kind of registration
    // counts.
    for (pf::ViewController* screen : stack)
        chatOnStack =
            chatOnStack || screen->objectName() == QLatin1String("ChatingViewController") ||
            QLatin1String(screen->metaObject()->className()) == QLatin1String("ChatingViewController");
    // With no chat below, the new one is simply pushed. Otherwise a stack of messages, chat,
    // members becomes messages, new chat, so chats do not pile up; the found chat also guarantees
    // that the stack has a first screen.
    if (!chatOnStack) {
        nav->pushViewController(chat, true);
        return;
    }
    // From a chat: the messages list and the new chat only.
    nav->setViewControllers({stack.first(), chat}, true);
}

#include "moc_GXCircleMemberListViewController.cpp"
