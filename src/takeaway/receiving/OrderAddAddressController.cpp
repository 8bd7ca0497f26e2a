/*
 * Edits or creates a delivery address made of a school, a campus and a free-text place. The school
 * list is loaded first and fills the fields, from the given address or else from the first
 * entries. School and campus are picked in a chooser, whose answer comes back as an index; only
 * the place is typed. Confirming needs all three, joins them into one address text and saves it,
 * and a successful save leaves the page.
 */
#include "takeaway/receiving/OrderAddAddressController.h"

#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "services/TakeawayOrderText.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/order/TakeawayPickLook.h"

namespace {}  // namespace

OrderAddAddressController::OrderAddAddressController(QObject* parent) : ZuzOraCommenController(parent) {}

OrderAddAddressController::~OrderAddAddressController() {
    if (_chooser) _chooser->setDelegate(nullptr);
    // Gives back one hide for each save still waiting for its answer, so that the indicator's show
    // and hide calls stay paired when the page goes first.
    while (_progressShown > 0) {
        --_progressShown;
        GXActivity::hide(true);
    }
}

void OrderAddAddressController::setIsAdd(bool isAdd) {
    _isAdd = isAdd;
    applyIsAdd();
}

void OrderAddAddressController::applyIsAdd() {
    // There may be no bar yet when the mode is set; viewDidLoad applies the title again for that
    // case.
    if (navbar())
        navbar()->setTitle(_isAdd ? QStringLiteral("添加收货地址") : QStringLiteral("编辑收货地址"));
}

void OrderAddAddressController::loadView() {
    ZuzOraCommenController::loadView();
    view()->setBackgroundColor(TakeawayPickLook::hex("efeeec"));
    const QRectF content = contentRect();
    _scrollView = new pf::ScrollView(content);
    // At least 380 high, so that the button, which ends at 330 + 42 = 372, can be scrolled to in a
    // shorter content area.
    _scrollView->setContentSize(QSizeF(320, std::max(content.height(), 380.0)));
    // Only the place field is asked to give up editing, as the other two never begin it.
    _scrollView->addGestureRecognizer(new pf::TapGestureRecognizer(
        [this](pf::GestureRecognizer*) { _addressField->resignFirstResponder(); }));
    view()->addSubview(_scrollView);
    const auto addField = [this](const QString& title, double y, const QString& placeholder) {
        auto* label = new pf::Label(QRectF(14, y, 150, 15));
        label->setFont(pf::Font::systemFont(14));
        label->setTextColor(TakeawayPickLook::hex("9c958d"));
        label->setBackgroundColor(Qt::transparent);
        label->setText(title);
        _scrollView->addSubview(label);
        auto* field = new pf::TextField(QRectF(0, y + 22, 320, 48));
        // An empty view that serves as a margin: it moves the text 18 points in from the field's
        // edge.
        field->setLeftView(new pf::View(QRectF(0, 0, 18, 48)));
        field->setLeftViewMode(pf::TextField::ViewMode::Always);
        field->setBorderStyle(pf::TextField::BorderStyle::None);
        field->setReturnKeyType(pf::TextField::ReturnKeyType::Done);
        field->setFont(pf::Font::systemFont(14));
        field->setPlaceholder(placeholder);
        field->setBackgroundColor(Qt::white);
        field->setDelegate(this);
        _scrollView->addSubview(field);
        return field;
    };
    _schoolField = addField(QStringLiteral("学校"), 14, QStringLiteral("输入学校"));
    _areaField = addField(QStringLiteral("校区"), 103, QStringLiteral("输入校区"));
    _addressField = addField(QStringLiteral("地点"), 192, QStringLiteral("输入地点"));
    _okButton = new pf::Button(QRectF(7, 330, 306, 42));
    _okButton->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bt_payment_normal.png")).resizable({5, 5, 5, 5}));
    _okButton->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bt_payment_pressed.png")).resizable({5, 5, 5, 5}),
        pf::Control::Highlighted);
    _okButton->setTitle(QStringLiteral("确定"));
    _okButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { okButtonClick(); });
    _scrollView->addSubview(_okButton);
}

void OrderAddAddressController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    applyIsAdd();
    loadData(true);
}

void OrderAddAddressController::loadData(bool) {
    if (!_schoolPage) showLoadingView();
    // Numbers the request so that only the newest answer counts. If loads 1 and 2 are both
    // running, the answer to 1 finds _loadSeq at 2 and is dropped, whichever comes first.
    const quint64 seq = ++_loadSeq;
    TakeawayService::schools(this, _shopId,
                             [this, seq](TakeawayService::SchoolPage page, const ServiceFailure& failure) {
                                 if (seq != _loadSeq) return;
                                 if (failure) {
                                     // Once a list is there, a failed reload leaves it and the
                                     // fields as they are instead of covering them with the error
                                     // view.
                                     if (!_schoolPage) showErrorView();
                                     return;
                                 }
                                 schoolsArrived(std::move(page));
                             });
}

void OrderAddAddressController::schoolsArrived(commerce::Page<commerce::School> page) {
    _schoolPage = std::move(page);
    const auto& schools = _schoolPage->items;
    // An address being edited is matched by ids, not names. If its school is not in the list, no
    // school is chosen and confirming asks for one; if only its campus is missing, the school is
    // filled in but campus and place are not.
    if (_addressItem) {
        for (const auto& school : schools) {
            if (school.id != _addressItem->schoolId) continue;
            _currentSchool = school;
            _schoolField->setText(school.name);
            if (const auto campus = school.campus(_addressItem->campusId)) {
                _currentCampus = campus;
                _areaField->setText(campus->name);
                // Only the leading school and campus come off: a place that names them again keeps
                // its words.
                _addressField->setText(TakeawayOrderText::addressDetail(
                    _addressItem->address, _schoolField->text(), _areaField->text()));
            }
            break;
        }
    } else if (!schools.isEmpty()) {
        // A new address starts with the first school and, if that has any, its first campus.
        _currentSchool = schools.front();
        _schoolField->setText(_currentSchool->name);
        if (!_currentSchool->campuses.isEmpty()) {
            _currentCampus = _currentSchool->campuses.front();
            _areaField->setText(_currentCampus->name);
        }
    }
    hideLoadingView();
}

// The school and campus fields act as buttons: a touch opens the chooser, and refusing to edit
// keeps the keyboard away.
bool OrderAddAddressController::textFieldShouldBeginEditing(pf::TextField* textField) {
    if (textField == _schoolField) {
        openSchoolChooser();
        return false;
    }
    if (textField == _areaField) {
        openCampusChooser();
        return false;
    }
    return true;
}

void OrderAddAddressController::openSchoolChooser() {
    QStringList names;
    if (_schoolPage)
        for (const auto& school : _schoolPage->items) names.append(school.name);
    // The old chooser is cut off first. A single tag tells which list an answer belongs to, so a
    // late answer from it would be read against the new list.
    if (_chooser) _chooser->setDelegate(nullptr);
    _chooser = new ZuzOraAlertView(QStringLiteral("选择学校"), names);
    _chooser->setDelegate(this);
    _currentAlertTag = kSchoolChooser;
    view()->addSubview(_chooser);
}

void OrderAddAddressController::openCampusChooser() {
    // Campuses are listed from the chosen school, so there is nothing to offer before one is
    // chosen.
    if (!_currentSchool) {
        GXTipView::showWithTitle(QStringLiteral("请先选择学校"));
        return;
    }
    QStringList names;
    for (const auto& campus : _currentSchool->campuses) names.append(campus.name);
    if (_chooser) _chooser->setDelegate(nullptr);
    _chooser = new ZuzOraAlertView(QStringLiteral("选择校区"), names);
    _chooser->setDelegate(this);
    _currentAlertTag = kCampusChooser;
    view()->addSubview(_chooser);
}

// Both choosers answer here, and the index points into the list their names were built from, in
// the same order. An index outside it changes nothing: with three schools, 3 is ignored. Picking
// the school that is already chosen clears the campus as well.
void OrderAddAddressController::didClickAlertButton(int index) {
    if (_currentAlertTag == kSchoolChooser) {
        if (!_schoolPage || index < 0 || index >= _schoolPage->items.size()) return;
        _currentSchool = _schoolPage->items.at(index);
        _schoolField->setText(_currentSchool->name);
        // Another school always clears the campus.
        _currentCampus.reset();
        _areaField->setText(QString());
    } else if (_currentAlertTag == kCampusChooser) {
        if (!_currentSchool || index < 0 || index >= _currentSchool->campuses.size()) return;
        _currentCampus = _currentSchool->campuses.at(index);
        _areaField->setText(_currentCampus->name);
    }
}

bool OrderAddAddressController::textFieldShouldReturn(pf::TextField* textField) {
    textField->resignFirstResponder();
    return true;
}

void OrderAddAddressController::textFieldDidBeginEditing(pf::TextField* textField) {
    const double keyboard = pf::Keyboard::shared().height();
    // A keyboard that covers nothing (the desktop's) needs no room.
    if (textField != _addressField || keyboard <= 0) return;
    // The place stays 90 points above the keyboard.
    const double visible = _scrollView->frame().height() - keyboard;
    // With a scroll view 416 high and a keyboard of 216, 200 points stay visible; the place field
    // ends at 262, so the content moves up by 262 + 90 - 200 = 152. The lower bound of 0 leaves it
    // still when there is room enough.
    const double y = std::max(0.0, textField->frame().bottom() + 90 - visible);
    _scrollView->setContentOffset(QPointF(0, y));
}

void OrderAddAddressController::textFieldDidEndEditing(pf::TextField* textField) {
    if (textField == _addressField) _scrollView->setContentOffset(QPointF(0, 0));
}

void OrderAddAddressController::okButtonClick() {
    _addressField->resignFirstResponder();
    // Checked from the top field down; the first gap shows its message and nothing is sent.
    if (!_currentSchool) {
        GXTipView::showWithTitle(QStringLiteral("请选择学校"));
        return;
    }
    if (!_currentCampus) {
        GXTipView::showWithTitle(QStringLiteral("请选择校区"));
        return;
    }
    if (_addressField->text().isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请输入地址"));
        return;
    }
    // The counterpart of addressDetail in schoolsArrived, which takes the leading school and
    // campus off again for editing.
    const QString address =
        TakeawayOrderText::addressText(_currentSchool->name, _currentCampus->name, _addressField->text());
    // A new address has no ids yet and passes -1 for both.
    const qint64 id = _addressItem ? _addressItem->id : -1;
    const qint64 userId = _addressItem ? _addressItem->userId : -1;
    // Taken from the address itself, as _isAdd only chooses the title, and captured by value so
    // that the message fits the request that was sent.
    const bool editing = _addressItem.has_value();
    // Counted for the destructor, which has to undo the indicator if the page goes before the
    // answer.
    ++_progressShown;
    GXActivity::show(true);
    TakeawayService::saveAddress(this, id, userId, _currentSchool->id, _currentCampus->id, address,
                                 [this, editing](std::monostate, const ServiceFailure& failure) {
                                     --_progressShown;
                                     GXActivity::hide(true);
                                     if (failure) {
                                         GXTipView::showWithTitle(editing ? QStringLiteral("编辑地址失败")
                                                                          : QStringLiteral("新增地址失败"));
                                         // The page stays open with its fields untouched, so the
                                         // user can try again.
                                         return;
                                     }
                                     GXTipView::showWithTitle(editing ? QStringLiteral("编辑地址成功")
                                                                      : QStringLiteral("新增地址成功"));
                                     if (navigationController())
                                         navigationController()->popViewController(true);
                                 });
}

#include "moc_OrderAddAddressController.cpp"
