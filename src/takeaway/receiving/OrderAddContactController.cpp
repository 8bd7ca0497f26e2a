/*
 * Runs a form laid out as a table of three or four rows whose cells are built once in loadView and
 * kept as members. _showVerifyCode decides whether the code row exists: applyIsAdd sets it from
 * the mode, phoneChanged flips it while a number is edited, and a table reload makes the change
 * visible. sendCodeClick requests a code and starts a countdown that tick carries on;
 * okButtonClick checks the input, saves it and leaves the form. Both requests count their progress
 * indicator in _progressShown, which lets the destructor take back those still up.
 */
#include "takeaway/receiving/OrderAddContactController.h"

#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/order/TakeawayPickLook.h"
#include "takeaway/order/TakeawayPickRules.h"

namespace {

// The caption spans 14 to 29 points from the top of its row, clear of the field that contactField
// starts at 36. The caller has to add the label to a view.
pf::Label* contactCaption(const QString& text) {
    auto* label = new pf::Label(QRectF(14, 14, 150, 15));
    label->setFont(pf::Font::systemFont(14));
    label->setTextColor(TakeawayPickLook::hex("9c958d"));
    label->setBackgroundColor(Qt::transparent);
    label->setText(text);
    return label;
}

// With no border, the empty 18-point left view is what indents the text. The field ends at 36 + 48
// = 84, which leaves 8 points of a 92-point row below it.
pf::TextField* contactField(const QString& placeholder) {
    auto* field = new pf::TextField(QRectF(0, 36, 320, 48));
    field->setLeftView(new pf::View(QRectF(0, 0, 18, 48)));
    field->setLeftViewMode(pf::TextField::ViewMode::Always);
    field->setBorderStyle(pf::TextField::BorderStyle::None);
    field->setReturnKeyType(pf::TextField::ReturnKeyType::Done);
    field->setFont(pf::Font::systemFont(14));
    field->setPlaceholder(placeholder);
    field->setBackgroundColor(Qt::white);
    return field;
}

}  // namespace

CodeCell::CodeCell(const QString& reuseIdentifier) : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    _label = contactCaption(QStringLiteral("验证码"));
    contentView()->addSubview(_label);
    _txd = contactField(QStringLiteral("输入验证码"));
    _txd->setKeyboardType(pf::TextField::KeyboardType::NumbersAndPunctuation);
    contentView()->addSubview(_txd);
    _button = new pf::Button(QRectF(7, 123, 306, 42));
    _button->setBackgroundImage(TakeawayPickLook::stretched("com_bt_addbuy_normal.png"));
    _button->setBackgroundImage(TakeawayPickLook::stretched("com_bt_addbuy_pressed.png"),
                                pf::Control::Highlighted);
    _button->setTitle(QStringLiteral("发送验证码"));
    // The disabled state gets its own title because the button is disabled during the wait; later
    // title changes set both states too, so the countdown stays readable.
    _button->setTitle(QStringLiteral("发送验证码"), pf::Control::Disabled);
    contentView()->addSubview(_button);
}

OrderAddContactController::OrderAddContactController(QObject* parent) : ZuzOraCommenController(parent) {}

OrderAddContactController::~OrderAddContactController() {
    // A _timer of 0 means that no countdown is running.
    if (_timer) pf::Clock::shared().cancel(_timer);
    // Each show needs one hide, and a request still open has not made its own. With _progressShown
    // at 2, the loop hides twice.
    while (_progressShown > 0) {
        --_progressShown;
        GXActivity::hide(true);
    }
}

void OrderAddContactController::setIsAdd(bool isAdd) {
    _isAdd = isAdd;
    applyIsAdd();
}

// May run before the view exists: the null checks then skip the title or the reload, and
// viewDidLoad calls it again. It resets _showVerifyCode to the mode, which also undoes a row that
// phoneChanged opened.
void OrderAddContactController::applyIsAdd() {
    if (navbar()) navbar()->setTitle(_isAdd ? QStringLiteral("添加收货人") : QStringLiteral("编辑收货人"));
    _showVerifyCode = _isAdd;
    if (_table) _table->reloadData();
}

// Only stores the person; viewWillAppear copies the name and number into the fields.
void OrderAddContactController::setPersonItem(std::optional<commerce::Person> person) {
    _personItem = std::move(person);
}

pf::TableViewCell* OrderAddContactController::fieldCell(const QString& identifier, const QString& title,
                                                        pf::TextField* field) {
    auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, identifier);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    cell->contentView()->addSubview(contactCaption(title));
    field->setDelegate(this);
    cell->contentView()->addSubview(field);
    return cell;
}

void OrderAddContactController::loadView() {
    ZuzOraCommenController::loadView();
    view()->setBackgroundColor(TakeawayPickLook::hex("efeeec"));
    _table = new pf::TableView(contentRect());
    _table->setBackgroundColor(Qt::transparent);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setDataSource(this);
    _table->setDelegate(this);
    auto* tap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        closeKeyboard();
        _table->reloadData();
    });
    _table->addGestureRecognizer(tap);
    view()->addSubview(_table);

    _nameField = contactField(QStringLiteral("输入姓名"));
    _phoneField = contactField(QStringLiteral("输入手机号"));
    _phoneField->setKeyboardType(pf::TextField::KeyboardType::NumberPad);
    connect(_phoneField, &pf::TextField::textDidChange, this, [this] { phoneChanged(); });
    // cellForRow returns these members as they are, so they have to be set before the table asks
    // for its rows. The fields come first because fieldCell puts them into the cells.
    _nameCell = fieldCell(QStringLiteral("nameCell"), QStringLiteral("姓名"), _nameField);
    _phoneCell = fieldCell(QStringLiteral("phoneCell"), QStringLiteral("手机号"), _phoneField);
    _cellCode = new CodeCell();
    _cellCode->txd()->setDelegate(this);
    _cellCode->button()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { sendCodeClick(); });
    _okCell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("okCell"));
    _okCell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    _okCell->setBackgroundColor(Qt::transparent);
    _okButton = new pf::Button(QRectF(7, 20, 306, 42));
    _okButton->setBackgroundImage(TakeawayPickLook::stretched("com_bt_payment_normal.png"));
    _okButton->setBackgroundImage(TakeawayPickLook::stretched("com_bt_payment_pressed.png"),
                                  pf::Control::Highlighted);
    _okButton->setTitle(QStringLiteral("确认"));
    _okButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { okButtonClick(); });
    _okCell->contentView()->addSubview(_okButton);
}

void OrderAddContactController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    // The form loads nothing.
    hideLoadingView();
    applyIsAdd();
}

void OrderAddContactController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    view();  // the fields are made with the view
    // Happens on each appearance, so the stored person replaces what the two fields held. Without
    // a person they keep their text.
    if (_personItem) {
        _nameField->setText(_personItem->name);
        _phoneField->setText(_personItem->telephone);
    }
}

// Has to agree with codeIndex() and okIndex(): with the code row the order is name 0, phone 1,
// code 2, confirm 3; without it the confirm row moves up to 2.
int OrderAddContactController::numberOfRows(pf::TableView*, int) { return _showVerifyCode ? 4 : 3; }

pf::TableViewCell* OrderAddContactController::cellForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (indexPath.row == 0) return _nameCell;
    if (indexPath.row == 1) return _phoneCell;
    // While the code row is hidden codeIndex() is -1, which matches no row, so row 2 falls through
    // to the confirm cell.
    if (indexPath.row == codeIndex()) {
        // Stays set when the row is hidden again; okButtonClick reads the code field from then on.
        _codeRowBuilt = true;
        return _cellCode;
    }
    return _okCell;
}

double OrderAddContactController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (indexPath.row <= 1) return 92;
    // Holds the caption, the field and the send button, which ends at 123 + 42 = 165, with 12
    // points to spare.
    if (indexPath.row == codeIndex()) return 177;
    return 100;
}

// Needs the view to be loaded, as the fields and the code cell are used without a null check.
void OrderAddContactController::closeKeyboard() {
    _nameField->resignFirstResponder();
    _phoneField->resignFirstResponder();
    _cellCode->txd()->resignFirstResponder();
}

void OrderAddContactController::scrollViewWillBeginDragging(pf::ScrollView*) {
    closeKeyboard();
    _table->reloadData();
}

bool OrderAddContactController::textFieldShouldReturn(pf::TextField*) {
    closeKeyboard();
    _table->reloadData();
    return true;
}

void OrderAddContactController::phoneChanged() {
    // Adding shows the code row anyway, and without a stored person there is no number to compare
    // with. Changes made while the field is not being edited do not count as the user's.
    if (_isAdd || !_personItem || !_phoneField->isEditing()) return;
    const bool differs = _phoneField->text() != _personItem->telephone;
    // Reloads only when the answer flips, not on each keystroke. Deleting the last digit of the
    // stored number shows the row, deleting another changes nothing more, and typing both back
    // hides it.
    if (differs == _showVerifyCode) return;
    _showVerifyCode = differs;
    _table->reloadData();
    // The number keeps the keyboard while the rows change.
    pf::Clock::shared().schedule(
        200, [this] { _phoneField->becomeFirstResponder(); }, this);
}

void OrderAddContactController::textFieldDidBeginEditing(pf::TextField* textField) {
    const double keyboard = pf::Keyboard::shared().height();
    // A keyboard that covers nothing (the desktop's) needs no room.
    if (textField != _cellCode->txd() || keyboard <= 0) return;
    // The code field stays 40 points clear of the keyboard.
    const double bottom = _table->frame().top() + _table->rectForRow(pf::IndexPath{0, codeIndex()}).top() -
                          _table->contentOffset().y() + textField->frame().bottom();
    // Example: a view 568 high, a keyboard of 216, and a table at 64, unscrolled, whose code row
    // starts at 184. The field's bottom is 64 + 184 + 84 = 332, the overlap 332 + 40 - 352 = 20,
    // and the table moves up by 25.
    const double overlap = bottom + 40 - (view()->frame().height() - keyboard);
    if (overlap >= 1) moveTable(-(overlap + 5));
}

void OrderAddContactController::textFieldDidEndEditing(pf::TextField* textField) {
    // Only the code field ever shifts the table, so only its end of editing puts it back.
    if (textField == _cellCode->txd()) moveTable(0);
}

// y counts from contentRect(), not from where the table is now, so repeated calls do not add up
// and 0 restores the normal place.
void OrderAddContactController::moveTable(double y) {
    const QRectF content = contentRect();
    pf::View::animate(0.3, [this, content, y] { _table->setFrame(content.translated(0, y)); });
}

void OrderAddContactController::sendCodeClick() {
    // A running countdown blocks another request, even when this is called other than through the
    // disabled button.
    if (_leftSeconds > 0) return;
    const QString number = _phoneField->text();
    if (!TakeawayPickRules::isMobileNumber(number)) {
        GXTipView::showWithTitle(QStringLiteral("您输入的手机号不正确"));
        return;
    }
    closeKeyboard();
    moveTable(0);
    ++_progressShown;
    GXActivity::show(true);
    TakeawayService::sendPhoneCode(this, number, [this](std::monostate, const ServiceFailure& failure) {
        --_progressShown;
        GXActivity::hide(true);
        // The wait applies whatever the outcome.
        _leftSeconds = kWaitSeconds;
        GXTipView::showWithTitle(failure ? QStringLiteral("验证码发送失败")
                                         : QStringLiteral("验证码发送成功"));
        _currentResendButtonTitle = QStringLiteral("重新发送验证码(%1)").arg(_leftSeconds);
        _cellCode->button()->setTitle(_currentResendButtonTitle);
        _cellCode->button()->setTitle(_currentResendButtonTitle, pf::Control::Disabled);
        _cellCode->button()->setEnabled(false);
        // Two timers would both lower _leftSeconds, and the wait would run out at double speed.
        if (_timer) pf::Clock::shared().cancel(_timer);
        _timer = pf::Clock::shared().repeat(
            1000, [this] { tick(); }, this);
    });
}

// Runs once a second: the first call turns 30 into 29, and the thirtieth reaches 0, which stops
// the timer, restores the plain title and enables the button.
void OrderAddContactController::tick() {
    --_leftSeconds;
    if (_leftSeconds <= 0) {
        _currentResendButtonTitle = QStringLiteral("发送验证码");
        pf::Clock::shared().cancel(_timer);
        // Marks the timer as gone, so neither the destructor nor the next request cancels it
        // again.
        _timer = 0;
    } else {
        _currentResendButtonTitle = QStringLiteral("重新发送验证码(%1)").arg(_leftSeconds);
    }
    _cellCode->button()->setTitle(_currentResendButtonTitle);
    _cellCode->button()->setTitle(_currentResendButtonTitle, pf::Control::Disabled);
    _cellCode->button()->setEnabled(_leftSeconds <= 0);
}

void OrderAddContactController::okButtonClick() {
    closeKeyboard();
    // The checks go name, number, code; the first that fails shows its tip and ends the attempt
    // with nothing sent.
    const QString problem = TakeawayPickRules::nameProblem(_nameField->text());
    if (!problem.isEmpty()) {
        GXTipView::showWithTitle(problem);
        return;
    }
    if (!TakeawayPickRules::isMobileNumber(_phoneField->text())) {
        GXTipView::showWithTitle(QStringLiteral("您输入的手机号不正确"));
        return;
    }
    // Only an empty code is refused here; whether it is the right one is not checked in the form.
    if (_showVerifyCode && _cellCode->txd()->text().isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请输入验证码"));
        return;
    }
    // A new person has no ids yet, so -1 goes out for both.
    const qint64 id = _personItem ? _personItem->id : -1;
    const qint64 userId = _personItem ? _personItem->userId : -1;
    // No code at all while the code row never showed.
    const QString code = _codeRowBuilt ? _cellCode->txd()->text() : QString();
    // Goes by the stored person, as the ids do, and not by _isAdd. It is fixed before the request
    // because the success tip needs it later.
    const bool adding = !_personItem;
    ++_progressShown;
    GXActivity::show(true);
    TakeawayService::savePerson(this, id, userId, _nameField->text(), _phoneField->text(), code,
                                [this, adding](std::monostate, const ServiceFailure& failure) {
                                    // The count drops before the form can be popped; otherwise a
                                    // destructor run by the pop would hide the indicator a second
                                    // time.
                                    --_progressShown;
                                    GXActivity::hide(true);
                                    if (failure) {
                                        // The form stays open with its input, so the user can
                                        // correct it and confirm again.
                                        GXTipView::showWithTitle(failure.message());
                                        return;
                                    }
                                    GXTipView::showWithTitle(adding ? QStringLiteral("添加收货人成功")
                                                                    : QStringLiteral("编辑收货人成功"));
                                    if (navigationController())
                                        navigationController()->popViewController(true);
                                });
}

#include "moc_OrderAddContactController.cpp"
