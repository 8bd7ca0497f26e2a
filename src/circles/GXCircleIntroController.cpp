/*
 * Shows one circle's details in a sectioned table, with a footer button whose look and action
 * follow the user's relation to the circle. The table, the button and the pushes read the shared
 * _detailModel, which must be non-null by the time the view loads. A tap on the button goes
 * through Exchange::decide, which picks between quitting, joining, applying, a tip and editing. An
 * accepted reply changes the model first and then refreshes button and table from it. Rows open
 * further screens by name, some of them with the same model.
 */
#include "circles/GXCircleIntroController.h"

#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleJoinExchange.h"
#include "circlemodels/GXCircleJoinRoad.h"
#include "circlemodels/GXCircleValues.h"
#include "circles/CircleTabService.h"
#include "circles/GXCircleApplyJoinViewController.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXThemeManager.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"

#include <QFontMetricsF>

namespace {
namespace Exchange = GXCircleJoinExchange;
const QString kWord = QStringLiteral("圈子");
// Room for the button's height of 40 with 20 above and 20 below.
constexpr double kFooterHeight = 80;
constexpr double kHeadRowHeight = 130;
constexpr double kDetailRowHeight = 50;
// Upper limit of the description's height. The text starts at y 37.5, so it ends at 92.5 at the
// latest, inside the head row of 130.
constexpr double kDescriptionMax = 55;

QColor introHex(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }

// The borders given by the insets keep their size while the middle stretches, so a small image can
// fill the 300 by 40 button.
pf::Image stretched(const char* name) {
    return pf::Image::named(QString::fromLatin1(name)).resizable(pf::EdgeInsets(11, 10, 11, 10));
}

// Returns the label so that callers can chain the text onto it or adjust it further.
pf::Label* introLabel(const QRectF& frame, pf::View* parent, double size, const QColor& color) {
    auto* label = new pf::Label(frame, parent);
    label->setFont(pf::Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

// The arrow covers x 298 to 305, left of the row background's edge at 316, and is as high as a
// detail row.
void addArrow(pf::View* parent) {
    auto* arrow = new pf::ImageView(QRectF(298, 0, 7, 50), parent);
    arrow->setImage(pf::Image::named(QStringLiteral("com_arrows_right")));
}
}  // namespace

GXCircleIntroController::GXCircleIntroController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("%1介绍").arg(kWord));
}

// Hides the indicator once for each request not yet answered, then detaches from the alert and the
// table so that neither calls back into a destroyed object.
GXCircleIntroController::~GXCircleIntroController() {
    while (_running-- > 0) GXActivity::hide(true);
    if (_quitAlert) _quitAlert->setDelegate(nullptr);
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

// Owner and vice owner count as managers, which is what gives the table its third section.
bool GXCircleIntroController::isManager() const {
    const int state = _detailModel->memberState();
    return state == int(GXCircleMemberState::Owner) || state == int(GXCircleMemberState::ViceOwner);
}

void GXCircleIntroController::loadView() {
    GXController::loadView();
    _table = new pf::TableView(contentRect());
    _table->setBackgroundColor(Qt::transparent);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    auto* footer = new pf::View(QRectF(0, 0, 320, kFooterHeight));
    _btnOperate = new pf::Button(QRectF(10, 20, 300, 40), footer);
    _btnOperate->titleLabel()->setFont(pf::Font::systemFont(18));
    _btnOperate->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { operate(); });
    _table->setTableFooterView(footer);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
    setTitle(QStringLiteral("%1介绍").arg(kWord));
    if (navbar()) navbar()->setTitle(QStringLiteral("%1介绍").arg(kWord));
}

void GXCircleIntroController::viewDidLoad() {
    GXController::viewDidLoad();
    showBackToRootButton();
    configureOperationButtons();
    // Only the owner loses the button and gets the new table height; a vice owner, though a
    // manager too, keeps both as they were.
    if (_detailModel->memberState() == int(GXCircleMemberState::Owner)) {
        _btnOperate->setHidden(true);
        QRectF frame = _table->frame();
        frame.setHeight(view()->bounds().height() - 44);
        _table->setFrame(frame);
    }
    // The reload has to come first, since the content size read next depends on the rows.
    _table->reloadData();
    const double content = _table->contentSize().height();
    const double area = contentRect().height();
    // Short content gets a taller footer, so that the button sits at the bottom of the area. With
    // a content of 380 and an area of 460 the footer grows to 80 + 460 - 380 = 160, and the
    // button's top lies at 160 - 80 + 20 = 100, which again leaves 20 below it.
    if (content < area) {
        pf::View* footer = _table->tableFooterView();
        footer->setFrame(QRectF(0, 0, 320, kFooterHeight + area - content));
        _btnOperate->setFrame(QRectF(10, footer->frame().height() - kFooterHeight + 20, 300, 40));
        // The same footer is handed over again after its frame has changed, so the table can take
        // up the new height.
        _table->setTableFooterView(footer);
    }
}

void GXCircleIntroController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // Screens pushed from here may have changed the shared model, so the rows are read again on
    // each return.
    if (_table) _table->reloadData();
}

// Derives title, text colour and both background images from the relation. It is called again
// after each change to the relation made here, since the button does not follow the model by
// itself.
void GXCircleIntroController::configureOperationButtons() {
    if (!_btnOperate) return;
    struct Look {
        QString title;
        bool white;
        const char* normal;
        const char* pressed;
    };
    std::optional<Look> look;
    switch (_detailModel->relation) {
        case int(GXCircleRelation::Member):
            look = Look{QStringLiteral("退出%1").arg(kWord), true, "com_bt_a2_normal", "com_bt_a2_pressed"};
            break;
        case int(GXCircleRelation::NotMember):
        // Both not-member relations offer joining with the same look.
        case int(GXCircleRelation::NotMemberAgain):
            look = Look{QStringLiteral("加入%1").arg(kWord), false, "com_bt_b1_normal", "com_bt_b1_pressed"};
            break;
        case int(GXCircleRelation::Pending):
            look = Look{QStringLiteral("审核中"), false, "com_bt_b1_normal", "com_bt_b1_pressed"};
            break;
        case int(GXCircleRelation::Owner):
            look = Look{QStringLiteral("编辑%1").arg(kWord), false, "com_bt_b1_normal", "com_bt_b1_pressed"};
            break;
        default:
            // An unlisted relation leaves the button as it was.
            return;
    }
    _btnOperate->setTitle(look->title);
    _btnOperate->setTitleColor(look->white ? QColor(Qt::white) : GXThemeManager::themeColor());
    _btnOperate->setBackgroundImage(stretched(look->normal));
    _btnOperate->setBackgroundImage(stretched(look->pressed), pf::Control::Highlighted);
}

// Of these steps only Join sends a request at once. Quit waits for the alert's answer, and Apply
// leaves the sending to the screen it opens.
void GXCircleIntroController::operate() {
    const auto decision =
        Exchange::decide(_detailModel->relation, _detailModel->rangeValue(), _detailModel->mdlName, true);
    switch (decision.step) {
        case Exchange::Step::Quit:
            // An alert from an earlier tap loses its delegate, so that a late answer to it no
            // longer arrives here.
            if (_quitAlert) _quitAlert->setDelegate(nullptr);
            // The confirming button comes first and the cancelling one second;
            // clickedButtonAtIndex relies on this order.
            _quitAlert = new pf::AlertView(QStringLiteral("您确定要退出该%1吗？").arg(kWord), QString(), this,
                                           QString(), {QStringLiteral("确定"), QStringLiteral("取消")});
            _quitAlert->show();
            return;
        case Exchange::Step::Join:
            return joinOrQuitWithID(_detailModel->mdlId, Exchange::kJoin);
        case Exchange::Step::Apply: {
            pf::NavigationController* nav = navigationController();
            if (!nav) return;
            auto* apply = new GXCircleApplyJoinViewController();
            apply->setCircleId(_detailModel->mdlId);
            // The apply screen holds the block and may run it after this controller has gone, so
            // the block checks a guarded pointer instead of using this.
            QPointer<GXCircleIntroController> self(this);
            apply->setSuccessBlock([self] {
                if (self) self->resetMemberStateAfterJoinOrQuit();
            });
            nav->pushViewController(apply, true);
            return;
        }
        case Exchange::Step::Toast:
            GXTipView::showWithTitle(decision.text);
            return;
        case Exchange::Step::Edit:
            return pushForm();
        default:
            return;
    }
}

void GXCircleIntroController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    if (alert != _quitAlert) return;
    // Cleared before acting, so a second callback from the same alert no longer matches and cannot
    // quit twice.
    _quitAlert = nullptr;
    if (index == 0) joinOrQuitWithID(_detailModel->mdlId, Exchange::kExit);
}

// Sends one request for the circle; action is Exchange::kJoin or Exchange::kExit.
void GXCircleIntroController::joinOrQuitWithID(const QString& circleId, const QString& action) {
    ++_running;
    GXActivity::show(true);
    // The reply has to change the model the request was made for, even if _detailModel has been
    // replaced meanwhile. The shared pointer also keeps that model alive until then.
    const std::shared_ptr<GXCircleDetailModel> model = _detailModel;
    CircleTabService::joinOrQuit(
        this, circleId, action, std::nullopt,
        [this, model, action](CircleTabService::JoinReply reply, const ServiceFailure& failure) {
            // Lowered before the branches. Each way out below then hides the indicator once, which
            // matches the one show above.
            --_running;
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                GXActivity::hide(true);
                return;
            }
            // The tip appears for a refused request as well, while the model changes only for an
            // accepted one.
            GXTipView::showWithTitle(Exchange::replyText(action, reply.accepted, reply.msg, reply.data));
            if (reply.accepted) {
                // The model is updated first, because the button, the posted participation and the
                // table are all fed from it afterwards.
                Exchange::applyToDetail(*model, action);
                configureOperationButtons();
                GXCircleJoinRoad::postParticipation(model->mdlId, model->relation);
                if (_table) _table->reloadData();
            }
            GXActivity::hide(true);
        });
}

// Sends nothing itself: the apply screen has reported success, and the model gets the same local
// change as after an accepted join.
void GXCircleIntroController::resetMemberStateAfterJoinOrQuit() {
    Exchange::applyToDetail(*_detailModel, Exchange::kJoin);
    configureOperationButtons();
    if (_table) _table->reloadData();
}

void GXCircleIntroController::jumpToLevelIntro() {
    pushNamed(QStringLiteral("GXCircleLevelIntroController"),
              {{QStringLiteral("levelIntro"), _detailModel->levelIntro}});
}

// Serves both the Edit step of the button and the first manager row. The form receives the shared
// pointer, so it works on the same model as this screen.
void GXCircleIntroController::pushForm() {
    pushNamed(QStringLiteral("GXCircleCreateViewController"),
              {{QStringLiteral("userAuthStatus"), 1},
               {QStringLiteral("controllerType"), 1},
               {QStringLiteral("circleId"), _detailModel->mdlId},
               {QStringLiteral("modelCircle"), QVariant::fromValue(_detailModel)}});
}

// Opening screens by their registered name keeps this code free of their headers. Without a
// navigation controller nothing happens.
void GXCircleIntroController::pushNamed(const QString& screen, const QVariantMap& values) {
    if (pf::NavigationController* nav = navigationController())
        GXScreenRegistry::pushScreen(nav, screen, values);
}

// Section 0 is the head card, section 1 the three facts, and section 2 the rows for managers.
int GXCircleIntroController::numberOfSections(pf::TableView*) { return isManager() ? 3 : 2; }

int GXCircleIntroController::numberOfRows(pf::TableView*, int section) {
    if (section == 0) return 1;
    if (section == 1) return 3;
    // The second manager row, the chat room notice, exists only for a circle with a chat room.
    return _detailModel->hasChatRoom ? 2 : 1;
}

double GXCircleIntroController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    return indexPath.section == 0 ? kHeadRowHeight : kDetailRowHeight;
}

// The headers are empty views that serve as gaps, 8 above the first section and 4 above the
// others.
double GXCircleIntroController::heightForHeader(pf::TableView*, int section) { return section == 0 ? 8 : 4; }

pf::View* GXCircleIntroController::viewForHeader(pf::TableView*, int) { return new pf::View(); }

// Makes a new cell on each call, so subviews cannot pile up in a reused one. The head card returns
// early; the detail sections share the background code and differ only in their labels.
pf::TableViewCell* GXCircleIntroController::cellForRow(pf::TableView* tableView,
                                                       const pf::IndexPath& indexPath) {
    const GXCircleDetailModel& m = *_detailModel;
    auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QString());
    cell->setBackgroundColor(Qt::transparent);
    pf::View* content = cell->contentView();
    if (indexPath.section == 0) {
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        auto* card = new pf::ImageView(QRectF(4, 0, 312, kHeadRowHeight), content);
        card->setImage(pf::Image::named(QStringLiteral("com_list_single_normal"))
                           .resizable(pf::EdgeInsets(10, 10, 10, 10)));
        auto* icon = new pf::ImageView(QRectF(18, 16, 70, 70), content);
        icon->setImage(m.mdlImage.isNull() ? pf::Image::named(QStringLiteral("circle_ic_defaultavatar_140"))
                                           : pf::Image(m.mdlImage));
        auto* level = new pf::Button(QRectF(25, 93, 61, 27), content);
        level->setBackgroundImage(pf::Image::named(QStringLiteral("user_bt_normal")));
        level->setBackgroundImage(pf::Image::named(QStringLiteral("user_bt_pressed")),
                                  pf::Control::Highlighted);
        level->titleLabel()->setFont(pf::Font::systemFont(12));
        level->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        level->setTitle(m.levelStr);
        level->setTitleColor(GXThemeManager::themeColor());
        level->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { jumpToLevelIntro(); });
        auto* rule = new pf::View(QRectF(102, 0, 0.5, 129), content);
        rule->setBackgroundColor(introHex("dddddd"));
        auto* name = introLabel(QRectF(108.5, 0, 185, 30), content, 16, introHex("009ccf"));
        name->setTextAlignment(pf::TextAlignment::Center);
        name->setText(m.mdlName);
        auto* line = new pf::View(QRectF(103.5, 30, 208, 0.5), content);
        line->setBackgroundColor(introHex("dddddd"));
        // Starts without a height, which is set once the text has been measured.
        auto* description = introLabel(QRectF(108.5, 37.5, 185, 0), content, 14, Qt::black);
        description->setNumberOfLines(0);
        description->setText(m.mdlDescription.isEmpty() ? QStringLiteral("该%1暂无介绍").arg(kWord)
                                                        : m.mdlDescription);
        // Measures the text wrapped at the label's width of 185. A text 34 high keeps that height,
        // while one 90 high is cut to 55.
        const QRectF needed =
            QFontMetricsF(description->font())
                .boundingRect(QRectF(0, 0, 185, 1000), Qt::TextWordWrap, description->text());
        description->setFrame(QRectF(108.5, 37.5, 185, std::min(kDescriptionMax, needed.height())));
        return cell;
    }
    const int row = indexPath.row;
    // The background depends on the row's place in its section. The count is asked for and not
    // fixed here, because the manager section has one row or two.
    const int count = numberOfRows(tableView, indexPath.section);
    const int type = GXCell::typeForCount(count, row);
    auto* background = GXCell::cellBGForType(type, false);
    background->setFrame(QRectF(4, 0, 312, kDetailRowHeight));
    // The holder stands between cell and background, so the inset of 4 is kept even if the cell
    // resizes its background view.
    auto* holder = new pf::View();
    holder->addSubview(background);
    cell->setBackgroundView(holder);
    if (indexPath.section == 1) {
        // Indexed by row, so the order has to match the value branches below, the row count of 3
        // and the tests in didSelectRow.
        static const char* keys[] = {"圈主", "成员", "分类"};
        introLabel(QRectF(16, 0, 70, 50), content, 16, introHex("545b5e"))
            ->setText(QString::fromUtf8(keys[row]));
        auto* value = introLabel(QRectF(76, 0, 200, 50), content, 16, Qt::black);
        const int state = m.memberState();
        if (row == 0) {
            value->setText(m.mdlNameCreator);
            addArrow(content);
        } else if (row == 1) {
            value->setText(QString::number(m.numberOfMembers()));
            // The arrow marks the states whose tap can open a member screen. didSelectRow turns
            // away 3 and 4, so the two tests must change together.
            if (state == 1 || state == 2 || state == 5) addArrow(content);
        } else {
            // A circle without a classification shows an empty value.
            value->setText(m.classfication ? m.classfication->name : QString());
        }
        return cell;
    }
    // Only the manager section gets this far: row 0 edits the circle's data, row 1 the chat room
    // notice.
    introLabel(QRectF(16, 0, 100, 50), content, 16, introHex("545b5e"))
        ->setText(row == 0 ? QStringLiteral("资料编辑") : QStringLiteral("聊天室公告"));
    addArrow(content);
    return cell;
}

// The section and row tests repeat the layout of cellForRow, so a row moved there has to move here
// too.
void GXCircleIntroController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const GXCircleDetailModel& m = *_detailModel;
    if (indexPath.section == 1 && indexPath.row == 0) {
        // A creator who is the current user gets the personal centre, anyone else the details
        // screen for the creator's code.
        if (m.mdlCodeCreator == GXSessionState::userCode())
            pushNamed(QStringLiteral("GXUserCenterRootViewController"),
                      {{QStringLiteral("shouldShowBack"), true}});
        else
            pushNamed(QStringLiteral("GXUserDetailsViewController"),
                      {{QStringLiteral("userCode"), m.mdlCodeCreator}});
        return;
    }
    if (indexPath.section == 1 && indexPath.row == 1) {
        const int state = m.memberState();
        // States 3 and 4 are told to join before mdlCanOperate is looked at, so they do not get
        // the blocked text. The single arg call fills both places marked %1.
        if (state == 4 || state == 3)
            return void(
                GXTipView::showWithTitle(QStringLiteral("只有%1成员才能查看，请先加入%1哦").arg(kWord)));
        if (GXCircleValues::intValue(m.mdlCanOperate) != 1)
            return void(GXTipView::showWithTitle(QStringLiteral("您已被%1屏蔽").arg(QStringLiteral("圈主"))));
        // States 1 and 5 go to the managing screen, which also takes the model. Other states that
        // get this far, such as 2, open the member list with the circle's id.
        if (state == 1 || state == 5)
            return pushNamed(QStringLiteral("GXCircleMemberManageController"),
                             {{QStringLiteral("circleId"), m.mdlId},
                              {QStringLiteral("detailModel"), QVariant::fromValue(_detailModel)}});
        return pushNamed(QStringLiteral("GXCircleMemberListViewController"),
                         {{QStringLiteral("listType"), 0}, {QStringLiteral("circleId"), m.mdlId}});
    }
    // The classification row, section 1 row 2, matches none of the tests, so a tap on it only
    // deselects it.
    if (indexPath.section == 2 && indexPath.row == 0) return pushForm();
    if (indexPath.section == 2 && indexPath.row == 1)
        pushNamed(QStringLiteral("GXEditRoomNoticeController"),
                  {{QStringLiteral("circleid"), m.mdlId},
                   {QStringLiteral("modelDetails"), QVariant::fromValue(_detailModel)}});
}

#include "moc_GXCircleIntroController.cpp"
