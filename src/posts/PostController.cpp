/*
 * Runs the composer for a post or a vote post: a form, a toolbar over five panels, and a cover for
 * picking a nickname to mention. loadView() builds the views and viewDidLoad() registers the
 * keyboard observer, starts locating and fetches the bound share accounts and the mention names.
 * Panel, keyboard and focus changes meet in _showPanel and layoutPanelArea(), which places the
 * toolbar. Sending goes from commitButtonClicked() through canCommit() and sendAudioAndImage(),
 * whose uploads end in sendPost(); draft() gathers the form, the slots and the voice note. An
 * accepted post updates the screens beneath and leaves.
 */
#include "posts/PostController.h"

#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXThemeManager.h"
#include "kit/GXTipView.h"
#include "kit/KitMetrics.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageScale.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Geocoder.h"
#include "platform/ImagePicker.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Switch.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "posts/GXMediaUploader.h"
#include "posts/GXMentionRows.h"
#include "posts/GXViewsGoneGuard.h"
#include "posts/GXVoiceNote.h"
#include "posts/GXVoicePanel.h"
#include "posts/GXVoteEditController.h"
#include "posts/PicController.h"
#include "router/GXScreenRegistry.h"
#include "session/GXUserCenterModel.h"
#include "sharing/ShareManager.h"

#include <QMetaMethod>

#include <algorithm>

namespace {

// Must equal the 20 points of the strip plus the 44 of the bar set in loadView(); the form and the
// @ panel both start here.
constexpr double kBarTop = 64;  // status strip and bar
// The panel area's movements, in seconds: a panel raised without a keyboard, the keyboard gone,
// the @ panel back to its full height.
constexpr double kPanelRaiseSeconds = 0.25;
constexpr double kPanelLowerSeconds = 0.28;
constexpr double kMentionRestoreSeconds = 0.2;
constexpr double kTipRaise = -50;
constexpr double kFieldHeight = 36;
constexpr double kMargin = 10;
const char* const kCircleColor = "31abda";

// The share platforms: bound-list keys are read by the service; these are the authorisation
// types, bind sources and texts.
struct Platform {
    // Goes to ShareManager::loginTo(), while source goes to PostsService::addBound(); the two
    // number the same platform differently, so neither can stand in for the other.
    int authType;
    const char* source;
    const char* cancelled;
    const char* failed;
    const char* name;
};
// The row index is the platform number used across the screen: _bound, _switches and the replies
// in getBingList() follow the same order, so a reordered row would bind one account under
// another's switch.
const Platform kPlatforms[3] = {
    {5, "01", "已取消微博授权", "微博授权失败", "新浪微博"},
    {3, "07", "已取消腾讯授权", "腾讯授权失败", "腾讯微博"},
    {0, "03", "已取消人人网授权", "人人网授权失败", "人人网"},
};

// The pressed picture serves for Selected too, so setSelected(true) in showPanel() keeps a button
// looking pressed while its panel is open.
pf::Button* toolButton(double x, const char* normal, const char* pressed) {
    auto* button = new pf::Button(QRectF(x, 0, 60, PostController::kToolbarHeight));
    button->setImage(pf::Image::named(QString::fromLatin1(normal)));
    button->setImage(pf::Image::named(QString::fromLatin1(pressed)), pf::Control::Highlighted);
    button->setImage(pf::Image::named(QString::fromLatin1(pressed)), pf::Control::Selected);
    return button;
}

pf::View* hairline(const QRectF& frame) {
    auto* line = new pf::View(frame);
    line->setBackgroundColor(UIColorHex::hexChangeFloat("a2a9ae"));
    return line;
}

}  // namespace

PostController::PostController(QObject* parent)
    : YouMengController(parent),
      _vote(std::make_shared<VoteEdit>()),
      _voice(new GXVoiceNote(GXVoiceNote::Options{true}, this)) {
    setStrPageName(QStringLiteral("发帖"));
    setHaveTextView(true);
    // One empty entry per slot, so that _arrImage[slot - 1] is valid from the start and a slot
    // without a picture is an entry whose hasPicture() is false, not a shorter list.
    for (int i = 0; i < kSlots; ++i) _arrImage.append(GXImage());
    GXMediaUploader::Naming naming{QStringLiteral("recorder.caf"),
                                   QStringLiteral("caf"),
                                   QStringLiteral("img_%1.jpg"),
                                   QStringLiteral("image/jpg"),
                                   true,
                                   PostsService::FileIdRule::First};
    // The uploader works on this screen's own slot list and voice note through pointers. draft()
    // later reads the picture ids and the record id from those same objects, so they have to stay
    // in place while an upload runs.
    _uploader = std::make_unique<GXMediaUploader>(this, naming, &_arrImage, _voice);
    connect(_voice, &GXVoiceNote::recorderFailed, this, [this] {
        // This alert has no delegate: it asks nothing, and its button must not reach
        // clickedButtonAtIndex(), which acts on _alertFlag.
        auto* alert = new pf::AlertView(QStringLiteral("错误"), QStringLiteral("无法录音！"), nullptr,
                                        QStringLiteral("确定"), {});
        _alert = alert;
        alert->show();
    });
    if (auto* app = pf::Application::shared()) {
        connect(app, &pf::Application::stateChanged, this, [this](pf::Application::State state) {
            if (state != pf::Application::State::Active) _voice->applicationWillResignActive();
        });
    }
}

PostController::~PostController() {
    // The guard's callback writes _viewsGone through a plain this pointer, so it is disarmed
    // before the object goes.
    if (_guard) _guard->disarm();
    // The views go after this: the keyboard they let go must not call back into the screen.
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
    // The alerts of clear() and back() hold this screen as their delegate and could otherwise
    // answer to a destroyed object.
    if (_alert) _alert->setDelegate(nullptr);
    // The sheet cannot forget its delegate: it goes with the screen.
    delete _sheet.data();
    // With _viewsGone set, the table has gone with its parent views and _table must not be
    // followed, even though the pointer is not null.
    if (_table && !_viewsGone) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
    if (_locManager) _locManager->setDelegate(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Building

void PostController::loadView() {
    // The application frame leaves out the status strip, so its top offset is added back to cover
    // the whole screen. A frame of 320 x 548 at y 20 gives a root of 320 x 568.
    const QRectF app = pf::Screen::mainScreen().applicationFrame();
    const QSizeF size(app.width(), app.height() + app.y());
    auto* root = new pf::View(QRectF(QPointF(0, 0), size));
    root->setBackgroundColor(GXThemeManager::controllerBackgroundColor());
    setView(root);

    auto* strip = new pf::View(QRectF(0, 0, size.width(), 20));
    strip->setBackgroundColor(GXThemeManager::themeColor());
    root->addSubview(strip);
    // Button handlers belong to the views, which can outlive this object, as the destructor's
    // order shows. They hold a QPointer, which turns null with the controller, and test it before
    // each call.
    QPointer<PostController> self(this);
    auto* bar = GXNavigationBar::navBarWithTitle(
        _isVotePost ? QStringLiteral("发投票") : QStringLiteral("发帖"), [self](pf::Control*) {
            if (self) self->back();
        });
    bar->setFrame(QRectF(0, 20, size.width(), 44));
    bar->setBackgroundColor(GXThemeManager::themeColor());
    bar->imgView()->setBackgroundColor(GXThemeManager::themeColor());
    _btnCommit = GXNavigationBar::commitButtonTarget([self](pf::Control*) {
        if (self) self->commitButtonClicked();
    });
    bar->setRighView(_btnCommit);
    root->addSubview(bar);

    // _viewsGone is the flag that the keyboard observer, the animation blocks and the destructor
    // test before they follow a view pointer. The guard sits in the root so that it goes together
    // with the other views.
    root->addSubview(_guard = new GXViewsGoneGuard([this] { _viewsGone = true; }));
    // Clipping matters here: with no panel shown, layoutPanelArea() parks the panel just below
    // this view's bottom edge, where it must not be drawn.
    _scroll = new pf::ScrollView(QRectF(0, kBarTop, size.width(), size.height() - kBarTop));
    _scroll->setClipsToBounds(true);
    root->addSubview(_scroll);
    buildForm(_scroll);
    buildToolbarAndPanels(_scroll);
    // Goes into the root, not into _scroll, and comes last, so that it can cover the form, the
    // toolbar and the panels together.
    buildATPanel(root);
}

void PostController::buildForm(pf::View* content) {
    QPointer<PostController> self(this);
    const double width = content->bounds().width();
    _vcnt = new pf::ScrollView(QRectF(0, 0, width, content->bounds().height()));
    content->addSubview(_vcnt);
    // A touch on the form's background puts the keyboard and the panel away.
    _vcnt->addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->backgroundTouched();
    }));
    double y = kMargin;

    _tfTitle = new pf::TextField(QRectF(kMargin, y, width - 2 * kMargin, kFieldHeight));
    _tfTitle->setBackgroundColor(Qt::white);
    _tfTitle->setCornerRadius(5);
    _tfTitle->setClipsToBounds(true);
    _tfTitle->setLeftView(new pf::View(QRectF(0, 0, 10, kFieldHeight)));
    _tfTitle->setLeftViewMode(pf::TextField::ViewMode::Always);
    _tfTitle->setRightView(new pf::View(QRectF(0, 0, 5, kFieldHeight)));
    _tfTitle->setRightViewMode(pf::TextField::ViewMode::Always);
    _tfTitle->setPlaceholder(QStringLiteral("标题(选填)"));
    _tfTitle->setFont(pf::Font::systemFont(16));
    _tfTitle->setDelegate(this);
    _vcnt->addSubview(_tfTitle);
    y += kFieldHeight + kMargin;

    _btnCircle = new pf::Button(QRectF(kMargin, y, width - 2 * kMargin, kFieldHeight));
    _btnCircle->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_circle_normal")));
    _btnCircle->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_circle_select")),
                                   pf::Control::Highlighted);
    _btnCircle->setTitle(QStringLiteral("选择%1").arg(QStringLiteral("圈子")));
    _btnCircle->setTitleColor(UIColorHex::hexChangeFloat(kCircleColor));
    _btnCircle->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->selectCircle();
    });
    _vcnt->addSubview(_btnCircle);
    // A circle chosen before the views are built needs no button, and the next row takes its
    // place. The title row ends the first step at y = 10 + 36 + 10 = 56; with the button shown y
    // becomes 102, with it hidden y stays 56.
    if (!_circelid.isEmpty())
        _btnCircle->setHidden(true);
    else
        y += kFieldHeight + kMargin;

    // Built for plain posts as well, but hidden there. It takes no room in that case, because y is
    // not advanced past it; contentTop below adds the row for vote posts.
    _viewVote = new pf::View(QRectF(kMargin, y, width - 2 * kMargin, kFieldHeight));
    _viewVote->setBackgroundColor(Qt::white);
    auto* voteButton = new pf::Button(QRectF(0, 0, width - 2 * kMargin, kFieldHeight));
    voteButton->setTitle(QStringLiteral("编辑投票选项"));
    voteButton->setTitleColor(UIColorHex::hexChangeFloat(kCircleColor));
    voteButton->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->editVote();
    });
    _viewVote->addSubview(voteButton);
    _labVoteInfo = new pf::Label(QRectF(140, 0, width - 2 * kMargin - 150, kFieldHeight));
    _labVoteInfo->setFont(pf::Font::systemFont(13));
    _labVoteInfo->setTextAlignment(pf::TextAlignment::Right);
    _viewVote->addSubview(_labVoteInfo);
    _vcnt->addSubview(_viewVote);
    _viewVote->setHidden(!_isVotePost);

    // The content fills what the keyboard and the place row leave; on a vote post it moves down
    // by the vote row, never below 100 points high.
    const double contentTop = y + (_isVotePost ? kFieldHeight + kMargin : 0);
    const double available = content->bounds().height() - kPanelHeight - kToolbarHeight - 40 - contentTop;
    _tvContent = new pf::TextView(QRectF(kMargin, contentTop, width - 2 * kMargin, qMax(100.0, available)));
    _tvContent->setFont(pf::Font::systemFont(16));
    _tvContent->setDelegate(this);
    _vcnt->addSubview(_tvContent);
    // The hint is a label laid over the text view, not part of its text. refreshCounter() hides it
    // as soon as there is content, so code that sets the text itself must call that method
    // afterwards.
    _labPlaceHolder = new pf::Label(QRectF(kMargin + 8, contentTop + 7, 244, 21));
    _labPlaceHolder->setText(QStringLiteral("内容(不超过%1个字)").arg(kMaxContent));
    _labPlaceHolder->setTextColor(Qt::lightGray);
    _labPlaceHolder->setFont(pf::Font::systemFont(16));
    _vcnt->addSubview(_labPlaceHolder);
    _vcnt->setContentSize(QSizeF(width, _tvContent->frame().bottom() + 10));

    // The y of 0 is provisional for this button and for _btnClear: layoutPanelArea() moves both by
    // their bottom edge to sit 9 points above the toolbar. They are children of content, not of
    // _vcnt, so they do not scroll with the form.
    _btnLocID = new pf::Button(QRectF(kMargin, 0, 200, 22));
    _btnLocID->setBackgroundImage(
        pf::Image::named(QStringLiteral("circle_wordnumber_bg")).stretchable(23, 9));
    _btnLocID->titleLabel()->setFont(pf::Font::systemFont(12));
    _btnLocID->setTitleColor(UIColorHex::hexChangeFloat("798b94"));
    _btnLocID->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->delLocation();
    });
    content->addSubview(_btnLocID);
    // Doubles as counter and button: its title is the number of characters left, and a tap asks
    // whether to clear the content.
    _btnClear = new pf::Button(QRectF(width - 60, 0, 50, 22));
    _btnClear->setBackgroundImage(pf::Image::named(QStringLiteral("circle_wordnumber_bg")));
    _btnClear->titleLabel()->setFont(pf::Font::boldSystemFont(12));
    _btnClear->setTitleColor(UIColorHex::hexChangeFloat("798b94"));
    _btnClear->setTitle(QString::number(kMaxContent));
    _btnClear->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->clear();
    });
    content->addSubview(_btnClear);
}

void PostController::buildToolbarAndPanels(pf::View* content) {
    QPointer<PostController> self(this);
    const double width = content->bounds().width();
    // The toolbar and the panel area are built at y 0 and get their real place from
    // layoutPanelArea(), called at the end of viewDidLoad().
    _viewToolbar = new pf::View(QRectF(0, 0, width, kToolbarHeight));
    _viewToolbar->setBackgroundColor(UIColorHex::hexChangeFloat("b4bbc0"));
    _viewToolbar->addSubview(hairline(QRectF(0, 0, width, 0.5)));
    _viewToolbar->addSubview(hairline(QRectF(0, kToolbarHeight - 0.5, width, 0.5)));
    // The order of these rows is relied on elsewhere: the handler below switches on the index,
    // showPanel() selects buttons 1 to 4 by number, and showEmoji() changes the picture of button
    // 1. A new button in the middle means changing all three.
    const char* const images[5][2] = {{"com_ic_input_at_normal", "com_ic_input_at_pressed"},
                                      {"com_ic_input_expression_normal", "com_ic_input_expression_pressed"},
                                      {"com_ic_input_picture_normal", "com_ic_input_picture_pressed"},
                                      {"com_ic_input_record_normal", "com_ic_input_record_pressed"},
                                      {"com_ic_input_share_normal", "com_ic_input_share_pressed"}};
    for (int i = 0; i < 5; ++i) {
        // Buttons are 60 wide at steps of 50, so neighbours overlap by 10 points. The picture
        // button, i = 2, spans 95 to 155.
        auto* button = toolButton(-5 + i * 50, images[i][0], images[i][1]);
        button->addAction(pf::Control::TouchUpInside, [self, i](pf::Control*) {
            if (!self) return;
            if (i == 0) self->atButtonCliced();
            if (i == 1) self->showEmoji();
            if (i == 2) self->showPanel(PanelImage);
            if (i == 3) self->showPanel(PanelRecord);
            if (i == 4) self->showPanel(PanelShare);
        });
        _viewToolbar->addSubview(button);
        _toolButtons.append(button);
    }
    // Counts the filled slots. At x 130 to 152 it lies over the right part of the picture button,
    // and the y of -7 lets it stand out above the toolbar. refreshSlots() shows and hides it.
    _btnImageCount = new pf::Button(QRectF(130, -7, 22, 25));
    _btnImageCount->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_tip_new_1")).resizable(pf::EdgeInsets{4, 4, 4, 4}));
    _btnImageCount->titleLabel()->setFont(pf::Font::systemFont(16));
    _btnImageCount->setTitleColor(Qt::white);
    _btnImageCount->setHidden(true);
    _viewToolbar->addSubview(_btnImageCount);
    content->addSubview(_viewToolbar);

    _viewPanel = new pf::View(QRectF(0, 0, width, kPanelHeight));
    _viewPanel->setBackgroundColor(QColor(215, 220, 225));
    content->addSubview(_viewPanel);
    // Five panels lie in the same place, indexed by their Panel value; showPanel() leaves one of
    // them visible.
    for (int p = 0; p < 5; ++p) {
        _panels[p] = new pf::View(QRectF(0, 0, width, kPanelHeight));
        _viewPanel->addSubview(_panels[p]);
    }
    // Place panel: the place button lives above the toolbar; the panel explains it.
    auto* placeHint = new pf::Label(QRectF(20, 20, width - 40, 40));
    placeHint->setText(QStringLiteral("发帖时附上你所在的位置，点位置按钮可清除"));
    placeHint->setFont(pf::Font::systemFont(12));
    placeHint->setTextColor(QColor(77, 87, 91));
    _panels[PanelLocation]->addSubview(placeHint);

    _emojiKeyboard = new ExpressionInputView(this);
    _panels[PanelEmoji]->addSubview(_emojiKeyboard);

    // Handlers pass i + 1 because addImage() and delImage() number the slots from 1, while the
    // arrays count from 0. The slots start at x 25, 125, 225 and so on.
    for (int i = 0; i < kSlots; ++i) {
        const double x = 25 + i * 100;
        _btnImg[i] = new pf::Button(QRectF(x, 40, 70, 70));
        _btnImg[i]->imageView()->setContentMode(pf::ContentMode::AspectFit);
        _btnImg[i]->addAction(pf::Control::TouchUpInside, [self, i](pf::Control*) {
            if (self) self->addImage(i + 1);
        });
        _panels[PanelImage]->addSubview(_btnImg[i]);
        _btnDel[i] = new pf::Button(QRectF(x + 10, 120, 51, 21));
        _btnDel[i]->setTitle(QStringLiteral("移除"));
        _btnDel[i]->setTitleColor(Qt::white);
        _btnDel[i]->titleLabel()->setFont(pf::Font::systemFont(12));
        _btnDel[i]->setBackgroundImage(
            pf::Image::named(QStringLiteral("com_ic_move_normal")).stretchable(24, 9));
        _btnDel[i]->setBackgroundImage(
            pf::Image::named(QStringLiteral("com_ic_move_pressed")).stretchable(24, 9),
            pf::Control::Highlighted);
        _btnDel[i]->addAction(pf::Control::TouchUpInside, [self, i](pf::Control*) {
            if (self) self->delImage(i + 1);
        });
        _panels[PanelImage]->addSubview(_btnDel[i]);
    }

    // The panel works on the same voice note that the uploader sends and that hasUnsavedContent()
    // asks about, so there is one recording state for the screen.
    _voicePanel = new GXVoicePanel(QRectF(0, 0, width, kPanelHeight), _voice);
    _panels[PanelRecord]->addSubview(_voicePanel);

    auto* bg = new pf::ImageView(QRectF(10, 10, width - 20, 3 * 44));
    bg->setImage(pf::Image::named(QStringLiteral("com_snyc_bg")).stretchable(7, 7));
    _panels[PanelShare]->addSubview(bg);
    for (int i = 0; i < 3; ++i) {
        auto* label = new pf::Label(QRectF(25, 10 + i * 44, 150, 44));
        label->setText(QStringLiteral("同步到%1").arg(QString::fromUtf8(kPlatforms[i].name)));
        label->setFont(pf::Font::systemFont(15));
        _panels[PanelShare]->addSubview(label);
        _switches[i] = new pf::Switch(QRectF(0, 0, 0, 0));
        // A switch decides its own size, so it is measured first and then centred in its 44 point
        // row. If it were 31 high, the second one would sit at y = 10 + 44 + 6.5 = 60.5.
        const QSizeF s = _switches[i]->sizeThatFits({});
        _switches[i]->setFrame(
            QRectF(width - 20 - s.width(), 10 + i * 44 + (44 - s.height()) / 2, s.width(), s.height()));
        _switches[i]->addAction(pf::Control::ValueChanged, [self, i](pf::Control*) {
            if (self) self->switchChanged(i);
        });
        _panels[PanelShare]->addSubview(_switches[i]);
    }
}

void PostController::buildATPanel(pf::View* root) {
    const double width = root->bounds().width();
    _vATContainer = new pf::View(QRectF(0, kBarTop, width, root->bounds().height() - kBarTop));
    _vATContainer->setBackgroundColor(UIColorHex::hexChangeFloat("ededed"));
    // Closed means alpha 0 and hidden together. back() tells an open panel by its alpha, so code
    // that opens or closes the panel has to set both.
    _vATContainer->setAlpha(0);
    _vATContainer->setHidden(true);
    auto* at = new pf::Label(QRectF(0, 0, 40, 40));
    at->setText(QStringLiteral("   @"));
    at->setFont(pf::Font::systemFont(20));
    at->setTextColor(QColor(96, 104, 107));
    _vATContainer->addSubview(at);
    _txdAT = new pf::TextField(QRectF(40, 0, width - 40, 40));
    _txdAT->setTextColor(UIColorHex::hexChangeFloat("5e6669"));
    _txdAT->setFont(pf::Font::systemFont(16));
    _txdAT->setPlaceholder(QStringLiteral("请输入用户昵称"));
    // The field holds a nickname to be looked up as typed; a corrected or capitalised spelling
    // would change the keyword.
    _txdAT->setAutocapitalization(false);
    _txdAT->setAutocorrection(false);
    _txdAT->setDelegate(this);
    QPointer<PostController> self(this);
    _txdAT->addAction(pf::Control::EditingChanged, [self](pf::Control*) {
        if (self) self->tfTextChanged();
    });
    _vATContainer->addSubview(_txdAT);
    _table = new pf::TableView(QRectF(0, 40, width, _vATContainer->bounds().height() - 40));
    _table->setDataSource(this);
    _table->setDelegate(this);
    _vATContainer->addSubview(_table);
    root->addSubview(_vATContainer);
}

void PostController::viewDidLoad() {
    YouMengController::viewDidLoad();
    _voice->noteMusicPlaying();
    // Registered before the title takes the focus further down, so that the first keyboard is seen
    // too. The destructor removes the observer through the token kept here.
    _keyboardObserver = pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            if (_viewsGone) return;
            // A keyboard raised for something other than these three fields must not move the
            // layout. The test covers WillShow and not WillHide, because the field that raised the
            // keyboard may have stopped editing by the time it hides.
            const bool editing = _tfTitle->isEditing() || _tvContent->isEditing() || _txdAT->isEditing();
            if (!editing && event == pf::Keyboard::Event::WillShow) return;
            QPointer<PostController> self(this);
            if (event == pf::Keyboard::Event::WillShow) {
                // Within the keyboard's own animation time.
                if (_txdAT->isEditing()) {
                    // The @ panel is cut to end at the keyboard's top edge, so its list stays
                    // reachable. With that edge at 352 the panel is 352 - 64 = 288 high.
                    const QRectF frame(0, kBarTop, view()->bounds().width(), info.endFrame.top() - kBarTop);
                    pf::View::animate(info.duration, [self, frame] {
                        if (self && !self->_viewsGone) self->_vATContainer->setFrame(frame);
                    });
                } else {
                    _showPanel = true;
                    // The panel area stays open under a keyboard that covers less than it (the
                    // desktop's covers nothing): the panel the composer draws keeps its place.
                    const double height = std::max(info.endFrame.height(), kPanelHeight);
                    pf::View::animate(info.duration, [self, height] {
                        if (self && !self->_viewsGone) self->layoutPanelArea(height);
                    });
                }
            } else if (event == pf::Keyboard::Event::WillHide) {
                if (_txdAT->isEditing()) {
                    const QRectF frame(0, kBarTop, view()->bounds().width(),
                                       view()->bounds().height() - kBarTop);
                    pf::View::animate(kMentionRestoreSeconds, [self, frame] {
                        if (self && !self->_viewsGone) self->_vATContainer->setFrame(frame);
                    });
                } else {
                    // layoutPanelArea() reads _showPanel when the block runs: if it is still true,
                    // the panel is left in the keyboard's place, and if it is false the toolbar
                    // drops to the bottom. Whoever dismisses the keyboard therefore sets the flag
                    // first.
                    pf::View::animate(kPanelLowerSeconds, [self] {
                        if (self && !self->_viewsGone) self->layoutPanelArea(kPanelHeight);
                    });
                }
            }
        },
        this);
    refreshSlots();
    _locManager = std::make_unique<pf::LocationManager>();
    // The delegate is set before delLocation() starts locating, so that no answer comes while
    // nobody listens.
    _locManager->setDelegate(this);
    _geocoder = std::make_unique<pf::Geocoder>();
    setPlaceState(0);
    delLocation();  // starts locating
    getBingList();
    // An empty keyword asks for the starting list, which fills _arrATAll for local filtering. The
    // false keeps a failure quiet, since the user has asked for nothing yet.
    getATList(QString(), false);
    _tfTitle->becomeFirstResponder();
    _voicePanel->applyRules(_voice->loadRules());
    _voicePanel->refresh();
    // The location panel selects no button and returns from showPanel() before any layout, so the
    // first placing of the toolbar is asked for explicitly on the next line.
    showPanel(PanelLocation);
    layoutPanelArea(kPanelHeight);
}

void PostController::viewWillAppear(bool animated) {
    YouMengController::viewWillAppear(animated);
    // The vote options can change while another screen is on top, so the summary is read again at
    // each appearance instead of being kept.
    if (_labVoteInfo) _labVoteInfo->setText(_vote->summary());
}

// Stacks the lower part of the screen from the bottom up: panel or keyboard, toolbar, the place
// and clear buttons, then the form in what is left. The height is the room kept below the toolbar
// and counts only while _showPanel is true. Say the area is 500 high, the toolbar 40 and height
// 200: the toolbar starts at 260, the two buttons end at 251 and begin at 229, and the form is 229
// high.
void PostController::layoutPanelArea(double height) {
    const double h = _scroll->bounds().height();
    const double width = _scroll->bounds().width();
    const double toolbarTop = _showPanel ? h - height - kToolbarHeight : h - kToolbarHeight;
    _viewToolbar->setFrame(QRectF(0, toolbarTop, width, kToolbarHeight));
    // The panel hangs directly under the toolbar and keeps its own height even when a taller
    // keyboard asked for more room. With _showPanel false its top equals h, just outside the
    // clipped area.
    _viewPanel->setFrame(QRectF(0, toolbarTop + kToolbarHeight, width, kPanelHeight));
    QRectF loc = _btnLocID->frame();
    loc.moveBottom(toolbarTop - 9);
    _btnLocID->setFrame(loc);
    QRectF clearFrame = _btnClear->frame();
    clearFrame.moveBottom(toolbarTop - 9);
    _btnClear->setFrame(clearFrame);
    // The form's viewport ends where the place button begins, so the last lines of the content can
    // be scrolled clear of the buttons and the toolbar.
    _vcnt->setFrame(QRectF(0, 0, width, loc.top()));
    _vcnt->setContentSize(QSizeF(width, _tvContent->frame().bottom()));
}

// ---------------------------------------------------------------------------------------------
// Panels and text

void PostController::showPanel(Panel panel) {
    // Shows one panel and lets go of the rest, button marks included. PanelLocation is the neutral
    // state: no button is marked and neither focus nor layout changes. PanelEmoji returns a little
    // later, since showEmoji() keeps the content focused and does its own layout. The picture,
    // record and share panels go on to replace the keyboard.
    _panel = panel;
    for (int p = 0; p < 5; ++p) _panels[p]->setHidden(p != panel);
    _viewPanel->bringSubviewToFront(_panels[panel]);
    for (int i = 0; i < _toolButtons.size(); ++i) _toolButtons[i]->setSelected(false);
    if (panel == PanelLocation) return;
    const int button = panel == PanelEmoji ? 1 : panel == PanelImage ? 2 : panel == PanelRecord ? 3 : 4;
    _toolButtons[button]->setSelected(true);
    if (panel == PanelEmoji) return;
    // Set before the fields give up focus: the keyboard's WillHide handler lays out from this flag
    // and would send the toolbar to the bottom if it were still false.
    _showPanel = true;
    if (_tfTitle->isEditing() || _tvContent->isEditing()) {
        _tfTitle->resignFirstResponder();
        _tvContent->resignFirstResponder();
    }
    _isEmojiShowing = false;
    // Without a keyboard to follow, the panel comes up on its own.
    QPointer<PostController> self(this);
    pf::View::animate(kPanelRaiseSeconds, [self] {
        if (self && !self->_viewsGone) self->layoutPanelArea(kPanelHeight);
    });
}

void PostController::backgroundTouched() {
    // Cleared before the focus is given up, so that the keyboard's WillHide handler and the direct
    // layout below agree on a toolbar at the bottom. The direct call is needed when a panel was
    // open and there is no keyboard to hide.
    _showPanel = false;
    _tfTitle->resignFirstResponder();
    _tvContent->resignFirstResponder();
    layoutPanelArea(kPanelHeight);
}

void PostController::showEmoji() {
    if (_tfTitle->isEditing()) {
        showTip(QStringLiteral("内容才可以加表情哦"));
        _tfTitle->resignFirstResponder();
    }
    // Each tap flips between the emoji panel and the plain keyboard. Focusing the title resets the
    // flag, so the next tap after that opens the panel again.
    _isEmojiShowing = !_isEmojiShowing;
    _toolButtons[1]->setImage(pf::Image::named(_isEmojiShowing
                                                   ? QStringLiteral("com_ic_input_expression_pressed")
                                                   : QStringLiteral("com_ic_input_expression_normal")));
    // The content must have the focus before an expression is picked, because expressionSelected()
    // drops codes that arrive while the content is not being edited.
    if (!_tvContent->isEditing()) _tvContent->becomeFirstResponder();
    // The emoji keyboard takes the system keyboard's place: it is the panel under the toolbar.
    if (_isEmojiShowing) {
        showPanel(PanelEmoji);
        _showPanel = true;
        layoutPanelArea(kPanelHeight);
    } else {
        showPanel(PanelLocation);
    }
    _toolButtons[1]->setSelected(true);
}

void PostController::expressionSelected(const QString& code) {
    if (!_tvContent->isEditing()) return;
    insertIntoContent(code);
}

// Replaces the selection, or inserts at the cursor when nothing is selected, and leaves the cursor
// behind the new text. With "abcd", a selection at 1 of length 2 and "@x ", the result is "a@x d"
// with the cursor at 4. The position and length are clamped to the text first, so a range past its
// end cannot reach outside it. No length limit is applied here; canCommit() checks that before
// sending.
void PostController::insertIntoContent(const QString& text) {
    const pf::TextRange range = _tvContent->selectedRange();
    QString content = _tvContent->text();
    const int at = qBound(0, range.location, int(content.size()));
    content.replace(at, qMin(range.length, int(content.size()) - at), text);
    _tvContent->setText(content);
    _tvContent->setSelectedRange(pf::TextRange{at + int(text.size()), 0});
    refreshCounter();
}

void PostController::refreshCounter() {
    const QString text = _tvContent->text();
    _labPlaceHolder->setHidden(!text.isEmpty());
    // size() counts UTF-16 units, as do the limit checks, so a character outside the basic plane
    // takes two from the counter.
    _btnClear->setTitle(QString::number(kMaxContent - text.size()));
}

void PostController::textViewDidBeginEditing(pf::TextView*) {
    for (auto* button : _toolButtons) button->setSelected(false);
}

bool PostController::textViewShouldChangeText(pf::TextView* textView, pf::TextRange range,
                                              const QString& replacement) {
    // Deleting is let through whatever the length, so a text over the limit can still be
    // shortened.
    if (replacement.isEmpty()) return true;
    // Judges the length the text would have after the edit. With the text exactly at the limit,
    // replacing 3 selected characters by 3 passes and by 4 is refused.
    return textView->text().size() - range.length + replacement.size() <= kMaxContent;
}

void PostController::textViewDidChange(pf::TextView*) { refreshCounter(); }

void PostController::textFieldDidBeginEditing(pf::TextField* textField) {
    // Expressions belong to the content, so focusing the title ends the emoji state: the flag, the
    // button's picture and the open panel are reset together, or the next tap on the button would
    // start from the wrong state.
    if (textField == _tfTitle) {
        for (auto* button : _toolButtons) button->setSelected(false);
        _isEmojiShowing = false;
        _toolButtons[1]->setImage(pf::Image::named(QStringLiteral("com_ic_input_expression_normal")));
        if (_panel == PanelEmoji) showPanel(PanelLocation);
    } else if (textField == _txdAT) {
        // Sending is out of reach while a nickname is being typed; closeATPanel() and the choice
        // of a name in didSelectRow() bring the button back.
        _btnCommit->setHidden(true);
    }
}

void PostController::textFieldDidEndEditing(pf::TextField* textField) {
    // Back to 0 means numberOfRows() no longer adds the extra search row. The table shows the
    // change at its next reload.
    if (textField == _txdAT) _atSearchFlag = 0;
}

bool PostController::textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                                     const QString& replacement) {
    // A limit of -1 stands for a field without one, and such a field accepts every edit.
    const int limit = textField == _tfTitle ? kMaxTitle : textField == _txdAT ? 100 : -1;
    if (limit < 0 || replacement.isEmpty()) return true;
    return textField->text().size() - range.length + replacement.size() <= limit;
}

bool PostController::textFieldShouldReturn(pf::TextField* textField) {
    if (textField == _txdAT)
        search();
    else
        textField->resignFirstResponder();
    return true;
}

void PostController::clear() {
    if (_tvContent->text().isEmpty()) return;
    // clear() and back() share one delegate method, so the question being asked is noted before
    // the alert is shown.
    _alertFlag = AlertClear;
    auto* alert = new pf::AlertView(QString(), QStringLiteral("确定清除内容？"), this, QStringLiteral("确定"),
                                    {QStringLiteral("取消")});
    _alert = alert;
    alert->show();
}

void PostController::showTip(const QString& text) { GXTipView::showWithTitle(text, kTipRaise); }

void PostController::showPlaceTip(const QString& text) {
    GXTipView::showWithTitle(text, GXTipView::readingSeconds(text), kTipRaise);
}

void PostController::clickedButtonAtIndex(pf::AlertView*, int index) {
    // Taken and reset before acting, so one question is answered once and a later alert starts
    // from AlertNone. The confirming button was passed in the first button position and arrives as
    // index 0; another index means the user declined.
    const int flag = _alertFlag;
    _alertFlag = AlertNone;
    if (index != 0) return;
    if (flag == AlertLeave) {
        leave();
    } else if (flag == AlertPlace) {
        // With an invalid coordinate, draft() reports hasCoordinate as false, so the post goes
        // without a position.
        _coordinate = pf::Coordinate::invalid();
        _strAddress.clear();
        setPlaceState(0);
    } else if (flag == AlertClear) {
        _tvContent->setText(QString());
        refreshCounter();
    }
}

// ---------------------------------------------------------------------------------------------
// Pictures

void PostController::refreshSlots() {
    // Redraws the buttons from _arrImage, which holds the truth about the slots; call it after a
    // slot changes. A picture is set for Highlighted as well as for the normal state, because
    // otherwise a press would still show what the slot held before.
    int count = 0;
    for (int i = 0; i < kSlots; ++i) {
        const GXImage& slot = _arrImage[i];
        pf::Button* button = _btnImg[i];
        if (slot.hasPicture()) {
            ++count;
            button->setBorder(1, Qt::white);
            button->setCornerRadius(3);
            button->setImage(slot.image());
            button->setImage(slot.image(), pf::Control::Highlighted);
        } else {
            button->setBorder(0, Qt::transparent);
            button->setCornerRadius(0);
            button->setImage(pf::Image::named(QStringLiteral("com_addpicture_normal.png")));
            button->setImage(pf::Image::named(QStringLiteral("com_addpicture_pressed.png")),
                             pf::Control::Highlighted);
        }
        button->setClipsToBounds(true);
        _btnDel[i]->setHidden(!slot.hasPicture());
    }
    _btnImageCount->setHidden(count == 0);
    if (count > 0) _btnImageCount->setTitle(QString::number(count));
}

void PostController::addImage(int slot) {
    if (slot < 1 || slot > kSlots) return;
    // Kept for the action sheet, whose answer carries a button index but not the slot it was
    // opened for.
    _flag = slot;
    if (_arrImage[slot - 1].hasPicture()) {
        QPointer<PostController> self(this);
        auto* viewer = new PicController();
        viewer->setImage(_arrImage[slot - 1].image());
        // The slot is captured by value, not read from _flag later, so the deletion hits the
        // picture that was opened. The QPointer covers a viewer that outlives this screen.
        viewer->setCompletionBlock([self, slot](bool deleted) {
            if (self && deleted) self->delImage(slot);
        });
        navigationController()->pushViewController(viewer, true);
        return;
    }
    _tfTitle->resignFirstResponder();
    _tvContent->resignFirstResponder();
    auto* sheet = new pf::ActionSheet(QString(), this, QStringLiteral("取消"), {},
                                      {QStringLiteral("拍照"), QStringLiteral("从相册中选择")});
    _sheet = sheet;
    sheet->showInView(view());
}

void PostController::clickedButtonAtIndex(pf::ActionSheet*, int index) {
    // Index 0 is the camera and 1 the album, in the order of the titles given to the sheet. Other
    // indexes, such as a cancelled sheet, leave the slot as it was.
    if (index == 0 || index == 1) pickImage(_flag, index);
}

void PostController::pickImage(int slot, int source) {
    const auto type = source == 0 ? pf::ImageSourceType::Camera : pf::ImageSourceType::PhotoLibrary;
    pf::ImagePicker& picker = pf::ImagePicker::shared();
    if (!picker.isSourceTypeAvailable(type)) return;
    picker.pickImage(
        type,
        [this, slot](std::optional<pf::PickedImage> picked) {
            // A cancelled pick or an unreadable picture changes nothing in the slot.
            if (!picked || picked->image.isNull()) return;
            // Scaled down before it is stored, with the picked file's byte size as input, so the
            // slot's button, the viewer and the upload all work with the reduced picture.
            const pf::Image shrunk =
                UIImageScale::scaledImageInNSSS(pf::Image(picked->image), picked->byteSize);
            _arrImage[slot - 1].setImage(shrunk);
            refreshSlots();
        },
        this);
}

void PostController::delImage(int slot) {
    if (slot < 1 || slot > kSlots) return;
    // Slots do not close up: with pictures in 1 and 2, removing 1 leaves an empty slot 1 and the
    // other picture still in 2. The null picture makes the slot count as free again.
    _arrImage[slot - 1].setImage(pf::Image());
    refreshSlots();
}

// ---------------------------------------------------------------------------------------------
// @-mentions

void PostController::atButtonCliced() {
    // 1 marks a list filtered on the device, to which numberOfRows() adds a row for searching on
    // the service.
    _atSearchFlag = 1;
    showPanel(PanelLocation);
    if (_tfTitle->isEditing()) {
        showTip(QStringLiteral("标题不能@哦"));
        return;
    }
    // The chosen name goes in at the content's cursor, so the panel opens only from a content that
    // is being edited.
    if (!_tvContent->isEditing()) return;
    _btnCommit->setHidden(true);
    _tvContent->resignFirstResponder();
    _vATContainer->setHidden(false);
    _vATContainer->setAlpha(1);
    view()->bringSubviewToFront(_vATContainer);
    // With _txdAT editing, the keyboard observer resizes this panel instead of moving the toolbar.
    _txdAT->becomeFirstResponder();
    // _arrATSearched may still hold the result of an earlier search, so it is rebuilt from the
    // full list before the reload.
    filterATListWithKeyword(QString());
    _table->reloadData();
}

void PostController::filterATListWithKeyword(const QString& keyword) {
    _arrATSearched = GXMentionRows::filtered(_arrATAll, keyword);
}

void PostController::getATList(const QString& keyword, bool tip) {
    GXActivity::show(true);
    PostsService::atFind(this, keyword,
                         [this, keyword, tip](std::optional<QStringList> names, const ServiceFailure&) {
                             GXActivity::hide(true);
                             if (names) {
                                 // The two kinds of request end differently. A keyword search
                                 // replaces the shown names and sets the flag to 2, which leaves
                                 // out the extra search row, since the service has already been
                                 // asked. An empty keyword adds the names to _arrATAll, the stock
                                 // for local filtering, and shows that. On failure the shown names
                                 // stay, with a tip if the caller wanted one.
                                 _arrATSearched.clear();
                                 if (!keyword.isEmpty()) {
                                     _atSearchFlag = 2;
                                     _arrATSearched = *names;
                                 } else {
                                     _arrATAll.append(*names);
                                     _arrATSearched = _arrATAll;
                                 }
                             } else if (tip) {
                                 showTip(QStringLiteral("未找到此人"));
                             }
                             if (_table) _table->reloadData();
                         });
}

void PostController::tfTextChanged() {
    // Typing returns to local filtering after a service search. The flag is set before the reload
    // because numberOfRows() reads it.
    _atSearchFlag = 1;
    const QString text = _txdAT->text();
    // Deleting the last character closes the whole panel and returns to the content.
    if (text.isEmpty()) {
        closeATPanel();
        return;
    }
    filterATListWithKeyword(text);
    _table->reloadData();
}

void PostController::search() {
    // Giving up the focus first sets _atSearchFlag to 0 through textFieldDidEndEditing(); the
    // reply then raises it to 2. In the other order the reset could wipe out the mark of the
    // finished search.
    _txdAT->resignFirstResponder();
    getATList(_txdAT->text(), true);
}

void PostController::closeATPanel() {
    _btnCommit->setHidden(false);
    _txdAT->resignFirstResponder();
    _tvContent->becomeFirstResponder();
    _vATContainer->setAlpha(0);
    _vATContainer->setHidden(true);
    _txdAT->setText(QString());
}

int PostController::numberOfRows(pf::TableView*, int) {
    // With 3 matches and the flag at 1 there are 4 rows; row index 3 has no name behind it and is
    // the one that starts a service search in didSelectRow(). With the flag at 0 or 2 there are 3.
    return int(_arrATSearched.size()) + (_atSearchFlag == 1 ? 1 : 0);
}

double PostController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return GXMentionRows::kRowHeight;
}

pf::TableViewCell* PostController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    // The row can equal the size of the list: that is the extra search row, which the helper must
    // also be able to draw.
    return GXMentionRows::cell(tableView, _arrATSearched, indexPath.row);
}

void PostController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, false);
    // The extra row stands for no name, so it must be caught before the list is indexed. It clears
    // the local matches and asks the service for the text still in the field.
    if (indexPath.row >= _arrATSearched.size()) {
        _arrATSearched.clear();
        _txdAT->resignFirstResponder();
        getATList(_txdAT->text(), true);
        return;
    }
    const QString name = _arrATSearched[indexPath.row];
    _btnCommit->setHidden(false);
    _txdAT->resignFirstResponder();
    _tvContent->becomeFirstResponder();
    // The trailing space separates the mention from what is typed next. The name goes in at the
    // content's selection, which also moves the cursor behind it.
    insertIntoContent(QStringLiteral("@%1 ").arg(name));
    _vATContainer->setAlpha(0);
    _vATContainer->setHidden(true);
    _txdAT->setText(QString());
}

// ---------------------------------------------------------------------------------------------
// Share switches

void PostController::getBingList() {
    GXActivity::show(true);
    PostsService::boundList(this, [this](std::optional<PostsService::BoundList> list, const ServiceFailure&) {
        GXActivity::hide(true);
        if (!list) return;
        // Two sets of answers: whether an account is bound, which decides if a switch may be
        // turned on directly, and the state each switch starts with. If the list cannot be
        // fetched, both are left untouched.
        _bound[0] = list->sina;
        _bound[1] = list->tencent;
        _bound[2] = list->renren;
        _switches[0]->setOn(list->lastSina, true);
        _switches[1]->setOn(list->lastTencent, true);
        _switches[2]->setOn(list->lastRenren, true);
    });
}

void PostController::switchChanged(int platform) {
    // A bound platform needs nothing more, since draft() reads the switch itself when sending.
    if (platform < 0 || platform > 2 || _bound[platform]) return;
    // The switch goes back to off at once and turns on only after the login has succeeded and the
    // service has accepted the account in addBound(). A cancelled or failed login thus leaves it
    // off without further work.
    _switches[platform]->setOn(false, true);
    QPointer<PostController> self(this);
    ShareManager::instance().loginTo(
        kPlatforms[platform].authType, [self, platform](const CredentialObj& credential) {
            if (!self) return;
            if (credential.err) {
                // An error with code 0 is treated as the user's own cancelling, other codes as a
                // failure.
                self->showTip(QString::fromUtf8(credential.err->code == 0 ? kPlatforms[platform].cancelled
                                                                          : kPlatforms[platform].failed));
                return;
            }
            self->addBound(platform, credential.userID, credential.accessToken,
                           QString::asprintf("%.0f", credential.expirationDate.toMSecsSinceEpoch() / 1000.0));
        });
}

void PostController::addBound(int platform, const QString& accountId, const QString& token,
                              const QString& expiresIn) {
    GXActivity::show(true);
    PostsService::addBound(
        this, QString::fromLatin1(kPlatforms[platform].source), accountId, token, expiresIn,
        [this, platform](const PostsService::Outcome& outcome, const ServiceFailure& failure) {
            GXActivity::hide(true);
            if (outcome.accepted) {
                // Set before the switch moves, because switchChanged() turns the switch of an
                // unbound platform off again and starts a new login.
                _bound[platform] = true;
                _switches[platform]->setOn(true, true);
            } else if (outcome.hasEnvelope) {
                showTip(outcome.message);
            } else if (failure) {
                GXTipView::tipNetworkFail();
            }
        });
}

// ---------------------------------------------------------------------------------------------
// Leaving and sending

bool PostController::hasUnsavedContent() const {
    if (_isVotePost && !_vote->arrItems.isEmpty()) return true;
    if (!_tfTitle->text().isEmpty() || !_tvContent->text().isEmpty()) return true;
    // A chosen circle counts as the user's work only when _circledc is null. With a circle page
    // set, the circle alone does not raise the question on leaving.
    if (!_circelid.isEmpty() && !_circledc) return true;
    for (const GXImage& slot : _arrImage)
        if (slot.hasPicture()) return true;
    return _voice->hasNote();
}

void PostController::back() {
    // The first step back closes just the @ panel and keeps the post; a second one deals with the
    // screen itself.
    if (_vATContainer->alpha() > 0) {
        closeATPanel();
        return;
    }
    if (hasUnsavedContent()) {
        _tfTitle->resignFirstResponder();
        _tvContent->resignFirstResponder();
        _alertFlag = AlertLeave;
        auto* alert = new pf::AlertView(QString(), QStringLiteral("放弃正在编辑的内容？"), this,
                                        QStringLiteral("是"), {QStringLiteral("否")});
        _alert = alert;
        alert->show();
        return;
    }
    leave();
}

void PostController::leave() {
    // The voice note is told before the pop, while this screen is still in the navigation stack.
    _voice->leave();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

bool PostController::canCommit(bool showTipText) {
    QString tip;
    // Rules are tried in order and the first one broken gives the tip, so the user sees one at a
    // time. The length checks are repeated here because insertIntoContent() adds text without
    // them. With showTipText false the method answers silently.
    if (_isVotePost && _vote->arrItems.size() < 2)
        tip = QStringLiteral("请至少编辑两个投票选项");
    else if (_circelid.isEmpty())
        tip = QStringLiteral("请选择圈子");
    else if (_tfTitle->text().size() > kMaxTitle)
        tip = QStringLiteral("帖子标题不能超过%1个字").arg(kMaxTitle);
    else if (_tvContent->text().size() > kMaxContent)
        tip = QStringLiteral("帖子内容不能超过%1个字").arg(kMaxContent);
    if (!tip.isEmpty() && showTipText) showTip(tip);
    return tip.isEmpty();
}

void PostController::commitButtonClicked() {
    if (canCommit(true)) sendAudioAndImage();
}

void PostController::sendAudioAndImage() {
    // One send at a time: the uploads or the post of the last tap still run.
    if (_voice->isWriting() && !_sending && _uploader->running() == 0) {
        // The note just recorded goes once its file is written.
        _voice->whenWritten(this, [this] { sendAudioAndImage(); });
        return;
    }
    if (_voice->isBusy() || _sending || _uploader->running() > 0) return;
    _showPanel = false;
    _tfTitle->resignFirstResponder();
    _tvContent->resignFirstResponder();
    // The post is made from the success callback, because draft() needs the ids that the uploads
    // produce. If an upload fails, a tip names the kind and nothing is posted, with the form left
    // as it was.
    _uploader->start([this] { sendPost(); },
                     [this](GXMediaUploader::Kind kind) {
                         showTip(kind == GXMediaUploader::Kind::Voice ? QStringLiteral("录音上传失败")
                                                                      : QStringLiteral("图片上传失败"));
                     });
}

PostDraft PostController::draft() const {
    PostDraft d;
    d.title = _tfTitle->text();
    d.content = _tvContent->text();
    d.recordid = _voice->recordid();
    // Slots without an id are skipped and the rest keep their order: with ids in slots 1 and 3,
    // the list holds two entries.
    for (const GXImage& slot : _arrImage)
        if (!slot.imgid().isEmpty()) d.posterIds.append(slot.imgid());
    d.circleId = _circelid;
    d.idLive = _idLive;
    // The numbers below are copied even when the coordinate is invalid; this flag says whether
    // they mean anything.
    d.hasCoordinate = _coordinate.isValid();
    d.latitude = _coordinate.latitude;
    d.longitude = _coordinate.longitude;
    d.locating = _locating;
    // The place text is taken from the button, so what the user sees above the toolbar is what
    // gets sent.
    d.placeTitle = _btnLocID->title();
    d.shareSina = _switches[0]->isOn();
    d.shareTencent = _switches[1]->isOn();
    d.shareRenRen = _switches[2]->isOn();
    d.isVote = _isVotePost;
    d.voteSingle = _vote->isSingle;
    d.voteJson = _vote->jsonString();
    return d;
}

void PostController::sendPost() {
    // Blocks a second send until the reply; sendAudioAndImage() tests it. The reply clears it
    // before anything else, so that a failed or refused post can be sent again.
    _sending = true;
    GXActivity::show(true);
    PostsService::createPost(
        this, draft(), [this](const PostsService::Outcome& outcome, const ServiceFailure& failure) {
            _sending = false;
            GXActivity::hide(true);
            if (!outcome.hasEnvelope) {
                GXTipView::tipNetworkFail();
                return;
            }
            // The envelope's words either way; an accepted post without words shows nothing.
            if (!outcome.message.isEmpty()) showTip(outcome.message);
            if (!outcome.accepted) return;
            Q_UNUSED(failure);
            if (GXUserCenterModel* me = GXUserCenterModel::current()) me->numberPosts += 1;
            // The circle page below counts the post (never below 0), then reloads its posts.
            if (auto* page = qobject_cast<pf::ViewController*>(_circledc.data()))
                GXScreenRegistry::performAction(QStringLiteral("GXCircleDetailsViewController::postChanged"),
                                                page, {{"posts", 1}, {"essence", 0}, {"refresh", false}});
            // The slot is looked up by its signature first, so a page without it is passed over.
            // Renaming that method would stop the call without a build error.
            if (_circledc && _circledc->metaObject()->indexOfMethod("postAdded()") >= 0)
                QMetaObject::invokeMethod(_circledc, "postAdded");
            if (auto* nav = navigationController()) {
                for (pf::ViewController* screen : nav->viewControllers())
                    if (QByteArray(screen->metaObject()->className()) == "GXDirectDetailController" &&
                        screen->metaObject()->indexOfMethod("refreshHudong()") >= 0)
                        QMetaObject::invokeMethod(screen, "refreshHudong");
            }
            // Last on purpose: leaving pops this screen, and the walk through the navigation stack
            // above needs it still in place.
            leave();
        });
}

#include "moc_PostController.cpp"
