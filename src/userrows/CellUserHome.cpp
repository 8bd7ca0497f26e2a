/*
 * Builds and runs a user's home header as four stacked rows: picture area, medals, signature and
 * counters. The constructor creates every fixed view once; setIsme() then chooses which controls
 * show, and layoutSubviews() places the rows from top to bottom, each starting where the one above
 * ends. The picture loaders look in the file cache first and otherwise start a download whose
 * callback reads that cache again. Taps pass through small action methods to report(), which calls
 * the delegate if there is one. The static height methods need no cell, so a row's height can be
 * worked out before one exists.
 */
#include "userrows/CellUserHome.h"

#include "kit/GXCachedImageView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "services/GXFileManager.h"
#include "userrows/SocialInfoButton.h"
#include "userrows/UserHomeMetrics.h"
#include "users/GXUser.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace M = UserHomeMetrics;

namespace {

QColor homeHex(const char* colour) { return UIColorHex::hexChangeFloat(QLatin1String(colour)); }

pf::Label* homeLabel(pf::View* parent, double size, const QColor& colour) {
    auto* label = new pf::Label();
    label->setFont(pf::Font::systemFont(size));
    label->setTextColor(colour);
    label->setBackgroundColor(Qt::transparent);
    parent->addSubview(label);
    return label;
}

pf::Button* homeActionButton(pf::View* parent) {
    auto* button = new pf::Button();
    button->titleLabel()->setFont(pf::Font::systemFont(M::kHomeActionFont));
    button->setTitleColor(homeHex(M::kHomeActionColor));
    button->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_circle_normal")));
    button->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_circle_select")),
                               pf::Control::Highlighted);
    parent->addSubview(button);
    return button;
}

// An address the loaders download from: absolute with a scheme.
QUrl homePictureUrl(const QString& text) {
    // A default QUrl is not valid, so callers need only test isValid(). A relative text such as
    // pics/a.png is turned down, and so is a file address without a host.
    const QUrl url(text);
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() ? url : QUrl();
}

// A one-line width that never grows past the laid-out width.
double homeShrunkWidth(const pf::Label* label, double width) {
    // With a limit of 100, a text 80 wide gives 80 and one 130 wide gives 100. The next item on
    // the line can then sit right after short text.
    return std::min(width, pf::Font::widthOfText(label->text(), label->font()));
}

}  // namespace

CellUserHome::CellUserHome(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    // Clipping is off here, on the content view and on _viewBasic because setContentOffset() moves
    // the background above the cell's top edge; clipping at any of these levels would cut that
    // part off.
    setClipsToBounds(false);
    contentView()->setClipsToBounds(false);

    _viewBasic = new pf::View();
    _viewBasic->setClipsToBounds(false);
    addSubview(_viewBasic);
    _ivbg = new pf::ImageView();
    _ivbg->setBackgroundColor(Qt::transparent);
    _ivbg->setClipsToBounds(false);
    _viewBasic->addSubview(_ivbg);
    // Added right after the background and given the same frame, so it takes taps on the picture
    // wherever no later view covers it.
    _btnEditBG = new pf::Button();
    _btnEditBG->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { editBGButtonClicked(); });
    _viewBasic->addSubview(_btnEditBG);

    _ivHeadFrame = new pf::ImageView();
    _ivHeadFrame->setBackgroundColor(Qt::white);
    _ivHeadFrame->setCornerRadius(M::kHomeHeadFrameRadius);
    _ivHeadFrame->setBorder(1, Qt::white);
    _ivHeadFrame->setClipsToBounds(true);
    _viewBasic->addSubview(_ivHeadFrame);
    // A sibling of the white frame, not its child: it is added later and so lies on top, and
    // layBasic() insets it to leave the frame visible as a rim.
    _ivHead = new pf::ImageView();
    _ivHead->setCornerRadius(M::kHomeHeadRadius);
    _ivHead->setClipsToBounds(true);
    _ivHead->setUserInteractionEnabled(true);
    _ivHead->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { didHeadTapped(); }));
    _viewBasic->addSubview(_ivHead);
    _ivCertification = new pf::ImageView();
    _viewBasic->addSubview(_ivCertification);
    _labLevel = homeLabel(_viewBasic, M::kHomeLevelFont, homeHex(M::kHomeLevelColor));
    _labLevel->setTextAlignment(pf::TextAlignment::Center);

    _viewContainer = new pf::View();
    QColor strip(Qt::white);
    strip.setAlphaF(M::kHomeStripAlpha);
    _viewContainer->setBackgroundColor(strip);
    // Inserted below the avatar frame although it is created later, so the strip covers the
    // background and its button but never the avatar, badge or level.
    _viewBasic->insertSubviewBelow(_viewContainer, _ivHeadFrame);
    // Goes into the strip first, so that it lies beneath the labels added after it. layBasic()
    // stretches it over the whole strip.
    _btnSetting = new pf::Button();
    _btnSetting->setBackgroundColor(Qt::transparent);
    _btnSetting->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { editButtonClicked(); });
    _viewContainer->addSubview(_btnSetting);
    _labName = homeLabel(_viewContainer, M::kHomeNameFont, Qt::black);
    _labName->setShadowColor(Qt::white);
    _labName->setShadowOffset(QPointF(0, 1));
    _labRemark = homeLabel(_viewContainer, M::kHomeNameFont, homeHex(M::kHomeGreyText));
    _ivGender = new pf::ImageView();
    _viewContainer->addSubview(_ivGender);
    _labOnlineDesc = homeLabel(_viewContainer, M::kHomeSmallFont, homeHex(M::kHomeGreyText));
    _labCertInfo = homeLabel(_viewContainer, M::kHomeSmallFont, homeHex(M::kHomeDarkText));
    _labSchool = homeLabel(_viewContainer, M::kHomeSmallFont, homeHex(M::kHomeDarkText));
    _ivArrow = new pf::ImageView(pf::Image::named(QStringLiteral("com_arrows_right")));
    _ivArrow->setContentMode(pf::ContentMode::AspectFit);
    _viewContainer->addSubview(_ivArrow);

    _viewMedal = new pf::View();
    _viewMedal->setBackgroundColor(Qt::white);
    addSubview(_viewMedal);
    _ivLineMedal = makeLine(_viewMedal);
    // Gets no title here, unlike the chat button.
    _btnFollowing = homeActionButton(_viewMedal);
    _btnFollowing->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { followingButtonClicked(); });
    _btnChat = homeActionButton(_viewMedal);
    _btnChat->setTitle(QStringLiteral("私信"));
    _btnChat->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { chatButtonClicked(); });

    _viewSignature = new pf::View();
    _viewSignature->setBackgroundColor(Qt::white);
    addSubview(_viewSignature);
    _ivLineSignature = makeLine(_viewSignature);
    _labSignature = homeLabel(_viewSignature, M::kHomeSignatureFont, homeHex(M::kHomeDarkText));
    // Must be the font that heightForSignature() measures with. Together with word wrap and no
    // line limit it makes the drawn text as tall as the measured text.
    _labSignature->setFont(signatureLabelFont());
    _labSignature->setNumberOfLines(0);
    _labSignature->setLineBreakMode(pf::LineBreakMode::WordWrap);

    _viewButton = new pf::View();
    _viewButton->setBackgroundColor(Qt::white);
    addSubview(_viewButton);
    _ivLineButton = makeLine(_viewButton);
    // The member pointers let one helper wire all the tiles. Own and foreign tiles are both
    // created here; setIsme() hides those that do not apply.
    _btnFollow = makeCounter(QStringLiteral("关注"), &CellUserHome::followButtonClicked);
    _btnFan = makeCounter(QStringLiteral("粉丝"), &CellUserHome::fanButtonClicked);
    _btnPost = makeCounter(QStringLiteral("帖子"), &CellUserHome::postButtonClicked);
    _btnFavorite = makeCounter(QStringLiteral("收藏"), &CellUserHome::favoriteButtonClicked);
    _btnComment = makeCounter(QStringLiteral("评论"), &CellUserHome::commentButtonClicked);
    _btnActivity = makeCounter(QStringLiteral("活动"), &CellUserHome::activityButtonClicked);
    _btnCircle = makeCounter(QStringLiteral("圈子"), &CellUserHome::circleButtonClicked);
    _btnProfile = new pf::Button();
    _btnProfile->setTitle(QStringLiteral("个人资料"));
    _btnProfile->setTitleColor(homeHex(M::kHomeProfileColor));
    _btnProfile->titleLabel()->setFont(pf::Font::systemFont(M::kHomeProfileFont));
    _btnProfile->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { profileButtonClicked(); });
    _viewButton->addSubview(_btnProfile);
    _ivLineProfile = makeLine(_viewButton);
    _ivLineBottom = makeLine(_viewButton);

    // Has to come last, since it touches views from all the rows and they must exist by then.
    setIsme(true);
}

// Only drops the pointer; the delegate itself is not deleted.
CellUserHome::~CellUserHome() { _delegate = nullptr; }

SocialInfoButton* CellUserHome::makeCounter(const QString& title, void (CellUserHome::*action)()) {
    auto* tile = new SocialInfoButton();
    tile->labTitle()->setText(title);
    // The lambda keeps the cell and the member pointer, so a tap on the tile runs that action on
    // this cell.
    tile->button()->addAction(pf::Control::TouchUpInside,
                              [this, action](pf::Control*) { (this->*action)(); });
    _viewButton->addSubview(tile);
    return tile;
}

pf::ImageView* CellUserHome::makeLine(pf::View* parent) {
    auto* line = new pf::ImageView();
    line->setBackgroundColor(homeHex(M::kHomeLineColor));
    parent->addSubview(line);
    return line;
}

// Switches between the two sets of controls without creating or deleting views. The follow, fan
// and post tiles are in neither list because both kinds of page show them.
void CellUserHome::setIsme(bool isme) {
    _isme = isme;
    for (pf::View* own :
         std::initializer_list<pf::View*>{_btnEditBG, _ivArrow, _btnFavorite, _btnComment, _btnActivity})
        own->setHidden(!isme);
    for (pf::View* other : std::initializer_list<pf::View*>{_btnProfile, _ivLineProfile, _labRemark,
                                                            _btnFollowing, _btnChat, _btnCircle})
        other->setHidden(isme);
    // The activity tile is the last one in the own row, so it needs no dividing line after it.
    if (isme) _btnActivity->labLine()->setHidden(true);
    // The medal row's height and the placing of the tiles both depend on _isme, so the frames must
    // be worked out again.
    setNeedsLayout();
}

QObject* CellUserHome::freshLoad(QPointer<QObject>& slot) {
    // Deletes at once rather than later, so the old context is gone before the next load begins.
    // On the first call the slot is null and the delete does nothing.
    delete slot.data();
    // As a child of the cell, the context also goes away with it, which matters because the
    // download callbacks capture this.
    slot = new QObject(this);
    return slot.data();
}

void CellUserHome::loadBackgroundImage(const QString& url) {
    const QUrl address = homePictureUrl(url);
    // Taken before the early returns, so a load that ends with the default or a cached picture
    // also drops the download before it.
    QObject* load = freshLoad(_bgLoad);
    if (url.isEmpty() || !address.isValid()) {
        showDefaulBackgroundImage();
        return;
    }
    const QImage cached = GXFileManager::imageWithURL(address);
    if (!cached.isNull()) {
        _ivbg->setImage(pf::Image(cached));
        return;
    }
    // Set before the download starts, so the slot never keeps an older picture while waiting.
    showDefaulBackgroundImage();
    // The target path and the later imageWithURL() must belong to the same cache, or the callback
    // would not find the file.
    GXFileManager::download(address, GXFileManager::filePathForURL(address), GXFileManager::timeoutSeconds(),
                            load, [this, address](const ServiceFailure&) {
                                // The failure argument is ignored: success is judged by whether
                                // the cache now yields a picture. If it does not, the default
                                // stays.
                                const QImage image = GXFileManager::imageWithURL(address);
                                if (!image.isNull()) _ivbg->setImage(pf::Image(image));
                            });
}

void CellUserHome::showDefaulBackgroundImage() {
    _ivbg->setImage(pf::Image::namedWithoutCache(QStringLiteral("user_defaultbackground_2.jpg")));
}

void CellUserHome::loadUserIcon(const QString& url, int gender) {
    const QUrl address = homePictureUrl(url);
    // Opened before the address is checked, so switching to a user without an avatar also ends the
    // previous user's download.
    QObject* load = freshLoad(_headLoad);
    // Chosen up front because two paths need it: no usable address, and the wait for a download.
    const pf::Image fallback = pf::Image::named(GXUser::defaultHeadForSex(gender));
    if (!address.isValid()) {
        _ivHead->setImage(fallback);
        return;
    }
    const QImage cached = GXFileManager::headWithURL(address);
    if (!cached.isNull()) {
        _ivHead->setImage(pf::Image(cached));
        return;
    }
    _ivHead->setImage(fallback);
    // Avatars use the head variants for both path and lookup. Mixing one of them with the general
    // picture methods would break the match between writing and reading.
    GXFileManager::download(address, GXFileManager::headFilePathForURL(address),
                            GXFileManager::timeoutSeconds(), load, [this, address](const ServiceFailure&) {
                                const QImage image = GXFileManager::headWithURL(address);
                                if (!image.isNull()) _ivHead->setImage(pf::Image(image));
                            });
}

void CellUserHome::loadAuthIcon(const QString& url) {
    const QUrl address = homePictureUrl(url);
    if (!address.isValid()) return;
    QObject* load = freshLoad(_authLoad);
    const QImage cached = GXFileManager::imageWithURL(address);
    if (!cached.isNull()) {
        _ivCertification->setImage(pf::Image(cached));
        return;
    }
    // The badge goes through the general picture cache, like the background, not the avatar cache.
    GXFileManager::download(address, GXFileManager::filePathForURL(address), GXFileManager::timeoutSeconds(),
                            load, [this, address](const ServiceFailure&) {
                                const QImage image = GXFileManager::imageWithURL(address);
                                if (!image.isNull()) _ivCertification->setImage(pf::Image(image));
                            });
}

void CellUserHome::loadMedals(const QStringList& urls) {
    for (GXCachedImageView* view : std::as_const(_arrMedalView)) {
        // The view leaves the screen at once, while deleteLater() puts off its destruction until
        // control returns to the event loop, so events still in progress do not meet a dead
        // object.
        view->removeFromSuperview();
        view->deleteLater();
    }
    // The old views are about to be destroyed, so their pointers must not stay in the list that
    // layMedals() walks.
    _arrMedalView.clear();
    for (const QString& text : urls) {
        auto* medal = new GXCachedImageView();
        const QUrl url(text);
        medal->setUrl(url);
        medal->setLocalFilePath(GXFileManager::headFilePathForURL(url));
        medal->setBackgroundColor(Qt::transparent);
        // Comes after the address and the local path are set, since both describe what is to be
        // loaded.
        medal->refresh();
        _viewMedal->addSubview(medal);
        _arrMedalView.append(medal);
    }
    // New views have no frame yet, and on the own home the row's height depends on whether the
    // list is empty.
    layMedals();
}

void CellUserHome::setContentOffset(double y) {
    const double w = bounds().width();
    if (y < 0) {
        // The pulled distance is cut to whole units, so an offset of -30.7 adds 30 to the base
        // height.
        const double height = M::kHomeStretchBase + std::trunc(std::abs(y));
        // The width grows by the same factor as the height, which keeps the picture's proportions.
        // At 1.5 times the basic height a width of 320 becomes 480, and the frame starts at -80 to
        // stay centred. The lower bound of 1 rules out division by zero.
        const double width = w * height / std::max(1.0, basicHeight());
        _ivbg->setFrame(QRectF((w - width) / 2, y, width, height));
    } else {
        // The same frame that layBasic() sets, so scrolling back to the top or further undoes the
        // stretch.
        _ivbg->setFrame(QRectF(0, 0, w, basicHeight()));
    }
}

QFont CellUserHome::signatureLabelFont() { return pf::Font::systemFont(M::kHomeSignatureFont); }
double CellUserHome::basicHeight() { return M::kHomeBasicHeight; }
// Depends only on the kind of page. An own home without medals has a row of height 0 in
// layMedals(), so a caller adding up the row heights must handle that case itself.
double CellUserHome::medalHeight(bool isme) {
    return isme ? M::kHomeMedalHeightOwn : M::kHomeMedalHeightOther;
}
double CellUserHome::buttonsHeight() { return M::kHomeButtonsHeight; }

double CellUserHome::heightForSignature(const QString& text, double width) {
    // Returns before the vertical insets are added, so an empty signature takes no room at all.
    if (text.isEmpty()) return 0;
    // The insets are the ones laySignature() takes off again, so the label gets back the width it
    // was measured with. At width 320 the box is 300 wide, and text 34 high gives a row of 44. The
    // box height caps very long text.
    const QSizeF box(width - 2 * M::kHomeSignatureInsetH, M::kHomeSignatureMaxHeight);
    return pf::Font::sizeOfText(text, signatureLabelFont(), box, pf::LineBreakMode::WordWrap).height() +
           2 * M::kHomeSignatureInsetV;
}

void CellUserHome::layoutSubviews() {
    GXCell::layoutSubviews();
    // The order matters: each of the following calls reads the bottom edge of the row placed just
    // before it.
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
    _viewContainer->setFrame(QRectF(0, M::kHomeStripTop, w, M::kHomeStripHeight));
    _btnSetting->setFrame(_viewContainer->bounds());
    const QRectF frame(M::kHomeHeadFrame[0], M::kHomeHeadFrame[1], M::kHomeHeadFrame[2],
                       M::kHomeHeadFrame[3]);
    _ivHeadFrame->setFrame(frame);
    const QRectF head =
        frame.adjusted(M::kHomeHeadInset, M::kHomeHeadInset, -M::kHomeHeadInset, -M::kHomeHeadInset);
    _ivHead->setFrame(head);
    // Sits inside the avatar's lower right corner. For QRectF, right() is x plus width, so the
    // edges meet exactly.
    _ivCertification->setFrame(QRectF(head.right() - M::kHomeBadgeSide, head.bottom() - M::kHomeBadgeSide,
                                      M::kHomeBadgeSide, M::kHomeBadgeSide));
    _labLevel->setFrame(
        QRectF(frame.x(), frame.bottom() + M::kHomeLevelGap, frame.width(), M::kHomeLevelHeight));

    // The avatar's edge is in _viewBasic's coordinates but is used inside the strip; this works
    // because the strip starts at x 0.
    const double nameX = head.right() + M::kHomeNameGap;
    const double nameHeight = pf::Font::lineHeight(_labName->font());
    _labName->setFrame(QRectF(nameX, 0, homeShrunkWidth(_labName, M::kHomeNameWidth), nameHeight));
    // Name, remark, gender and online text form a chain in which each starts from the right edge
    // of the one before. An empty remark gets neither gap nor width, so the gender icon moves up
    // to the name. The text decides this, not whether the label is hidden.
    double remarkX = _labName->frame().right();
    double remarkWidth = 0;
    if (!_labRemark->text().isEmpty()) {
        remarkX += M::kHomeRemarkGap;
        remarkWidth = homeShrunkWidth(_labRemark, M::kHomeRemarkWidth);
    }
    _labRemark->setFrame(QRectF(remarkX, 0, remarkWidth, nameHeight));
    // Centred vertically on the name's line, whereas the smaller online text below is aligned to
    // the bottom of that line.
    _ivGender->setFrame(QRectF(_labRemark->frame().right() + M::kHomeSmallGap,
                               (nameHeight - M::kHomeGenderSize[1]) / 2, M::kHomeGenderSize[0],
                               M::kHomeGenderSize[1]));
    const double onlineHeight = pf::Font::lineHeight(_labOnlineDesc->font());
    _labOnlineDesc->setFrame(QRectF(_ivGender->frame().right() + M::kHomeSmallGap, nameHeight - onlineHeight,
                                    homeShrunkWidth(_labOnlineDesc, M::kHomeOnlineWidth), onlineHeight));
    const double infoWidth = w - nameX - M::kHomeStripRightInset;
    // An empty line gets height 0, so the school moves up directly under the name when there is no
    // certification text.
    const double certHeight = _labCertInfo->text().isEmpty() ? 0 : pf::Font::lineHeight(_labCertInfo->font());
    _labCertInfo->setFrame(QRectF(nameX, nameHeight, infoWidth, certHeight));
    const bool school = !_labSchool->text().isEmpty();
    _labSchool->setFrame(QRectF(nameX, _labCertInfo->frame().bottom() + (school ? M::kHomeSchoolGap : 0),
                                infoWidth, school ? pf::Font::lineHeight(_labSchool->font()) : 0));
    // The first value is the distance from the right edge and the second the width. The view takes
    // the full strip height, and the aspect-fit mode keeps the arrow's shape.
    _ivArrow->setFrame(QRectF(w - M::kHomeArrow[0], 0, M::kHomeArrow[1], M::kHomeStripHeight));
}

void CellUserHome::layMedals() {
    const double w = bounds().width();
    // Another user's page always has the full row because it holds the follow and chat buttons.
    // The own home has only medals there, so without any the row collapses to 0.
    const double h = !_isme ? medalHeight(false) : (_arrMedalView.isEmpty() ? 0 : medalHeight(true));
    _viewMedal->setFrame(QRectF(0, _viewBasic->frame().bottom(), w, h));
    _ivLineMedal->setFrame(QRectF(0, 0, w, M::kHomeLine));
    for (int i = 0; i < _arrMedalView.size(); ++i)
        _arrMedalView[i]->setFrame(QRectF(M::kHomeMedalX + M::kHomeMedalStep * i, (h - M::kHomeMedalSide) / 2,
                                          M::kHomeMedalSide, M::kHomeMedalSide));
    const QRectF following(M::kHomeFollowing[0], M::kHomeFollowing[1], M::kHomeFollowing[2],
                           M::kHomeFollowing[3]);
    _btnFollowing->setFrame(following);
    // Same size and height as the follow button, only shifted sideways, so changing that button's
    // frame moves both.
    _btnChat->setFrame(following.translated(M::kHomeChatShift, 0));
}

void CellUserHome::laySignature() {
    const double b = bounds().width();
    // Measured with the same width as the row, so an empty signature gives height 0 and the
    // counters follow the medal row directly.
    _viewSignature->setFrame(
        QRectF(0, _viewMedal->frame().bottom(), b, heightForSignature(_labSignature->text(), b)));
    _labSignature->setFrame(
        _viewSignature->bounds().adjusted(M::kHomeSignatureInsetH, M::kHomeSignatureInsetV,
                                          -M::kHomeSignatureInsetH, -M::kHomeSignatureInsetV));
    _ivLineSignature->setFrame(QRectF(0, 0, b, M::kHomeLine));
}

void CellUserHome::layButtons() {
    const double w = bounds().width();
    const double h = buttonsHeight();
    _viewButton->setFrame(QRectF(0, _viewSignature->frame().bottom(), w, h));
    _ivLineButton->setFrame(QRectF(0, 0, w, M::kHomeLine));
    if (_isme) {
        // The width is a double, so the tiles share the row without rounding gaps. With 6 counters
        // and a width of 360 each is 60 wide, and the third starts at 120.
        const double tile = w / M::kHomeOwnCounters;
        SocialInfoButton* tiles[] = {_btnFollow, _btnFan, _btnPost, _btnFavorite, _btnComment, _btnActivity};
        // The count comes from the metrics, so it must not exceed the number of tiles listed
        // above.
        for (int i = 0; i < M::kHomeOwnCounters; ++i) tiles[i]->setFrame(QRectF(i * tile, 0, tile, h));
    } else {
        // Here the widths are fixed and do not follow the cell's width: the profile button first,
        // then four equal tiles.
        _btnProfile->setFrame(QRectF(0, 0, M::kHomeProfileWidth, h));
        _ivLineProfile->setFrame(QRectF(M::kHomeProfileLine[0], M::kHomeProfileLine[1],
                                        M::kHomeProfileLine[2], M::kHomeProfileLine[3]));
        SocialInfoButton* tiles[] = {_btnFollow, _btnFan, _btnPost, _btnCircle};
        for (int i = 0; i < 4; ++i)
            tiles[i]->setFrame(QRectF(M::kHomeProfileWidth + i * M::kHomeOtherCounterWidth, 0,
                                      M::kHomeOtherCounterWidth, h));
    }
    // Placed inside the row's last units rather than below it, so it adds nothing to the height.
    _ivLineBottom->setFrame(QRectF(0, h - M::kHomeLine, w, M::kHomeLine));
}

void CellUserHome::report(void (UserHomeDelegate::*method)(CellUserHome*)) {
    // Without a delegate a tap does nothing. A call through a pointer to a virtual member still
    // reaches the override, so passing the base class's method is enough.
    if (_delegate) (_delegate->*method)(this);
}

void CellUserHome::editBGButtonClicked() { report(&UserHomeDelegate::userHomeCellDidEditBGButtonClicked); }
// Fired by _btnSetting, which fills the name strip.
void CellUserHome::editButtonClicked() { report(&UserHomeDelegate::userHomeCellDidEditButtonClicked); }
void CellUserHome::didHeadTapped() { report(&UserHomeDelegate::userHomeCellDidHeadClicked); }
void CellUserHome::levelButtonClicked() { report(&UserHomeDelegate::userHomeCellDidLevelButtonClicked); }
// Comes from the counter tile; followingButtonClicked() is the separate action button in the medal
// row of another user's page.
void CellUserHome::followButtonClicked() { report(&UserHomeDelegate::userHomeCellDidFollowButtonClicked); }
void CellUserHome::fanButtonClicked() { report(&UserHomeDelegate::userHomeCellDidFanButtonClicked); }
void CellUserHome::postButtonClicked() { report(&UserHomeDelegate::userHomeCellDidPostButtonClicked); }
void CellUserHome::favoriteButtonClicked() {
    report(&UserHomeDelegate::userHomeCellDidFavoriteButtonClicked);
}
void CellUserHome::commentButtonClicked() { report(&UserHomeDelegate::userHomeCellDidCommentButtonClicked); }
void CellUserHome::activityButtonClicked() {
    report(&UserHomeDelegate::userHomeCellDidActivityButtonClicked);
}
void CellUserHome::circleButtonClicked() { report(&UserHomeDelegate::userHomeCellDidCircleButtonClicked); }
void CellUserHome::profileButtonClicked() { report(&UserHomeDelegate::userHomeCellDidProfileButtonClicked); }
void CellUserHome::followingButtonClicked() {
    report(&UserHomeDelegate::userHomeCellDidFollowingButtonClicked);
}
void CellUserHome::chatButtonClicked() { report(&UserHomeDelegate::userHomeCellDidChatButtonClicked); }

#include "moc_CellUserHome.cpp"
