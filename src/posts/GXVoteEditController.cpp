/*
 * Edits the options of a vote and whether one or several may be chosen. Each row writes its text
 * straight into an item shared with the vote, so the model is current at every keystroke and
 * giving up means restoring the copy taken in viewDidLoad(). Adding and deleting change the vote
 * and the list of rows together, then handleUI() derives the buttons and the scroll height from
 * both. Done and back both drop empty options before leave() pops the screen.
 */
#include "posts/GXVoteEditController.h"

#include "kit/UIColorHex.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"

#include "posts/GXViewsGoneGuard.h"

#include <QPointer>

VoteEditItemView::VoteEditItemView(const QRectF& frame, std::shared_ptr<VoteEditItem> item,
                                   VoteItemEditing* delegate)
    : pf::View(frame), _item(std::move(item)), _delegate(delegate) {
    const double h = frame.height();
    _labTitle = new pf::Label(QRectF(0, 0, 60, h));
    _labTitle->setFont(pf::Font::systemFont(14));
    _labTitle->setTextColor(Qt::black);
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    addSubview(_labTitle);
    auto* bg = new pf::ImageView(QRectF(70, 0, 190, h));
    bg->setImage(
        pf::Image::named(QStringLiteral("com_searchbox_1")).resizable(pf::EdgeInsets{17, 17, 17, 17}));
    addSubview(bg);
    _txd = new pf::TextField(QRectF(80, 0, 175, h));
    _txd->setFont(pf::Font::systemFont(14));
    _txd->setAutocapitalization(false);
    _txd->setAutocorrection(false);
    _txd->setPlaceholder(QStringLiteral("选项描述不超过15个字"));
    _txd->setClearButtonMode(pf::TextField::ViewMode::WhileEditing);
    _txd->setText(_item->content);
    _txd->setDelegate(this);
    // The item is shared with the vote, so there is no separate step that collects the texts when
    // the screen closes.
    _txd->addAction(pf::Control::EditingChanged, [this](pf::Control*) { _item->content = _txd->text(); });
    addSubview(_txd);
    _btnDelete = new pf::Button(QRectF(270, (h - 30) / 2, 40, 30));
    _btnDelete->setTitle(QStringLiteral("删除"));
    _btnDelete->titleLabel()->setFont(pf::Font::systemFont(14));
    _btnDelete->setTitleColor(UIColorHex::hexChangeFloat("41abbb"));
    _btnDelete->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_blue_bg_normal")));
    _btnDelete->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_blue_bg_pressed")),
                                   pf::Control::Highlighted);
    // Hidden until handleUI() finds enough options for one to be deleted.
    _btnDelete->setHidden(true);
    _btnDelete->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_delegate) _delegate->voteItemDidClickDelete(this);
    });
    addSubview(_btnDelete);
    refreshTitle();
}

void VoteEditItemView::refreshTitle() {
    // Ordinals count from 0 and titles from 1: ordinal 0 reads "选项1".
    _labTitle->setText(QStringLiteral("选项%1").arg(_item->ordinal + 1));
}

bool VoteEditItemView::textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                                       const QString& replacement) {
    // Checks the length the text would have after the edit: with 10 characters, replacing 2 by 5
    // gives 13. The size is counted in UTF-16 units, so a character outside the basic plane takes
    // two.
    return textField->text().size() - range.length + replacement.size() <= kMaxText;
}

bool VoteEditItemView::textFieldShouldReturn(pf::TextField* textField) {
    textField->resignFirstResponder();
    return true;
}

GXVoteEditController::GXVoteEditController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("投票选项编辑"));
}

GXVoteEditController::~GXVoteEditController() {
    // The guard's callback writes _viewsGone, a member that no longer exists when the views are
    // destroyed after this body.
    if (_guard) _guard->disarm();
    // The views go after this: the keyboard they let go must not call back into the screen.
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
    if (_alert) _alert->setDelegate(nullptr);
    // Once the views are gone the row pointers in _arrViews dangle, so the rows are touched only
    // while the flag is still false.
    if (!_viewsGone)
        for (VoteEditItemView* row : _arrViews) row->txd()->setDelegate(nullptr);
}

void GXVoteEditController::loadView() {
    GXController::loadView();
    navbar()->setTitle(QStringLiteral("投票选项编辑"));
    // The button actions hold a guarded pointer, so a tap that arrives after the controller is
    // gone does nothing.
    QPointer<GXVoteEditController> self(this);
    auto* done = new pf::Button(QRectF(0, 0, 44, 44));
    done->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_normal")));
    done->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_pressed")),
                             pf::Control::Highlighted);
    done->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->buttonDoneClicked();
    });
    navbar()->setRighView(done);

    // The guard must stay ahead of the scroll view: views go in the order they were added, and the
    // flag has to be set before the scroll view and its rows disappear.
    view()->addSubview(_guard = new GXViewsGoneGuard([this] { _viewsGone = true; }));
    _scroll = new pf::ScrollView(contentRect());
    _scroll->setBackgroundColor(Qt::transparent);
    _scroll->setBounces(true);
    view()->addSubview(_scroll);
    auto radio = [this](double x, const QString& title) {
        auto* button = new pf::Button(QRectF(x, 0, 160, 40));
        button->setTitle(title);
        button->setTitleColor(Qt::black);
        button->setImage(pf::Image::named(QStringLiteral("com_radiobox_normal")));
        button->setImage(pf::Image::named(QStringLiteral("com_radiobox_selected")), pf::Control::Highlighted);
        button->setImage(pf::Image::named(QStringLiteral("com_radiobox_selected")), pf::Control::Selected);
        button->setBackgroundColor(UIColorHex::hexChangeFloat("dfdfdf"));
        _scroll->addSubview(button);
        return button;
    };
    _btnSingle = radio(0, QStringLiteral("单选"));
    _btnMultiple = radio(160, QStringLiteral("多选"));
    _btnSingle->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->buttonSingleClicked();
    });
    _btnMultiple->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->buttonMultipleClicked();
    });
    auto* divider = new pf::View(QRectF(160, 4, 1, 32));
    divider->setBackgroundColor(UIColorHex::hexChangeFloat("c0bfbf"));
    _scroll->addSubview(divider);

    // The y of 0 is provisional; handleUI() places the button under the last row.
    _btnAddMore = new pf::Button(QRectF(105, 0, 110, 32));
    _btnAddMore->titleLabel()->setFont(pf::Font::boldSystemFont(16));
    _btnAddMore->setTitle(QStringLiteral("添加更多选项"));
    _btnAddMore->setTitleColor(Qt::white);
    const pf::EdgeInsets caps{11, 10, 11, 10};
    _btnAddMore->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_a1_normal")).resizable(caps));
    _btnAddMore->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_a1_pressed")).resizable(caps),
                                    pf::Control::Selected);
    _btnAddMore->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->buttonAddClicked();
    });
    _scroll->addSubview(_btnAddMore);
}

void GXVoteEditController::viewDidLoad() {
    GXController::viewDidLoad();
    if (!_vote) _vote = std::make_shared<VoteEdit>();
    if (_vote->arrItems.isEmpty()) {
        _vote->addItem();
        _vote->addItem();
    }
    // The copy is taken after the two blank options are added, so they belong to the starting
    // point and do not count as a change made by the user.
    _voteOriginal = VoteEdit::voteFromVote(*_vote);
    for (int i = 0; i < _vote->arrItems.size(); ++i)
        _arrViews.append(makeRow(_vote->arrItems[i], kFirstRow + i * kRowStep));
    handleUI(false);
    _keyboardObserver = pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            if (_viewsGone) return;
            // Keyboard events before the screen has first appeared leave the layout alone.
            if (!_everin) return;
            // The frame is worked out from the full content area each time, so repeated show
            // events do not shrink it further. A height of 400 with a keyboard of 216 gives 184,
            // and hiding gives 400 again.
            QRectF frame = contentRect();
            if (event == pf::Keyboard::Event::WillShow)
                frame.setHeight(frame.height() - info.endFrame.height());
            if (event == pf::Keyboard::Event::WillShow || event == pf::Keyboard::Event::WillHide)
                _scroll->setFrame(frame);
        },
        this);
}

void GXVoteEditController::viewDidAppear(bool animated) {
    GXController::viewDidAppear(animated);
    _everin = true;
}

VoteEditItemView* GXVoteEditController::makeRow(const std::shared_ptr<VoteEditItem>& item, double y) {
    auto* row = new VoteEditItemView(QRectF(0, y, _scroll->bounds().width(), kRowHeight), item, this);
    _scroll->addSubview(row);
    return row;
}

void GXVoteEditController::handleUI(bool animated) {
    Q_UNUSED(animated);  // the frames are final at once; the movement is decoration
    _btnSingle->setSelected(_vote->isSingle);
    _btnMultiple->setSelected(!_vote->isSingle);
    // Deleting is offered from three options on, which keeps at least two: after one of three is
    // deleted, the buttons disappear.
    const bool deletable = _vote->arrItems.size() >= 3;
    for (VoteEditItemView* row : _arrViews) row->btnDelete()->setHidden(!deletable);
    const bool full = _vote->arrItems.size() >= VoteEdit::kMaxItems;
    _btnAddMore->setHidden(full);
    // Without rows this stands 15 above the first row's place, so the add button lands exactly at
    // kFirstRow.
    const double lastBottom = _arrViews.isEmpty() ? kFirstRow - 15 : _arrViews.last()->frame().bottom();
    _btnAddMore->setFrame(QRectF(105, lastBottom + 15, 110, 32));
    // The content ends at the add button, or at the last row when the button is hidden. With a
    // last row ending at 200 the button spans 215 to 247 and the height is 247; for a full vote it
    // is 200.
    _scroll->setContentSize(
        QSizeF(_scroll->bounds().width(), full ? lastBottom : _btnAddMore->frame().bottom()));
}

void GXVoteEditController::buttonSingleClicked() {
    _vote->isSingle = true;
    handleUI(false);
}

void GXVoteEditController::buttonMultipleClicked() {
    _vote->isSingle = false;
    handleUI(false);
}

void GXVoteEditController::buttonAddClicked() {
    if (_vote->arrItems.size() >= VoteEdit::kMaxItems) return;
    // The gap of 15 has to match kRowStep less kRowHeight, because viewDidLoad() places rows by
    // kRowStep and a deletion moves them by it.
    const double y = _arrViews.isEmpty() ? kFirstRow : _arrViews.last()->frame().bottom() + 15;
    _arrViews.append(makeRow(_vote->addItem(), y));
    handleUI(true);
}

void GXVoteEditController::voteItemDidClickDelete(VoteEditItemView* row) {
    const qsizetype at = _arrViews.indexOf(row);
    // A row that has already been taken out stays alive until its deferred deletion, so a second
    // tap on it ends here.
    if (at < 0) return;
    row->txd()->resignFirstResponder();
    // The vote changes before the loop because refreshTitle() reads the ordinal from the item.
    // Deleting the second of four rows then retitles the last two and moves each up by one step.
    _vote->removeItem(row->item());
    _arrViews.removeAt(at);
    for (qsizetype i = at; i < _arrViews.size(); ++i) {
        VoteEditItemView* later = _arrViews[i];
        later->refreshTitle();
        later->setFrame(later->frame().translated(0, -kRowStep));
    }
    row->txd()->setDelegate(nullptr);
    row->removeFromSuperview();
    // Deletion is deferred because this runs inside the action of the row's own delete button.
    row->deleteLater();
    handleUI(true);
}

void GXVoteEditController::buttonDoneClicked() {
    _vote->dropEmptyItems();
    leave();
}

void GXVoteEditController::leave() {
    // The keyboard is let go while the rows still exist; popping the screen comes last.
    for (VoteEditItemView* row : _arrViews) row->txd()->resignFirstResponder();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void GXVoteEditController::back(pf::Control*) {
    // The edits are already in the vote, so leaving with changes needs a confirmation and the
    // decision falls in clickedButtonAtIndex().
    if (_voteOriginal && _vote->hasChange(*_voteOriginal)) {
        auto* alert = new pf::AlertView(QString(), QStringLiteral("真的要放弃编辑投票选项吗？"), this,
                                        QStringLiteral("确认"), {QStringLiteral("取消")});
        _alert = alert;
        alert->show();
        return;
    }
    // Unchanged: only the empty options the editor itself offered go, so an untouched new vote
    // does not reach the composer as a vote of two empty options.
    _vote->dropEmptyItems();
    leave();
}

void GXVoteEditController::clickedButtonAtIndex(pf::AlertView*, int index) {
    // Index 0 confirms giving up; any other button keeps the editor open with the edits in place.
    if (index != 0) return;
    // The restored copy may contain the two blank options of a new vote, so the way out goes
    // through buttonDoneClicked(), which drops them.
    _vote->restore(*_voteOriginal);
    buttonDoneClicked();
}

#include "moc_GXVoteEditController.cpp"
