/*
 * Builds, fills and lays out the header of a user page: a background with avatar and name strip, a
 * medal strip, the signature and a row of tiles. The constructor creates the fixed views, and
 * setIsme hides those that belong only to the other kind of page, the user's own or someone
 * else's. The picture loaders try a local file before they download. The lay methods stack the
 * four parts from top to bottom, and rowHeight adds up the same heights, so the two must agree.
 * Taps go to the delegate that is set when they happen.
 */
#include "usercenter/CellUserHome.h"

#include "kit/GXCachedImageView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "services/GXFileManager.h"
#include "usercenter/SocialInfoButton.h"
#include "usercenter/UserHomeDelegate.h"
#include "users/GXUser.h"

#include <QFontMetricsF>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace cell_user_home {

// Geometry of the header, top to bottom.
constexpr double kStripTop = 106;
constexpr double kStripHeight = 54;
// Spans y 74 to 138, so its centre is at 106, the top edge of the name strip, and the avatar
// stands half above the strip.
constexpr QRectF kHeadFrame{8, 74, 64, 64};
constexpr double kHeadInset = 2;
constexpr double kBadgeSize = 21;
constexpr double kLevelGap = 4;
constexpr double kLevelHeight = 19;
constexpr double kNameGap = 10;
constexpr double kNameMaxWidth = 180;
constexpr double kRemarkGap = 5;
constexpr double kRemarkMaxWidth = 100;
constexpr QSizeF kGender{21, 22};
constexpr double kGenderGap = 5;
constexpr double kOnlineMaxWidth = 100;
constexpr double kStripRightMargin = 20;
constexpr double kSchoolGap = 2;
// Here x is the distance from the right edge of the row to the arrow's left side: in a width of
// 320 the arrow starts at 303 and ends at 310.
constexpr QRectF kArrowFromRight{17, 0, 7, 54};
constexpr double kMedalLeft = 10;
// With medals 21 wide, a step of 25 leaves 4 between them.
constexpr double kMedalStep = 25;
constexpr double kMedalSize = 21;
constexpr QRectF kFollowing{182, 10, 64, 31};
// The button's width of 64 plus a gap of 5, which puts the chat button at 251 to 315.
constexpr double kChatShift = 69;
constexpr double kSignatureInsetH = 10;
constexpr double kSignatureInsetV = 5;
constexpr double kSignatureMaxHeight = 2000;
constexpr double kLine = 0.5;
constexpr double kProfileWidth = 78;
constexpr QRectF kProfileLine{78, 10, 0.5, 37};
constexpr double kOtherTileWidth = 60;
constexpr int kOwnTiles = 6;
// Equals the lower edge of the name strip, 106 + 54.
constexpr double kStretchBase = 160;

QColor hex(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }

pf::ImageView* lineIn(pf::View* parent) {
    auto* line = new pf::ImageView(QRectF(), parent);
    line->setBackgroundColor(hex("dbdbdb"));
    return line;
}

pf::Label* labelIn(pf::View* parent, double size, const QColor& colour) {
    auto* label = new pf::Label({}, parent);
    label->setFont(pf::Font::systemFont(size));
    label->setTextColor(colour);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

// Rounded up, as is the width below, so that a fractional font size does not cut off the edge of
// the text.
double lineHeight(const pf::Label* label) { return std::ceil(QFontMetricsF(label->font()).height()); }
double textWidth(const pf::Label* label) {
    return std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text()));
}
// Shrinks a label to its one-line text when that is narrower; it never grows.
void shrinkToText(pf::Label* label) {
    // For example, a frame 180 wide with text 52.3 wide becomes 53 wide, while text 240 wide
    // leaves it at 180.
    QRectF frame = label->frame();
    frame.setWidth(std::min(frame.width(), textWidth(label)));
    label->setFrame(frame);
}

pf::Button* circleButton(pf::View* parent) {
    auto* button = new pf::Button({}, parent);
    button->titleLabel()->setFont(pf::Font::systemFont(13));
    button->setTitleColor(hex("31abda"));
    button->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_circle_normal")));
    button->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_circle_select")), pf::Control::Highlighted);
    return button;
}

SocialInfoButton* tileIn(pf::View* parent, const QString& title) {
    auto* tile = new SocialInfoButton();
    parent->addSubview(tile);
    tile->labTitle()->setText(title);
    return tile;
}

// Accepts only an absolute URL with a host. "head.png" fails because it has no scheme, and a file
// URL with three slashes fails because its host is empty.
bool isUrl(const QString& text) {
    const QUrl url(text);
    return !text.isEmpty() && url.isValid() && !url.isRelative() && !url.host().isEmpty();
}

}  // namespace cell_user_home
namespace uh = cell_user_home;

CellUserHome::CellUserHome(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    // Clipping is off here, on the content view, on _viewBasic and on _ivbg, because
    // setContentOffset moves the background above the top edge of the row.
    setClipsToBounds(false);
    contentView()->setClipsToBounds(false);

    _viewBasic = new pf::View();
    _viewBasic->setClipsToBounds(false);
    addSubview(_viewBasic);
    _ivbg = new pf::ImageView(QRectF(), _viewBasic);
    _ivbg->setBackgroundColor(Qt::transparent);
    _ivbg->setClipsToBounds(false);
    // Covers the whole basic part in layBasic. It is added after the background and before the
    // avatar and name strip, so those lie above it.
    _btnEditBG = new pf::Button({}, _viewBasic);
    _btnEditBG->setBackgroundColor(Qt::transparent);
    _ivHeadFrame = new pf::ImageView(QRectF(), _viewBasic);
    _ivHeadFrame->setBackgroundColor(Qt::white);
    // The frame is 64 wide and the avatar inside it 60, which leaves a white ring 2 wide; the
    // avatar's radius of 30 is half its width and makes it a full circle.
    _ivHeadFrame->setCornerRadius(31);
    _ivHeadFrame->setBorder(1, Qt::white);
    _ivHeadFrame->setClipsToBounds(true);
    _ivHead = new pf::ImageView(QRectF(), _viewBasic);
    _ivHead->setCornerRadius(30);
    _ivHead->setClipsToBounds(true);
    _ivHead->setUserInteractionEnabled(true);
    _ivHead->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_delegate) _delegate->userHomeCellDidHeadClicked(this);
    }));
    _ivCertification = new pf::ImageView(QRectF(), _viewBasic);
    _labLevel = uh::labelIn(_viewBasic, 12, uh::hex("0985b5"));
    _labLevel->setTextAlignment(pf::TextAlignment::Center);

    _viewContainer = new pf::View();
    // 0.8 * 255 gives an alpha of 204, so the background picture still shows through the strip.
    _viewContainer->setBackgroundColor(QColor(255, 255, 255, int(0.8 * 255)));
    // The strip is created after the avatar views but has to lie beneath them, because they
    // overlap from y 106 to 138. A plain addSubview would draw it over the lower half of the
    // avatar.
    _viewBasic->insertSubviewBelow(_viewContainer, _ivHeadFrame);
    // Fills the strip and is added first, so the labels and the arrow are drawn over it.
    _btnSetting = new pf::Button({}, _viewContainer);
    _btnSetting->setBackgroundColor(Qt::transparent);
    _labName = uh::labelIn(_viewContainer, 16, Qt::black);
    _labName->setShadowColor(Qt::white);
    _labName->setShadowOffset(QPointF(0, 1));
    _labRemark = uh::labelIn(_viewContainer, 16, uh::hex("919597"));
    _ivGender = new pf::ImageView(QRectF(), _viewContainer);
    _labOnlineDesc = uh::labelIn(_viewContainer, 10, uh::hex("919597"));
    _labCertInfo = uh::labelIn(_viewContainer, 10, uh::hex("797979"));
    _labSchool = uh::labelIn(_viewContainer, 10, uh::hex("797979"));
    _ivArrow = new pf::ImageView(QRectF(), _viewContainer);
    _ivArrow->setImage(pf::Image::named(QStringLiteral("com_arrows_right")));
    _ivArrow->setContentMode(pf::ContentMode::AspectFit);

    _viewMedal = new pf::View();
    _viewMedal->setBackgroundColor(Qt::white);
    addSubview(_viewMedal);
    _ivLineMedal = uh::lineIn(_viewMedal);
    _btnFollowing = uh::circleButton(_viewMedal);
    _btnChat = uh::circleButton(_viewMedal);
    _btnChat->setTitle(QStringLiteral("私信"));

    _viewSignature = new pf::View();
    _viewSignature->setBackgroundColor(Qt::white);
    addSubview(_viewSignature);
    _ivLineSignature = uh::lineIn(_viewSignature);
    _labSignature = uh::labelIn(_viewSignature, 12, uh::hex("797979"));
    // Replaces the font set by labelIn with the one heightForSignature measures with. Font,
    // unlimited lines and word wrap must match that measurement, or the text no longer fits the
    // height computed for it.
    _labSignature->setFont(signatureLabelFont());
    _labSignature->setNumberOfLines(0);
    _labSignature->setLineBreakMode(pf::LineBreakMode::WordWrap);

    _viewButton = new pf::View();
    _viewButton->setBackgroundColor(Qt::white);
    addSubview(_viewButton);
    _ivLineButton = uh::lineIn(_viewButton);
    _btnFollow = uh::tileIn(_viewButton, QStringLiteral("关注"));
    _btnFan = uh::tileIn(_viewButton, QStringLiteral("粉丝"));
    _btnPost = uh::tileIn(_viewButton, QStringLiteral("帖子"));
    _btnFavorite = uh::tileIn(_viewButton, QStringLiteral("收藏"));
    _btnComment = uh::tileIn(_viewButton, QStringLiteral("评论"));
    _btnActivity = uh::tileIn(_viewButton, QStringLiteral("活动"));
    _btnCircle = uh::tileIn(_viewButton, QStringLiteral("圈子"));
    _btnProfile = new pf::Button({}, _viewButton);
    _btnProfile->setTitle(QStringLiteral("个人资料"));
    _btnProfile->setTitleColor(uh::hex("b4b4b4"));
    _btnProfile->titleLabel()->setFont(pf::Font::systemFont(12));
    _ivLineProfile = uh::lineIn(_viewButton);
    _ivLineBottom = uh::lineIn(_viewButton);

    // Ties a button to one delegate method. The action keeps the method pointer but reads
    // _delegate at each tap, so a delegate may be set, changed or cleared after construction.
    auto wire = [this](pf::Button* button, void (UserHomeDelegate::*method)(CellUserHome*)) {
        button->addAction(pf::Control::TouchUpInside, [this, method](pf::Control*) {
            if (_delegate) (_delegate->*method)(this);
        });
    };
    wire(_btnEditBG, &UserHomeDelegate::userHomeCellDidEditBGButtonClicked);
    wire(_btnSetting, &UserHomeDelegate::userHomeCellDidEditButtonClicked);
    wire(_btnFollow->button(), &UserHomeDelegate::userHomeCellDidFollowButtonClicked);
    wire(_btnFan->button(), &UserHomeDelegate::userHomeCellDidFanButtonClicked);
    wire(_btnPost->button(), &UserHomeDelegate::userHomeCellDidPostButtonClicked);
    wire(_btnFavorite->button(), &UserHomeDelegate::userHomeCellDidFavoriteButtonClicked);
    wire(_btnComment->button(), &UserHomeDelegate::userHomeCellDidCommentButtonClicked);
    wire(_btnActivity->button(), &UserHomeDelegate::userHomeCellDidActivityButtonClicked);
    wire(_btnCircle->button(), &UserHomeDelegate::userHomeCellDidCircleButtonClicked);
    wire(_btnProfile, &UserHomeDelegate::userHomeCellDidProfileButtonClicked);
    wire(_btnFollowing, &UserHomeDelegate::userHomeCellDidFollowingButtonClicked);
    wire(_btnChat, &UserHomeDelegate::userHomeCellDidChatButtonClicked);

    // Comes last because it hides or shows views created above.
    setIsme(true);
}

CellUserHome::~CellUserHome() = default;

QFont CellUserHome::signatureLabelFont() { return pf::Font::systemFont(12); }

// Measures the text wrapped to the width less 10 on both sides, then adds 5 above and below. In a
// width of 320 the text gets 300, and a measured height of 29.4 gives 30 + 10 = 40. An empty
// signature takes no height at all, and a width below 20 is measured as 0 rather than negative.
double CellUserHome::heightForSignature(const QString& text, double width) {
    if (text.isEmpty()) return 0;
    const QRectF box(0, 0, std::max(0.0, width - 2 * uh::kSignatureInsetH), uh::kSignatureMaxHeight);
    const QRectF used = QFontMetricsF(signatureLabelFont()).boundingRect(box, Qt::TextWordWrap, text);
    return std::ceil(used.height()) + 2 * uh::kSignatureInsetV;
}

// The medal part has three cases, the same as in layMedals: another user's page has it with or
// without medals, because it carries the follow and chat buttons; the user's own page has it only
// when there are medals. hasMedals therefore has no effect when isme is false.
double CellUserHome::rowHeight(const QString& signature, double width, bool isme, bool hasMedals) {
    const double medals = !isme ? medalHeight(false) : hasMedals ? medalHeight(true) : 0;
    return basicHeight() + medals + heightForSignature(signature, width) + buttonsHeight();
}

// Each view in the two lists is shown on one kind of page and hidden on the other; views in
// neither list, such as the follow, fan and post tiles, stay as they are. A view added for one
// kind of page belongs in its list. The new layout is needed because the medal part and the tile
// row depend on _isme.
void CellUserHome::setIsme(bool isme) {
    _isme = isme;
    for (pf::View* own : std::initializer_list<pf::View*>{_btnEditBG, _ivArrow, _btnFavorite, _btnComment,
                                                           _btnActivity})
        own->setHidden(!isme);
    for (pf::View* other : std::initializer_list<pf::View*>{_btnProfile, _ivLineProfile, _labRemark,
                                                             _btnFollowing, _btnChat, _btnCircle})
        other->setHidden(isme);
    // The activity tile is the last of the six on the user's own page.
    if (isme) _btnActivity->labLine()->setHidden(true);
    setNeedsLayout();
}

// Ends the load that used this slot and hands out a fresh context for the next one. The slot is
// passed by reference, so the caller's member is replaced, and background, avatar and badge have
// their own slots so that one load does not end another. The context is a child of the cell and is
// destroyed with it, which matters because the load callbacks use the cell's plain this pointer.
QObject* CellUserHome::loadContext(QPointer<QObject>& slot) {
    delete slot.data();
    slot = new QObject(this);
    return slot;
}

void CellUserHome::showDefaulBackgroundImage() {
    _ivbg->setImage(pf::Image::namedWithoutCache(QStringLiteral("user_defaultbackground_2.jpg")));
}

void CellUserHome::loadBackgroundImage(const QString& url) {
    // Taken before the URL is checked, so an empty URL or a cached picture also drops the earlier
    // download, which could otherwise replace the picture chosen here.
    QObject* context = loadContext(_bgLoad);
    if (url.isEmpty()) {
        showDefaulBackgroundImage();
        return;
    }
    const pf::Image cached = pf::Image::fromFile(GXFileManager::filePathForURL(QUrl(url)));
    if (!cached.isNull()) {
        _ivbg->setImage(cached);
        return;
    }
    // Shown while the download runs, and kept if it yields a null image.
    showDefaulBackgroundImage();
    GXFileManager::loadImage(QUrl(url), GXFileManager::Folder::FileCache, context, [this](const QImage& image) {
        if (!image.isNull()) _ivbg->setImage(pf::Image(image));
    });
}

// The picture for the gender is used when the text is not a full URL, and also until a download
// arrives. As with the background, the context is renewed first, so a late avatar of the previous
// user is dropped in every case.
void CellUserHome::loadUserIcon(const QString& url, int gender) {
    QObject* context = loadContext(_headLoad);
    const pf::Image fallback = pf::Image::named(GXUser::defaultHeadForSex(gender));
    if (!uh::isUrl(url)) {
        _ivHead->setImage(fallback);
        return;
    }
    // The lookup uses the head folder, as the download below does with Folder::Head; change both
    // together, or downloaded avatars are not found again.
    const pf::Image cached = pf::Image::fromFile(GXFileManager::headFilePathForURL(QUrl(url)));
    if (!cached.isNull()) {
        _ivHead->setImage(cached);
        return;
    }
    _ivHead->setImage(fallback);
    GXFileManager::loadImage(QUrl(url), GXFileManager::Folder::Head, context, [this](const QImage& image) {
        if (!image.isNull()) _ivHead->setImage(pf::Image(image));
    });
}

void CellUserHome::loadAuthIcon(const QString& url) {
    if (!uh::isUrl(url)) return;
    QObject* context = loadContext(_authLoad);
    const pf::Image cached = pf::Image::fromFile(GXFileManager::filePathForURL(QUrl(url)));
    if (!cached.isNull()) {
        _ivCertification->setImage(cached);
        return;
    }
    // Reached only when no readable picture is in the cache; a null result leaves the badge
    // unchanged.
    GXFileManager::loadImage(QUrl(url), GXFileManager::Folder::FileCache, context, [this](const QImage& image) {
        if (!image.isNull()) _ivCertification->setImage(pf::Image(image));
    });
}

// Builds the medal views anew on each call. The old views are deleted first and the list is
// cleared straight after, because layMedals walks that list and would otherwise use deleted views.
// On the user's own page an empty list of URLs brings the medal part down to height 0.
void CellUserHome::loadMedals(const QStringList& urls) {
    qDeleteAll(_arrMedalView);
    _arrMedalView.clear();
    for (const QString& url : urls) {
        auto* medal = new GXCachedImageView();
        // Path and URL are both set before refresh() is called on the view.
        medal->setLocalFilePath(GXFileManager::headFilePathForURL(QUrl(url)));
        medal->setUrl(QUrl(url));
        medal->setBackgroundColor(Qt::transparent);
        _viewMedal->addSubview(medal);
        medal->refresh();
        _arrMedalView.append(medal);
    }
    layMedals();
}

// A negative y means the list is pulled down past its top; the background then grows to cover the
// gap. For y = −40 the height is 160 + 40 = 200, and the frame starts at −40, so its lower edge
// stays at 160. For zero or a positive y it returns to its normal frame.
void CellUserHome::setContentOffset(double y) {
    const double w = bounds().width();
    if (y < 0) {
        const double height = uh::kStretchBase + std::trunc(std::abs(y));
        // Grows the width by the same ratio as the height and centres it: with a basicHeight() of
        // 160, a width of 320 and a height of 200, it becomes 400 wide and starts at −40. The
        // lower limit of 1 prevents a division by zero.
        const double width = w * height / std::max(1.0, basicHeight());
        _ivbg->setFrame(QRectF((w - width) / 2, y, width, height));
    } else {
        _ivbg->setFrame(QRectF(0, 0, w, basicHeight()));
    }
}

// The order is fixed: each of the last three methods starts its part at the bottom of the frame
// that the one before has just set.
void CellUserHome::layoutSubviews() {
    GXCell::layoutSubviews();
    layBasic();
    layMedals();
    laySignature();
    layButtons();
}

void CellUserHome::layBasic() {
    const double w = bounds().width();
    _viewBasic->setFrame(QRectF(0, 0, w, basicHeight()));
    _ivbg->setFrame(_viewBasic->bounds());
    _btnEditBG->setFrame(_viewBasic->bounds());
    _viewContainer->setFrame(QRectF(0, uh::kStripTop, w, uh::kStripHeight));
    _btnSetting->setFrame(_viewContainer->bounds());
    _ivHeadFrame->setFrame(uh::kHeadFrame);
    const QRectF head = uh::kHeadFrame.adjusted(uh::kHeadInset, uh::kHeadInset, -uh::kHeadInset, -uh::kHeadInset);
    _ivHead->setFrame(head);
    // The avatar covers x 10 to 70 and y 76 to 136, so the badge sits in its lower right corner
    // from (49, 115).
    _ivCertification->setFrame(
        QRectF(head.right() - uh::kBadgeSize, head.bottom() - uh::kBadgeSize, uh::kBadgeSize, uh::kBadgeSize));
    _labLevel->setFrame(QRectF(uh::kHeadFrame.x(), uh::kHeadFrame.bottom() + uh::kLevelGap, uh::kHeadFrame.width(), uh::kLevelHeight));

    // The avatar's right edge at 70 plus 10 puts the texts at 80. Name, remark, gender and online
    // text form a chain, so each frame has to be final, shrunk to its text, before the next one is
    // placed.
    const double nameX = head.right() + uh::kNameGap;
    _labName->setFrame(QRectF(nameX, 0, uh::kNameMaxWidth, uh::lineHeight(_labName)));
    uh::shrinkToText(_labName);
    const QRectF name = _labName->frame();
    // Without a remark this stays an empty frame at the end of the name, with no gap, so the
    // gender icon follows the name directly. With one, it starts 5 further right and is at most
    // 100 wide.
    QRectF remark(name.right(), name.y(), 0, name.height());
    if (!_labRemark->text().isEmpty()) {
        remark.moveLeft(remark.x() + uh::kRemarkGap);
        remark.setWidth(uh::kRemarkMaxWidth);
    }
    _labRemark->setFrame(remark);
    uh::shrinkToText(_labRemark);
    const QRectF remarkNow = _labRemark->frame();
    // Centred on the name's height, while the smaller online text below is aligned with the name's
    // lower edge.
    _ivGender->setFrame(QRectF(QPointF(remarkNow.right() + uh::kGenderGap, name.center().y() - uh::kGender.height() / 2),
                               uh::kGender));
    const double onlineHeight = uh::lineHeight(_labOnlineDesc);
    _labOnlineDesc->setFrame(QRectF(_ivGender->frame().right() + uh::kGenderGap, name.bottom() - onlineHeight,
                                    uh::kOnlineMaxWidth, onlineHeight));
    uh::shrinkToText(_labOnlineDesc);
    const double infoWidth = w - nameX - uh::kStripRightMargin;
    const bool hasCert = !_labCertInfo->text().isEmpty();
    // An empty certification line gets height 0, so the school moves up directly under the name,
    // apart from its own gap of 2. In a width of 320 both lines are 320 − 80 − 20 = 220 wide.
    _labCertInfo->setFrame(QRectF(nameX, name.bottom(), infoWidth, hasCert ? uh::lineHeight(_labCertInfo) : 0));
    const bool hasSchool = !_labSchool->text().isEmpty();
    _labSchool->setFrame(QRectF(nameX, _labCertInfo->frame().bottom() + (hasSchool ? uh::kSchoolGap : 0), infoWidth,
                                hasSchool ? uh::lineHeight(_labSchool) : 0));
    _ivArrow->setFrame(QRectF(w - uh::kArrowFromRight.x(), uh::kArrowFromRight.y(), uh::kArrowFromRight.width(),
                              uh::kArrowFromRight.height()));
}

void CellUserHome::layMedals() {
    const double w = bounds().width();
    // Must give the same height as rowHeight, where hasMedals takes the place of the list check;
    // otherwise the parts no longer add up to the row.
    const double h = !_isme ? medalHeight(false) : _arrMedalView.isEmpty() ? 0 : medalHeight(true);
    _viewMedal->setFrame(QRectF(0, _viewBasic->frame().bottom(), w, h));
    _ivLineMedal->setFrame(QRectF(0, 0, w, uh::kLine));
    // Medals run from left to right and are centred vertically: the third one starts at 10 + 25 *
    // 2 = 60.
    for (int i = 0; i < _arrMedalView.size(); ++i)
        _arrMedalView.at(i)->setFrame(
            QRectF(uh::kMedalLeft + uh::kMedalStep * i, (h - uh::kMedalSize) / 2, uh::kMedalSize, uh::kMedalSize));
    _btnFollowing->setFrame(uh::kFollowing);
    _btnChat->setFrame(uh::kFollowing.translated(uh::kChatShift, 0));
}

void CellUserHome::laySignature() {
    const double b = bounds().width();
    // Uses the same function as rowHeight, so an empty signature has height 0 and the tile row
    // moves up to the medal part.
    _viewSignature->setFrame(
        QRectF(0, _viewMedal->frame().bottom(), b, heightForSignature(_labSignature->text(), b)));
    _labSignature->setFrame(
        _viewSignature->bounds().adjusted(uh::kSignatureInsetH, uh::kSignatureInsetV, -uh::kSignatureInsetH, -uh::kSignatureInsetV));
    _ivLineSignature->setFrame(QRectF(0, 0, b, uh::kLine));
}

void CellUserHome::layButtons() {
    const double w = bounds().width();
    const double h = buttonsHeight();
    _viewButton->setFrame(QRectF(0, _viewSignature->frame().bottom(), w, h));
    _ivLineButton->setFrame(QRectF(0, 0, w, uh::kLine));
    if (_isme) {
        // Six equal shares of the width, in the order shown; with a width of 320 each is about
        // 53.3 wide. kOwnTiles must match the length of this array.
        const SocialInfoButton* tiles[] = {_btnFollow, _btnFan, _btnPost, _btnFavorite, _btnComment, _btnActivity};
        for (int i = 0; i < uh::kOwnTiles; ++i)
            const_cast<SocialInfoButton*>(tiles[i])->setFrame(QRectF(w / uh::kOwnTiles * i, 0, w / uh::kOwnTiles, h));
    } else {
        _btnProfile->setFrame(QRectF(0, 0, uh::kProfileWidth, h));
        _ivLineProfile->setFrame(uh::kProfileLine);
        // Four tiles of fixed width follow the profile button, at 78, 138, 198 and 258, ending at
        // 318. Unlike the user's own tiles, they do not widen with the row.
        SocialInfoButton* tiles[] = {_btnFollow, _btnFan, _btnPost, _btnCircle};
        for (int i = 0; i < 4; ++i) tiles[i]->setFrame(QRectF(uh::kProfileWidth + uh::kOtherTileWidth * i, 0, uh::kOtherTileWidth, h));
    }
    _ivLineBottom->setFrame(QRectF(0, h - uh::kLine, w, uh::kLine));
}
