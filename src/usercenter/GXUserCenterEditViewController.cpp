/*
 * Shows a profile in a four-section table and saves each edited field with a request of its own.
 * _userInfo holds the values known to be saved and _userInfoEditing the ones on show; a load from
 * the server sets both. Typing updates the editing copy and the end of editing saves it, while the
 * other rows open a chooser whose answer takes the same two steps. A successful save copies the
 * sent field into _userInfo, and a failed one may put the saved choice back. The keyboard handling
 * starts from the content size that refreshUI records, so rows are reloaded through that method.
 */
#include "usercenter/GXUserCenterEditViewController.h"

#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/ActionSheet.h"
#include "platform/DatePicker.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/NSStringExtend.h"
#include "platform/NavigationController.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/UserDefaults.h"
#include "services/GXBuildManager.h"
#include "services/GXDistrict.h"
#include "services/ServiceFailure.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXSignatureController.h"
#include "usercenter/UserCenterService.h"
#include "userrows/CellForUserCenterEdit.h"
#include "userrows/GXAcademyController.h"
#include "userrows/HometownController.h"
#include "userrows/UserProfileService.h"
#include "users/Nickname.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

constexpr double kEditRowHeight = 50;
constexpr double kSignatureLabelWidth = 210;
constexpr double kSignatureHeightWidth = 230;
constexpr double kKeyboardShrink = 230;
constexpr double kEditAnimation = 0.3;
constexpr int kMaxSignatureUnits = 140;
const QColor kSignatureTitleColour(68, 75, 77);
const QColor kSignaturePlaceholderColour(0xc5, 0xca, 0xcd);

// The position is the row number: numberOfRows, cellForRow and didSelectRow count on this order.
// The texts matter as well, since an edited field is recognised by its row's title; a changed
// title has to be changed in those comparisons too.
const char* const kSchoolTitles[] = {"学院", "入学", "专业", "家乡", "生日", "性别"};
const char* const kContactTitles[] = {"QQ", "Email", "手机"};

// Unchanged: both absent, or equal (an absent saved value against a present one is a change).
bool unchanged(const QString& saved, const QString& working) {
    if (saved.isNull() && working.isNull()) return true;
    // QString's == finds a null and an empty string equal, so absence is compared first. A saved
    // null against a working empty text is thus a change, which == alone would miss.
    if (saved.isNull() != working.isNull()) return false;
    return saved == working;
}

// Measures with the system font at 14, the one the signature label is given in cellForRow; the two
// have to stay the same for the label to fit its text.
double textHeight(const QString& text, double width) {
    return pf::Font::sizeOfText(text, pf::Font::systemFont(14), QSizeF(width, 1000),
                                pf::LineBreakMode::WordWrap)
        .height();
}

}  // namespace

GXUserCenterEditViewController::GXUserCenterEditViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("资料编辑"));
}

// Gives back each progress display that is still counted, as GXActivity is not owned by this
// screen and would otherwise stay up. The observer and the table's two pointers go as well, so
// that neither calls into a destroyed object.
GXUserCenterEditViewController::~GXUserCenterEditViewController() {
    while (_progressShown > 0) hideProgress();
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXUserCenterEditViewController::loadView() {
    GXController::loadView();
    _table = new pf::TableView(contentRect());
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
    // A touch on the screen outside the table ends the editing of the current field.
    _outsideTap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_currentTextField) _currentTextField->resignFirstResponder();
    });
    _outsideTap->setCancelsTouchesInView(false);
    // The table is a subview of view(), so its frame and the touch are in the same coordinates.
    // Touches inside it are left to the table and to didSelectRow.
    _outsideTap->setShouldBegin([this](pf::GestureRecognizer* tap) {
        return !_table || !_table->frame().contains(tap->locationInView(view()));
    });
    view()->addGestureRecognizer(_outsideTap);
}

void GXUserCenterEditViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("资料编辑"));
    if (navbar()) navbar()->setTitle(QStringLiteral("资料编辑"));
    showBackToRootButton();
    loadDataFormServer();
    // Draws the rows while the request is under way and records a first content size; the answer
    // refreshes them again.
    refreshUI();
}

void GXUserCenterEditViewController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // Zero stands for no observer. The check keeps a second appearance in a row from registering
    // twice, which would handle each keyboard event twice.
    if (!_keyboardObserver)
        _keyboardObserver = pf::Keyboard::shared().addObserver(
            [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) { keyboardMoved(event, info); },
            this);
}

void GXUserCenterEditViewController::viewWillDisappear(bool animated) {
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
    // Back to zero, so that the next appearance registers again and the destructor does not remove
    // the same observer once more.
    _keyboardObserver = 0;
    GXController::viewWillDisappear(animated);
}

// Counts this screen's own displays, because a load and several saves can overlap. With two
// requests running the count is 2, and the first answer takes back just its own.
void GXUserCenterEditViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXUserCenterEditViewController::hideProgress() {
    // A surplus call stops here, so this screen does not hide a display it has not shown.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXUserCenterEditViewController::refreshUI() {
    if (!_table) return;
    _table->reloadData();
    // The size without a keyboard, taken right after the reload. keyboardMoved adds the keyboard's
    // height to it and returns to it afterwards, so a reload that skipped this line would leave an
    // outdated size to return to.
    _contentSizePrimary = _table->contentSize();
}

void GXUserCenterEditViewController::loadDataFormServer() {
    showProgress();
    UserCenterService::userInfo(this, [this](std::optional<GXUserInfo> info, const ServiceFailure& failure) {
        hideProgress();
        // Asked first, because a transport failure would also pass the general test below, and it
        // has a tip of its own. Either kind of failure leaves both copies as they were.
        if (failure.isTransport()) {
            GXTipView::tipNetworkFail();
        } else if (failure) {
            GXTipView::showWithTitle(UserProfileService::refusalText(failure));
        } else {
            // Both copies take the same answer, so right after a load no field counts as changed.
            _userInfo.synchronizeWith(info ? &*info : nullptr);
            _userInfoEditing.synchronizeWith(info ? &*info : nullptr);
        }
        refreshUI();
    });
}

// The key names the field for the server and also selects it in markSaved and
// restoreUnsavedChoice. The caller has to put the new value into _userInfoEditing first, as the
// snapshot below is taken from there.
void GXUserCenterEditViewController::saveInfoToServerWith(const QVariant& value, const QString& key) {
    QList<QPair<QString, QString>> fields;
    // The birthday goes along with every other field, taken from the saved copy so that an unsaved
    // choice does not slip in. When the birthday itself is being saved it is left out here, or it
    // would be in the request twice.
    if (key != QLatin1String("birthday"))
        fields.append(
            {QStringLiteral("birthday"), _userInfo.birthday.isNull() ? QString("") : _userInfo.birthday});
    // Text passes by its type, other values if they can become a number: the int 2 chosen as sex
    // is sent as "2". A value that is neither is not added.
    if (value.typeId() == QMetaType::QString || value.canConvert<double>())
        fields.append({key, value.toString()});
    // What this request sends: its answer marks that as saved, whatever the rows hold by then (a
    // later edit of the same field may be on its way, or refused already).
    const GXUserInfo sent = _userInfoEditing;
    showProgress();
    UserProfileService::saveUserInfo(this, fields, [this, key, sent](bool, const ServiceFailure& failure) {
        hideProgress();
        if (failure) {
            // The rows are reloaded only if a choice was really put back; otherwise they already
            // show what they should.
            if (restoreUnsavedChoice(key, sent)) refreshUI();
            if (failure.isTransport()) return (void)GXTipView::tipNetworkFail();
            return (void)GXTipView::showWithTitle(UserProfileService::refusalText(failure));
        }
        // Only the field the server took counts as saved: another field whose save failed keeps
        // showing as changed.
        markSaved(key, sent);
        // The nickname is also held by the session's model and, if an automatic login is stored,
        // in the user defaults. Both take the name that was sent, not what the field may hold by
        // now.
        if (key == QLatin1String("nameUser")) {
            if (GXUserCenterModel* me = GXUserCenterModel::current()) me->mdlNameUser = sent.name;
            pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
            if (defaults.objectForKey(QStringLiteral("autologinpassword")).isValid()) {
                defaults.setObject(sent.name, QStringLiteral("loingName"));
                defaults.synchronize();
            }
        }
        if (GXAppContext* app = GXAppContext::shared()) app->acquireCurrentUser(false, true);
        GXTipView::showWithTitle(QStringLiteral("修改成功"));
    });
}

// Copies the one field the key names and leaves the others alone; an unknown key changes nothing.
// A new editable field needs its branch here, or it would go on counting as changed after a
// successful save.
void GXUserCenterEditViewController::markSaved(const QString& key, const GXUserInfo& w) {
    GXUserInfo& s = _userInfo;
    if (key == QLatin1String("nameUser"))
        s.name = w.name;
    else if (key == QLatin1String("introduction"))
        s.introduction = w.introduction;
    else if (key == QLatin1String("codeDepartment"))
        s.academy = w.academy;
    else if (key == QLatin1String("schoolYear"))
        s.schoolYear = w.schoolYear;
    else if (key == QLatin1String("major"))
        s.special = w.special;
    else if (key == QLatin1String("districtCode")) {
        // One key covers code and name. Both have to follow, because districtChosen compares both.
        s.hometownCode = w.hometownCode;
        s.hometownName = w.hometownName;
    } else if (key == QLatin1String("birthday"))
        s.birthday = w.birthday;
    else if (key == QLatin1String("codeSex"))
        s.sex = w.sex;
    else if (key == QLatin1String("qq"))
        s.qq = w.qq;
    else if (key == QLatin1String("mail"))
        s.mail = w.mail;
    else if (key == QLatin1String("mobile"))
        s.mobile = w.mobile;
}

// Returns a chosen row to its saved value after a failed save, provided it still shows what that
// request sent, and tells whether it did. Say 2012 is saved and 2013, then 2014 are chosen: the
// failure of 2013 finds 2014 on show and changes nothing, while the failure of 2014 brings 2012
// back.
bool GXUserCenterEditViewController::restoreUnsavedChoice(const QString& key, const GXUserInfo& sent) {
    GXUserInfo& e = _userInfoEditing;
    const GXUserInfo& s = _userInfo;
    const auto restore = [](auto& shown, const auto& chosen, const auto& saved) {
        if (shown != chosen) return false;
        shown = saved;
        return true;
    };
    if (key == QLatin1String("codeDepartment")) {
        if (!e.academy.isEqualToAcademy(sent.academy)) return false;
        e.academy = s.academy;
        return true;
    }
    if (key == QLatin1String("schoolYear")) return restore(e.schoolYear, sent.schoolYear, s.schoolYear);
    // The code alone decides whether the choice is still the sent one; the name is put back with
    // it.
    if (key == QLatin1String("districtCode")) {
        if (e.hometownCode != sent.hometownCode) return false;
        e.hometownCode = s.hometownCode;
        e.hometownName = s.hometownName;
        return true;
    }
    if (key == QLatin1String("birthday")) return restore(e.birthday, sent.birthday, s.birthday);
    if (key == QLatin1String("codeSex")) return restore(e.sex, sent.sex, s.sex);
    // Typed fields and the signature end up here: their text stays in the row after a failed save,
    // so it can be corrected instead of typed again.
    return false;
}

int GXUserCenterEditViewController::numberOfSections(pf::TableView*) { return 4; }

// The counts 6 and 3 are the lengths of the two title arrays, which cellForRow indexes by row
// without checking.
int GXUserCenterEditViewController::numberOfRows(pf::TableView*, int section) {
    switch (section) {
        case NameSection:
        case SignSection:
            return 1;
        case SchoolSection:
            return 6;
        case QQSection:
            return 3;
        default:
            return 0;
    }
}

pf::TableViewCell* GXUserCenterEditViewController::cellForRow(pf::TableView* tableView,
                                                              const pf::IndexPath& indexPath) {
    const GXUserInfo& w = _userInfoEditing;
    if (indexPath.section == SignSection) {
        // Built anew on each call, so that label and backgrounds get their size from the current
        // text. The remaining rows are reused and have their contents set again further down.
        auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("signcell"));
        cell->setBackgroundColor(Qt::transparent);
        auto* title = new pf::Label(QRectF(15, 16, 70, 20));
        title->setText(QStringLiteral("签名"));
        title->setFont(pf::Font::systemFont(16));
        title->setTextColor(kSignatureTitleColour);
        title->setBackgroundColor(Qt::transparent);
        cell->contentView()->addSubview(title);
        const double h = textHeight(w.introduction, kSignatureLabelWidth);
        auto* value = new pf::Label(QRectF(90, 15, kSignatureLabelWidth, std::max(h, 20.0)));
        value->setFont(pf::Font::systemFont(14));
        value->setNumberOfLines(0);
        value->setBackgroundColor(Qt::transparent);
        const bool empty = w.introduction.isEmpty();
        value->setText(empty ? QStringLiteral("点击输入") : w.introduction);
        value->setTextColor(empty ? kSignaturePlaceholderColour : QColor(Qt::black));
        // The same colour as unselected, so a placeholder stays grey while the row is pressed.
        value->setHighlightedTextColor(value->textColor());
        value->setObjectName(QStringLiteral("signatureValue"));
        cell->contentView()->addSubview(value);
        // Adds 15 above and 15 below the text, but does not go under the common row height: a text
        // 17 high gives 47 and so 50, one 60 high gives 90.
        const double height = std::max(h + 30, kEditRowHeight);
        // Each state gets a view and an image of its own, since a view can sit in only one parent.
        for (bool selected : {false, true}) {
            auto* background = new pf::View();
            auto* image = new pf::ImageView(QRectF(4, 0, 312, height));
            image->setImage(GXCell::imageForType(GXCell::Single, selected));
            background->addSubview(image);
            selected ? cell->setSelectedBackgroundView(background) : cell->setBackgroundView(background);
        }
        return cell;
    }
    auto* cell = static_cast<CellForUserCenterEdit*>(
        tableView->dequeueReusableCell(QString::fromLatin1(CellForUserCenterEdit::kReuseIdentifier)));
    if (!cell) {
        cell = new CellForUserCenterEdit();
        // Connected once, when the cell is made; doing it on reuse would report each change
        // several times. The handler needs no row number, because fieldChanged asks for the row's
        // current title.
        connect(cell->txtfContent(), &pf::TextField::textDidChange, this,
                [this, field = QPointer<pf::TextField>(cell->txtfContent())] {
                    if (field) fieldChanged(field);
                });
    }
    cell->txtfContent()->setDelegate(this);
    QString title;
    QString text;
    bool editable = false;
    auto shown = [](const QString& value) { return value.isEmpty() ? QString() : value; };
    if (indexPath.section == NameSection) {
        title = QStringLiteral("昵称");
        text = w.name;
        editable = true;
    } else if (indexPath.section == SchoolSection) {
        title = QString::fromUtf8(kSchoolTitles[indexPath.row]);
        switch (indexPath.row) {
            case 0:
                text = w.academy.name.toString();
                break;
            case 1:
                text = w.schoolYear;
                break;
            case 2:
                text = w.special;
                editable = true;
                break;
            case 3:
                text = w.hometownName;
                break;
            case 4:
                text = w.birthday;
                break;
            default:
                text = w.strSex();
                break;
        }
    } else {
        title = QString::fromUtf8(kContactTitles[indexPath.row]);
        text = indexPath.row == 0 ? shown(w.qq) : indexPath.row == 1 ? w.mail : shown(w.mobile);
        editable = true;
    }
    // More than a label: the field handlers read this title back to learn which value the text
    // belongs to. It is therefore set before the text, while a reused cell may still carry its
    // former title.
    cell->lblTitle()->setText(title);
    cell->txtfContent()->setText(text);
    // Rows answered by a chooser show their value in the same kind of field, but it takes no
    // typing.
    cell->txtfContent()->setEnabled(editable);
    const int count = numberOfRows(tableView, indexPath.section);
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    return cell;
}

double GXUserCenterEditViewController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (indexPath.section != SignSection || _userInfoEditing.introduction.isNull()) return kEditRowHeight;
    return std::max(textHeight(_userInfoEditing.introduction, kSignatureHeightWidth) + 30, kEditRowHeight);
}

double GXUserCenterEditViewController::heightForHeader(pf::TableView*, int section) {
    return section == NameSection ? 8 : 4;
}

pf::View* GXUserCenterEditViewController::viewForHeader(pf::TableView*, int) {
    auto* header = new pf::View();
    header->setBackgroundColor(Qt::transparent);
    return header;
}

namespace {

// The row a field sits in: its superview, or that view's superview.
CellForUserCenterEdit* rowOfField(const pf::TextField* field) {
    if (!field) return nullptr;
    // Climbs two levels at most. A row whose own content field is a different one counts as no
    // row.
    pf::View* up = field->superview();
    for (int i = 0; i < 2 && up; ++i, up = up->superview())
        if (auto* row = qobject_cast<CellForUserCenterEdit*>(up))
            return row->txtfContent() == field ? row : nullptr;
    return nullptr;
}

}  // namespace

// Gives nothing for a null field, before the table exists, or for a field outside such a row, so
// callers may pass _currentTextField unchecked.
std::optional<pf::IndexPath> GXUserCenterEditViewController::indexPathOfField(
    const pf::TextField* field) const {
    CellForUserCenterEdit* row = rowOfField(field);
    if (!_table || !row) return std::nullopt;
    return _table->indexPathForCell(row);
}

// Answers with an empty title for a foreign field; it matches none of the titles the callers
// compare with, so such a field is neither restricted nor saved. The second lookup needs no null
// check, because an index path is found only for an existing row.
QString GXUserCenterEditViewController::titleOfField(const pf::TextField* field) const {
    // Only this table's rows count.
    if (!indexPathOfField(field)) return {};
    return rowOfField(field)->lblTitle()->text();
}

pf::TextField* GXUserCenterEditViewController::fieldAt(const pf::IndexPath& indexPath) const {
    // The signature's cell is of another class, so the cast gives null for it and there is no
    // field to edit.
    auto* row = _table ? qobject_cast<CellForUserCenterEdit*>(_table->cellForRow(indexPath)) : nullptr;
    return row ? row->txtfContent() : nullptr;
}

bool GXUserCenterEditViewController::textFieldShouldChangeCharacters(pf::TextField* textField,
                                                                     pf::TextRange range,
                                                                     const QString& replacement) {
    // Deleting is allowed in any case, so a value that is already too long can still be shortened.
    if (replacement.isEmpty()) return true;
    // The length after the change: 10 characters with 2 of them replaced by 3 make 11, which a
    // mobile number may just have.
    const int n = int(textField->text().size()) - range.length + int(replacement.size());
    const QString title = titleOfField(textField);
    static const QRegularExpression kDigits(QStringLiteral("^\\d*$"));
    static const QRegularExpression kMailCharacter(QStringLiteral("[a-zA-Z0-9@.]"));
    if (title == QLatin1String("QQ")) return kDigits.match(replacement).hasMatch() && n <= 15;
    if (title == QLatin1String("Email")) return kMailCharacter.match(replacement).hasMatch() && n <= 40;
    if (title == QStringLiteral("手机")) return kDigits.match(replacement).hasMatch() && n <= 11;
    return true;
}

// Runs on each change and touches just the editing copy. The difference from _userInfo that arises
// here is what textFieldDidEndEditing later looks for.
void GXUserCenterEditViewController::fieldChanged(pf::TextField* field) {
    const QString title = titleOfField(field);
    const QString text = field->text();
    GXUserInfo& w = _userInfoEditing;
    if (title == QStringLiteral("昵称"))
        w.name = text;
    else if (title == QStringLiteral("专业"))
        w.special = text;
    else if (title == QLatin1String("QQ"))
        w.qq = text;
    else if (title == QLatin1String("Email"))
        w.mail = text;
    else if (title == QStringLiteral("手机"))
        w.mobile = text;
}

void GXUserCenterEditViewController::textFieldDidBeginEditing(pf::TextField* textField) {
    _currentTextField = textField;
}

// Ending is not refused even for a malformed text; the checks follow in textFieldDidEndEditing.
// With the current field cleared, keyboardMoved has no row left to scroll to.
bool GXUserCenterEditViewController::textFieldShouldEndEditing(pf::TextField*) {
    _currentTextField = nullptr;
    return true;
}

bool GXUserCenterEditViewController::textFieldShouldReturn(pf::TextField* textField) {
    _currentTextField = nullptr;
    if (_table) {
        // Shrinks the content from its present height and leaves _contentSizePrimary alone, so the
        // hiding keyboard can restore the full size. The animation holds the table weakly, as it
        // may run after the screen is gone.
        const QSizeF size = _table->contentSize();
        QPointer<pf::TableView> table(_table);
        pf::View::animate(kEditAnimation, [table, size] {
            if (table) table->setContentSize(QSizeF(size.width(), size.height() - kKeyboardShrink));
        });
    }
    textField->resignFirstResponder();
    return true;
}

// The row's title decides the key to save under. Specialty, QQ, mobile and nickname are sent only
// if the editing copy differs from the saved one, so merely touching such a field sends nothing.
void GXUserCenterEditViewController::textFieldDidEndEditing(pf::TextField* textField) {
    const QString title = titleOfField(textField);
    const QString text = textField->text();
    const GXUserInfo& s = _userInfo;
    if (title == QLatin1String("Email")) {
        static const QRegularExpression kMail(
            QStringLiteral("\\b([a-zA-Z0-9%_.+\\-]+)@([a-zA-Z0-9.\\-]+?\\.[a-zA-Z]{2,6})\\b"));
        // An empty text passes, so the address can be removed. After a refusal the typed text
        // stays in the row.
        if (!text.isEmpty() && !kMail.match(text).hasMatch()) {
            GXTipView::showWithTitle(QStringLiteral("您输入的邮箱格式不正确。"));
            return;
        }
        saveInfoToServerWith(text, QStringLiteral("mail"));
    } else if (title == QStringLiteral("专业")) {
        if (!unchanged(s.special, _userInfoEditing.special))
            saveInfoToServerWith(text, QStringLiteral("major"));
    } else if (title == QLatin1String("QQ")) {
        if (!unchanged(s.qq, _userInfoEditing.qq)) saveInfoToServerWith(text, QStringLiteral("qq"));
    } else if (title == QStringLiteral("手机")) {
        if (!unchanged(s.mobile, _userInfoEditing.mobile))
            saveInfoToServerWith(text, QStringLiteral("mobile"));
    } else if (title == QStringLiteral("昵称")) {
        if (unchanged(s.name, _userInfoEditing.name)) return;
        // The answer is the text to show; an empty one means the nickname is accepted.
        if (const QString refusal = Nickname::refusal(text, Nickname::Road::Settings); !refusal.isEmpty())
            GXTipView::showWithTitle(refusal);
        else
            saveInfoToServerWith(text, QStringLiteral("nameUser"));
    }
}

void GXUserCenterEditViewController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.section == NameSection) return;
    if (indexPath.section == SignSection) return editSignature();
    // The field being edited is let go before anything opens, so that its end-of-editing handling,
    // with the save, comes first.
    if (_currentTextField) _currentTextField->resignFirstResponder();
    _currentTextField = nullptr;
    if (pf::TextField* field = fieldAt(indexPath)) field->becomeFirstResponder();
    // For the contact rows the field itself is the editor, and so it is for row 2 of the school
    // section, which falls to the default branch below.
    if (indexPath.section != SchoolSection) return;
    switch (indexPath.row) {
        case 0:
            return showSchool();
        case 1: {
            auto* picker = new GXYearPickView();
            picker->setDelegate(this);
            picker->show();
            return;
        }
        case 3: {
            auto* hometown = new HometownController();
            // The chooser keeps the block and may outlive this screen, hence the weak pointer; the
            // department and signature blocks do the same.
            QPointer<GXUserCenterEditViewController> self(this);
            hometown->setCompletionBlock([self](const GXDistrict& district) {
                if (self) self->districtChosen(district);
            });
            if (navigationController()) navigationController()->pushViewController(hometown, true);
            return;
        }
        case 4: {
            QRectF frame = view()->bounds();
            frame.translate(0, 20);
            auto* picker = new WQDatePicker(frame);
            picker->setTouchToRemove(true);
            picker->setDelegate(this);
            picker->picker()->setMode(pf::DatePicker::Mode::Date);
            const QDateTime now = QDateTime::currentDateTime();
            // No date after the present moment can be picked.
            picker->picker()->setMaximumDate(now);
            // The picker opens on the birthday on show. A missing one, or a text in another form
            // such as 1990/01/02, gives no valid date and the picker opens on today.
            const QDate birthday = QDate::fromString(_userInfoEditing.birthday, QStringLiteral("yyyy-MM-dd"));
            picker->picker()->setDate(_userInfoEditing.birthday.isNull() || !birthday.isValid()
                                          ? now
                                          : QDateTime(birthday, QTime(0, 0)));
            pf::View* host = navigationController() ? navigationController()->view() : view();
            host->addSubview(picker);
            return;
        }
        case 5: {
            // Marks the sheet as the one for the sex; clickedButtonAtIndex ignores answers under
            // another flag. It recognises the buttons by these titles, so both places have to
            // change together.
            _flag = 2;
            auto* sheet = new pf::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                              {QStringLiteral("男"), QStringLiteral("女")});
            sheet->showInView(view());
            return;
        }
        default:
            return;
    }
}

void GXUserCenterEditViewController::showSchool() {
    auto* chooser = new GXAcademyController();
    chooser->setSchoolid(GXBuildManager::schoolCode());
    // The chooser marks the department whose code is the profile's.
    chooser->setInitAcademyid(_userInfoEditing.academy.code.toString());
    QPointer<GXUserCenterEditViewController> self(this);
    chooser->academyBlock = [self](const GXAcademy& academy) {
        if (self) self->academyChosen(academy);
    };
    if (navigationController()) navigationController()->pushViewController(chooser, true);
}

// The editing copy is set first because the save takes its snapshot from it. Only the code is
// sent; the name is kept for the row. Code and name are both compared, so a department renamed
// under the same code is not taken for the saved one.
void GXUserCenterEditViewController::academyChosen(const GXAcademy& academy) {
    _userInfoEditing.academy.code = academy.code;
    _userInfoEditing.academy.name = academy.name;
    if (_userInfo.academy.code == academy.code && _userInfo.academy.name == academy.name) return;
    refreshUI();
    saveInfoToServerWith(academy.code, QStringLiteral("codeDepartment"));
}

void GXUserCenterEditViewController::districtChosen(const GXDistrict& district) {
    _userInfoEditing.hometownCode = district.code;
    _userInfoEditing.hometownName = district.name;
    if (_userInfo.hometownCode == district.code && _userInfo.hometownName == district.name) return;
    refreshUI();
    // Sends the code alone; the name reaches _userInfo from the snapshot once the save succeeds.
    saveInfoToServerWith(district.code, QStringLiteral("districtCode"));
}

void GXUserCenterEditViewController::editSignature() {
    auto* editor = new GXSignatureController();
    editor->setInitSignature(_userInfoEditing.introduction);
    QPointer<GXUserCenterEditViewController> self(this);
    editor->setFinishblock([self](const QString& text) {
        if (self) self->signatureFinished(text);
    });
    if (navigationController()) navigationController()->pushViewController(editor, true);
}

// The text is taken over and shown before its length is checked. One that is too long is not sent,
// but editSignature hands it to the editor again, where it can be shortened.
void GXUserCenterEditViewController::signatureFinished(const QString& text) {
    _userInfoEditing.introduction = text;
    refreshUI();
    // The limit applies to this count, not to the string's size: 140 is accepted, 141 refused.
    if (NSStringExtend::countWithTheString(text) > kMaxSignatureUnits) {
        GXTipView::showWithTitle(QStringLiteral("个人介绍长度不能超过%1").arg(kMaxSignatureUnits));
        return;
    }
    if (!unchanged(_userInfo.introduction, text)) saveInfoToServerWith(text, QStringLiteral("introduction"));
}

// The new year is shown at once; if the save fails, restoreUnsavedChoice brings back the saved
// one.
void GXUserCenterEditViewController::yearPickViewDidSelectYear(GXYearPickView*, const QString& year) {
    _userInfoEditing.schoolYear = year;
    refreshUI();
    saveInfoToServerWith(year, QStringLiteral("schoolYear"));
}

void GXUserCenterEditViewController::didFinishPicking(WQDatePicker* picker) {
    // Has to be the form didSelectRow parses, or the picker would not open on this date again: 5
    // March 1992 becomes 1992-03-05.
    _userInfoEditing.birthday = picker->picker()->date().date().toString(QStringLiteral("yyyy-MM-dd"));
    if (unchanged(_userInfo.birthday, _userInfoEditing.birthday)) return;
    refreshUI();
    saveInfoToServerWith(_userInfoEditing.birthday, QStringLiteral("birthday"));
}

void GXUserCenterEditViewController::clickedButtonAtIndex(pf::ActionSheet* sheet, int index) {
    if (_flag != 2 || index == sheet->cancelButtonIndex()) return;
    // The title, not the index, decides, so the order of the buttons does not matter. The profile
    // stores 1 for the first title below and 2 for the second; another title changes nothing.
    const QString title = sheet->buttonTitleAtIndex(index);
    if (title == QStringLiteral("男"))
        _userInfoEditing.sex = 1;
    else if (title == QStringLiteral("女"))
        _userInfoEditing.sex = 2;
    else
        return;
    if (_userInfoEditing.sex == _userInfo.sex) return;
    refreshUI();
    saveInfoToServerWith(int(_userInfoEditing.sex), QStringLiteral("codeSex"));
}

void GXUserCenterEditViewController::keyboardMoved(pf::Keyboard::Event event,
                                                   const pf::Keyboard::Info& info) {
    if (!_table) return;
    if (event == pf::Keyboard::Event::WillShow) {
        const double keyboard = info.endFrame.height();
        // Starts from the recorded size, not the current one, so that several events in a row do
        // not add the keyboard's height again and again. The extra height lets the last rows
        // scroll above the keyboard.
        _table->setContentSize(QSizeF(_contentSizePrimary.width(), _contentSizePrimary.height() + keyboard));
        const auto indexPath = indexPathOfField(_currentTextField);
        if (!indexPath) return;
        const QRectF row = _table->rectForRow(*indexPath);
        // Scrolls just far enough to put the row's lower edge on the keyboard's upper edge. In a
        // table 400 high with a keyboard of 216, a row ending at 350 needs 216 - (400 - 350) =
        // 166, and then ends at 184, which is 400 - 216.
        double y = keyboard - (_table->frame().height() - row.bottom());
        // If the space left is lower than the row, its top edge wins, so the row does not leave
        // the screen upwards.
        if (y >= row.top()) y = row.top();
        // Negative for a row that is already clear of the keyboard: one ending at 100 gives -84,
        // and the table stays at its top.
        if (y < 0) y = 0;
        _table->setContentOffset(QPointF(0, y), true);
    } else if (event == pf::Keyboard::Event::WillHide) {
        QPointer<pf::TableView> table(_table);
        const QSizeF primary = _contentSizePrimary;
        // Scrolls back first and shrinks the content when that is done; the other way round, the
        // offset could lie beyond the content's end during the animation. Size and table are
        // captured, as the completion may run after this screen is gone.
        pf::View::animate(
            kEditAnimation,
            [table] {
                if (table) table->setContentOffset(QPointF(0, 0));
            },
            [table, primary](bool) {
                if (table) table->setContentSize(primary);
            });
    }
}

#include "moc_GXUserCenterEditViewController.cpp"
