/*
 * Fetches one user's profile and shows it as a read-only table in which only the remark can
 * change. The table is built hidden, the request goes out once the view has loaded, and the answer
 * is merged into _userInfo, from which the rows take their contents. A change to _userInfo
 * therefore has to be followed by reloadData(), as happens after the profile, the avatar and a
 * saved remark arrive. Row heights are worked out apart from the cells, so the two calculations
 * must stay in step.
 */
#include "people/GXProfileController.h"

#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "people/PeopleDetailService.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "services/GXFileManager.h"
#include "services/ServiceFailure.h"
#include "userrows/CellForUserCenterEdit.h"
#include "userrows/GXRemarkView.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSections = 5;
// One entry per section, kSections in all. The 6 and the 3 must match the cases of fieldAt(),
// whose default branches would otherwise repeat the last field in an added row.
constexpr int kRowsOfSection[kSections] = {1, 1, 1, 6, 3};
constexpr double kFirstHeaderHeight = 8;
constexpr double kHeaderHeight = 4;
// Room above and below the text together: kTextY puts the text 14 below the top, and the same 14
// is left under it.
constexpr double kTextPadding = 28;
constexpr double kTextMaxHeight = 2000;
constexpr QRectF kBackground{4, 0, 312, 102};
constexpr QRectF kAvatarFrame{14, 12, 78, 78};
// Lies 4 inside kAvatarFrame on each side: 14 + 4 = 18, 12 + 4 = 16, and 78 - 8 = 70. Move the two
// together.
constexpr QRectF kAvatar{18, 16, 70, 70};
constexpr QRectF kBadge{76, 73, 21, 22};
constexpr QRectF kLineV{101, 1, 0.5, 99};
constexpr QRectF kLineH{101, 50, 212, 0.5};
constexpr QRectF kName{102, 0, 214, 49};
constexpr QRectF kRemark{103, 51, 167, 50};
constexpr QRectF kSetRemark{168, 62, 86, 27};
// Starts where kRemark ends (103 + 167 = 270), so the button and the remark text can be visible
// side by side.
constexpr QRectF kEditRemark{270, 51, 50, 50};
constexpr QRectF kTitle{12, 14, 38, 20};
constexpr double kTextX = 73;
constexpr double kTextY = 14;
constexpr double kRowWidth = 320;
constexpr double kRowInset = 4;

// Turns an empty string into a null one and passes other text on unchanged.
QString valueOrEmpty(const QString& value) {
    return value.isEmpty() ? QString() : QStringLiteral("%1").arg(value);
}

// Wraps the text at kTextWidth in the kTextFont size, the same width and font cellText() gives its
// value label. If either differs there, long texts get a row of the wrong height.
double textHeight(const QString& text) {
    const QRectF used = QFontMetricsF(pf::Font::systemFont(GXProfileController::kTextFont))
                            .boundingRect(QRectF(0, 0, GXProfileController::kTextWidth, kTextMaxHeight),
                                          Qt::TextWordWrap, text);
    // Rounded up, since a fraction cut off could clip the last line.
    return std::ceil(used.height());
}

}  // namespace

GXProfileController::GXProfileController(QObject* parent) : GXController(parent) {}

GXProfileController::~GXProfileController() {
    // The activity display is hidden here when the page goes away before the profile has answered.
    if (_progressShown) GXActivity::hide(true);
    // _table is a QPointer and may already be null. If the table is still alive, it must stop
    // calling this object as its data source and delegate.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXProfileController::loadView() {
    GXController::loadView();
    _table = new pf::TableView(contentRect());
    _table->setBackgroundColor(Qt::transparent);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBounces(true);
    _table->setDataSource(this);
    _table->setDelegate(this);
    // Stays hidden until the first answer, so that the titles are not seen with empty values while
    // loading.
    _table->setHidden(true);
    view()->addSubview(_table);
}

void GXProfileController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("详细资料"));
    if (navbar()) navbar()->setTitle(QStringLiteral("详细资料"));
    loadDataFormServer();
}

// Asks for the profile of _usercode, so that has to be set before the view loads. Whatever the
// answer, the table is shown and reloaded and the progress is hidden; after a failure the rows
// show what _userInfo already held.
void GXProfileController::loadDataFormServer() {
    _progressShown = true;
    GXActivity::show(true);
    PeopleDetailService::profile(this, _usercode,
                                 [this](std::optional<GXUserInfo> info, const ServiceFailure& failure) {
                                     _table->setHidden(false);
                                     // Tested before the general case, so a transport failure gets
                                     // the common network tip instead of its own message.
                                     if (failure.isTransport()) {
                                         GXTipView::tipNetworkFail();
                                     } else if (failure) {
                                         GXTipView::showWithTitle(failure.message());
                                     } else {
                                         // A successful answer may still carry no profile;
                                         // synchronizeWith() is then given a null pointer.
                                         _userInfo.synchronizeWith(info ? &*info : nullptr);
                                         loadImages();
                                     }
                                     _table->reloadData();
                                     _progressShown = false;
                                     GXActivity::hide(true);
                                 });
}

// Fetches the avatar once: nothing happens without an address or when an image is already held.
// Until it arrives, and also when loading fails, cellBasic() draws the default head.
void GXProfileController::loadImages() {
    if (_userInfo.urlHead.isEmpty() || !_userInfo.head.isNull()) return;
    // Each load gets its own context object and the previous one is deleted first, so at most one
    // exists at a time.
    delete _avatarLoad.data();
    _avatarLoad = new QObject(this);
    GXFileManager::loadImage(_userInfo.urlHead, GXFileManager::Folder::Head, _avatarLoad,
                             [this](const QImage& image) {
                                 if (image.isNull()) return;
                                 _userInfo.head = image;
                                 // The header cell holds no link to the loaded image, so it has to
                                 // be built again to show it.
                                 if (_table) _table->reloadData();
                             });
}

// Gives the row height for a text, never less than kRowHeight. A text 17 high needs 17 + 28 = 45
// and gets 50, while one 34 high gets 62. cellText() repeats this sum for the cell's own frame, so
// change both together.
double GXProfileController::heightForText(const QString& text) {
    if (text.isNull()) return kRowHeight;
    return std::max(textHeight(text) + kTextPadding, kRowHeight);
}

// Meant for sections 3 and 4 only: any section other than 3 is answered as contacts, and a row
// past the last case gets the last field.
QPair<QString, QString> GXProfileController::fieldAt(int section, int row) const {
    const GXUserInfo& u = _userInfo;
    if (section == 3) {
        // The department name is a QVariant, so an invalid or null one is turned into a null
        // string before it is shown.
        const QVariant department = u.academy.name;
        switch (row) {
            case 0:
                return {QStringLiteral("学院"),
                        department.isValid() && !department.isNull() ? department.toString() : QString()};
            case 1:
                return {QStringLiteral("入学"), u.schoolYear};
            case 2:
                return {QStringLiteral("专业"), u.special};
            case 3:
                return {QStringLiteral("家乡"), u.hometownName};
            case 4:
                return {QStringLiteral("生日"), u.birthday};
            default:
                return {QStringLiteral("性别"), u.strSex()};
        }
    }
    switch (row) {
        case 0:
            return {QStringLiteral("QQ"), valueOrEmpty(u.qq)};
        case 1:
            return {QStringLiteral("Email"), u.mail};
        default:
            return {QStringLiteral("手机"), valueOrEmpty(u.mobile)};
    }
}

int GXProfileController::numberOfSections(pf::TableView*) { return kSections; }

// A section outside 0 to 4 has no rows, which also keeps the array from being read out of bounds.
int GXProfileController::numberOfRows(pf::TableView*, int section) {
    return section >= 0 && section < kSections ? kRowsOfSection[section] : 0;
}

// Builds the header cell anew on each call instead of reusing one. Its buttons and labels
// therefore take their visibility from the current _userInfo and need no resetting.
pf::TableViewCell* GXProfileController::cellBasic() {
    auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("basiccell"));
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    pf::View* content = cell->contentView();
    pf::ImageView* background = GXCell::cellBGForType(0, false);
    background->setFrame(kBackground);
    // Added before the other views so that it lies beneath them.
    content->addSubview(background);
    auto* frame = new pf::ImageView(kAvatarFrame, content);
    frame->setImage(pf::Image::named(QStringLiteral("dynamic_avatar_recommend_bg")));
    auto* avatar = new pf::ImageView(kAvatar, content);
    avatar->setCornerRadius(4);
    avatar->setClipsToBounds(true);
    avatar->setImage(_userInfo.head.isNull() ? pf::Image::named(_userInfo.defaultHead())
                                             : pf::Image(_userInfo.head));
    auto* badge = new pf::ImageView(kBadge, content);
    const QUrl badgeUrl(_userInfo.urlAuthIcon);
    // Only an absolute address is followed; an empty or relative one leaves the badge without an
    // image.
    if (badgeUrl.isValid() && !badgeUrl.isRelative()) {
        const QString path = GXFileManager::filePathForURL(badgeUrl);
        // A badge already on disk is shown at once and its file noted as read. Only when no image
        // can be read from there is it loaded.
        const pf::Image cached = pf::Image::fromFile(path);
        if (!cached.isNull()) {
            badge->setImage(cached);
            GXFileManager::noteRead(path);
        } else {
            // A reload may replace this cell before the image arrives, so the callback checks a
            // guarded pointer and does not touch a deleted badge.
            QPointer<pf::ImageView> target = badge;
            GXFileManager::loadImage(badgeUrl, GXFileManager::Folder::FileCache, badge,
                                     [target](const QImage& image) {
                                         if (target && !image.isNull()) target->setImage(pf::Image(image));
                                     });
        }
    }
    const QColor lineColour = UIColorHex::hexChangeFloat(QStringLiteral("dddddd"));
    (new pf::View(kLineV, content))->setBackgroundColor(lineColour);
    (new pf::View(kLineH, content))->setBackgroundColor(lineColour);
    auto* name = new pf::Label(kName, content);
    name->setText(_userInfo.name);
    name->setFont(pf::Font::systemFont(16));
    name->setTextAlignment(pf::TextAlignment::Center);
    name->setTextColor(QColor(0, 156, 207));
    name->setBackgroundColor(Qt::transparent);
    // Decides between two layouts of the same area: with a remark its label shows, without one the
    // set button does. The edit button also needs a followed user, so a remark on a user who is
    // not followed appears as text alone.
    const bool hasRemark = !_userInfo.remark.isEmpty();
    auto* remark = new pf::Label(kRemark, content);
    remark->setText(_userInfo.remark);
    remark->setFont(pf::Font::systemFont(12));
    remark->setTextAlignment(pf::TextAlignment::Center);
    remark->setTextColor(Qt::black);
    remark->setBackgroundColor(Qt::transparent);
    remark->setHidden(!hasRemark);
    auto* setButton = new pf::Button(kSetRemark, content);
    setButton->setObjectName(QStringLiteral("setRemark"));
    setButton->setTitle(QStringLiteral("设置备注"));
    setButton->titleLabel()->setFont(pf::Font::systemFont(12));
    setButton->setTitleEdgeInsets(pf::EdgeInsets(0, 16, 0, 0));
    setButton->setBackgroundImage(pf::Image::named(QStringLiteral("user_bt_1_normal")));
    setButton->setBackgroundImage(pf::Image::named(QStringLiteral("user_bt_1_select")),
                                  pf::Control::Highlighted);
    setButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { setRemark(); });
    setButton->setHidden(hasRemark);
    auto* editButton = new pf::Button(kEditRemark, content);
    editButton->setObjectName(QStringLiteral("editRemark"));
    editButton->setImage(pf::Image::named(QStringLiteral("user_bt_2_normal")));
    editButton->setImage(pf::Image::named(QStringLiteral("user_bt_2_pressed")), pf::Control::Highlighted);
    editButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { editRemark(); });
    editButton->setHidden(!(_userInfo.followed && hasRemark));
    return cell;
}

// Builds a title with a wrapped text beside it, for the certification and signature rows. A null
// text gives the label height 0, and the cell still gets the minimum of 50.
pf::TableViewCell* GXProfileController::cellText(const QString& identifier, const QString& title,
                                                 const QString& text) {
    auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, identifier);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    cell->setUserInteractionEnabled(false);
    cell->setBackgroundColor(Qt::transparent);
    const double h = text.isNull() ? 0 : textHeight(text);
    const double height = std::max(h + kTextPadding, kRowHeight);
    cell->setFrame(QRectF(0, 0, kRowWidth, height));
    auto* titleLabel = new pf::Label(kTitle, cell->contentView());
    titleLabel->setText(title);
    titleLabel->setFont(pf::Font::systemFont(16));
    titleLabel->setBackgroundColor(Qt::transparent);
    auto* value = new pf::Label(QRectF(kTextX, kTextY, kTextWidth, h), cell->contentView());
    value->setText(text);
    value->setFont(pf::Font::systemFont(kTextFont));
    value->setTextColor(Qt::black);
    value->setNumberOfLines(0);
    value->setBackgroundColor(Qt::transparent);
    // Taking 4 off each side leaves 320 - 8 = 312, the width of the header cell's background.
    const QRectF inset = QRectF(0, 0, kRowWidth, height).adjusted(kRowInset, 0, -kRowInset, 0);
    pf::ImageView* normal = GXCell::cellBGForType(0, false);
    normal->setFrame(inset);
    cell->setBackgroundView(normal);
    pf::ImageView* selected = GXCell::cellBGForType(0, true);
    selected->setFrame(inset);
    cell->setSelectedBackgroundView(selected);
    return cell;
}

pf::TableViewCell* GXProfileController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    switch (indexPath.section) {
        case 0:
            return cellBasic();
        case 1:
            return cellText(QStringLiteral("cellCertification"), QStringLiteral("认证"),
                            _userInfo.userCertifyInfo);
        case 2:
            return cellText(QStringLiteral("cellSignature"), QStringLiteral("签名"), _userInfo.introduction);
        default:
            break;
    }
    // Only sections 3 and 4 get here and share reusable cells. A dequeued cell still carries its
    // former row's contents, so title, value and both backgrounds are set each time.
    const QString identifier = QString::fromLatin1(CellForUserCenterEdit::kReuseIdentifier);
    auto* cell = qobject_cast<CellForUserCenterEdit*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new CellForUserCenterEdit(identifier);
    const auto [title, value] = fieldAt(indexPath.section, indexPath.row);
    cell->lblTitle()->setText(title);
    cell->txtfContent()->setText(value);
    // Disabled so that the value in the text field cannot be typed over.
    cell->txtfContent()->setEnabled(false);
    const int count = kRowsOfSection[indexPath.section];
    // The background depends on the row's place among the section's rows, which is why the count
    // is passed along.
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    cell->setUserInteractionEnabled(false);
    return cell;
}

// Sections 1 and 2 must be measured with the same strings cellForRow() hands to cellText().
double GXProfileController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) return kHeaderRowHeight;
    if (indexPath.section == 1) return heightForText(_userInfo.userCertifyInfo);
    if (indexPath.section == 2) return heightForText(_userInfo.introduction);
    return kRowHeight;
}

double GXProfileController::heightForHeader(pf::TableView*, int section) {
    return section == 0 ? kFirstHeaderHeight : kHeaderHeight;
}

// An empty transparent view, so that the header is only a gap of the height given by
// heightForHeader().
pf::View* GXProfileController::viewForHeader(pf::TableView*, int) {
    auto* header = new pf::View();
    header->setBackgroundColor(Qt::transparent);
    return header;
}

void GXProfileController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
}

// The set button is visible for any user without a remark, followed or not, so the follow check is
// made here on the tap.
void GXProfileController::setRemark() {
    if (!_userInfo.followed) {
        GXTipView::showWithTitle(QStringLiteral("先关注才能设置备注"));
        return;
    }
    openRemarkView();
}

// Needs no check of its own, because its button is hidden unless the user is followed and has a
// remark.
void GXProfileController::editRemark() { openRemarkView(); }

void GXProfileController::openRemarkView() {
    auto* remarkView = new GXRemarkView();
    remarkView->setLastRemark(_userInfo.remark);
    remarkView->setUserCode(_userInfo.code);
    // The remark view may answer after this page is gone; the guarded pointer then drops the
    // answer.
    QPointer<GXProfileController> self = this;
    remarkView->setCompletionBlock([self](bool success, const std::optional<QString>& remark) {
        // A missing remark is passed on as an empty one, which after a success clears the remark.
        if (self) self->remarkSaved(success, remark.value_or(QString()));
    });
    _remarkView = remarkView;
    remarkView->show();
}

// Takes over a remark only once saving has succeeded. The final reload rebuilds the header cell,
// so a new remark replaces the set button with its label, and an empty one brings the button back.
void GXProfileController::remarkSaved(bool success, const QString& remark) {
    if (!success) return;
    QVariantMap info;
    // A null code is left out of the map, so an observer must allow for the key being absent.
    if (!_userInfo.code.isNull()) info.insert(QStringLiteral("code"), _userInfo.code);
    info.insert(QStringLiteral("remark"), remark);
    pf::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("setremark"), nullptr, info);
    GXTipView::showWithTitle(QStringLiteral("备注成功!"));
    _userInfo.remark = remark;
    if (_table) _table->reloadData();
}

#include "moc_GXProfileController.cpp"
