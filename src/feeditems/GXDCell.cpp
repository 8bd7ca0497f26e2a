/*
 * Builds the header that feed rows share, fills it from an item and lays it out for either side.
 * fillHeader keeps the sponsor, starts the two picture loads and sets the mine flag;
 * layoutSubviews later reads that flag to place everything, and tapped hands the kept sponsor to
 * the delegate. Leaving the superview drops the delegate and cancels the loads, so a row that is
 * put back needs its delegate set and its item filled again.
 */
#include "feeditems/GXDCell.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "feeditems/GXDynamicKinds.h"
#include "feeditems/GXFeedItem.h"
#include "feeditems/GXHotButton.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"

using FeedCellParts::hex;

GXDCell::GXDCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(pf::TableViewCell::Style::Default, reuseIdentifier, parent),
      _viewbg(new pf::View()),
      _ivFrame(new pf::ImageView()),
      _ivUserHead(new pf::ImageView()),
      _ivCertification(new pf::ImageView()),
      _labUserName(FeedCellParts::label(16, "41abbb")),
      _labSchool(FeedCellParts::label(11, "9c9c9c")),
      _labTime(FeedCellParts::label(11, "9c9c9c")),
      _ivSplitTop(new pf::ImageView()),
      _hotButton(new GXHotButton()),
      _vcnt(new pf::View()) {
    auto* background = new pf::View();
    background->setBackgroundColor(Qt::white);
    background->setCornerRadius(3);
    background->setClipsToBounds(true);
    background->setBorder(0.5, hex("dddddd"));
    setBackgroundView(background);
    auto* selected = new pf::View();
    selected->setBackgroundColor(hex("dddddd"));
    selected->setCornerRadius(3);
    selected->setBorder(0.5, hex("dddddd"));
    setSelectedBackgroundView(selected);

    _viewbg->setBackgroundColor(Qt::white);
    _viewbg->setCornerRadius(6);
    _viewbg->setClipsToBounds(true);
    _viewbg->setHidden(true);
    _ivSplitTop->setImage(pf::Image::named(QStringLiteral("com_splitline_short")));
    _ivUserHead->setCornerRadius(4);
    _ivUserHead->setClipsToBounds(true);
    // The avatar takes its own taps (an image view takes none of itself); its recogniser keeps them
    // from the row: a tap on it opens its person, never what the row opens.
    _ivUserHead->setUserInteractionEnabled(true);
    _ivUserHead->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { tapped(); }));
    _hotButton->setHidden(true);
    // The badge comes after the avatar in this list because their frames overlap and the badge
    // belongs on top. The casts give the braced list one element type, without which the loop
    // would not compile.
    for (pf::View* view : {_viewbg, static_cast<pf::View*>(_ivSplitTop), static_cast<pf::View*>(_ivFrame),
                           static_cast<pf::View*>(_ivUserHead), static_cast<pf::View*>(_ivCertification),
                           static_cast<pf::View*>(_labUserName), static_cast<pf::View*>(_labSchool),
                           static_cast<pf::View*>(_labTime), static_cast<pf::View*>(_hotButton), _vcnt}) {
        addSubview(view);
    }
}

GXDCell::~GXDCell() = default;

// The time is aligned against the name and department because it shares one frame with the
// department: each text keeps to its own end of that line. The frames themselves change only in
// the layout pass asked for here.
void GXDCell::setIsMine(bool mine) {
    _isMine = mine;
    _labUserName->setTextAlignment(mine ? pf::TextAlignment::Right : pf::TextAlignment::Left);
    _labSchool->setTextAlignment(mine ? pf::TextAlignment::Right : pf::TextAlignment::Left);
    _labTime->setTextAlignment(mine ? pf::TextAlignment::Left : pf::TextAlignment::Right);
    setNeedsLayout();
}

void GXDCell::downloadAuthIcon(const QString& address) {
    const QUrl url(address);
    // An unusable address leaves the badge and its running load untouched; fillHeader therefore
    // deals with the empty address itself.
    if (address.isEmpty() || !url.isValid()) return;
    FeedImages::load(_ivCertification, url, GXFileManager::Folder::FileCache,
                     [this](const QImage& image) { _ivCertification->setImage(pf::Image(image)); });
}

void GXDCell::loadUserHead(const QUrl& url, int gender) {
    // The default head goes in first, so a reused row does not show the previous person while the
    // new picture loads, or if none arrives.
    _ivUserHead->setImage(pf::Image::named(GXUser::defaultHeadForSex(gender)));
    FeedImages::load(_ivUserHead, url, GXFileManager::Folder::Head,
                     [this](const QImage& image) { _ivUserHead->setImage(pf::Image(image)); });
}

void GXDCell::clearRequest() {
    FeedImages::forget(_ivUserHead);
    FeedImages::forget(_ivCertification);
}

void GXDCell::pictureArrived(const GXDynamic& item) {
    if (_delegate) _delegate->didGetImage(item);
}

void GXDCell::fillHeader(const GXDynamic& item, bool mirror) {
    _sponsor = item.sponsor;
    // With mirror false the user's own item is treated like anyone else's: avatar on the left and
    // the sponsor's real name.
    const bool mine = mirror && item.isMine();
    _ivCertification->setHidden(item.sponsor.urlAuthIcon().isEmpty());
    // Hiding the badge is not enough in a reused row: a load begun for the previous sponsor could
    // still deliver its picture, so it is forgotten too.
    if (item.sponsor.urlAuthIcon().isEmpty()) {
        FeedImages::forget(_ivCertification);
    } else {
        downloadAuthIcon(item.sponsor.urlAuthIcon());
    }
    setIsMine(mine);
    loadUserHead(item.sponsor.urlHead(), item.sponsor.sex());
    _labSchool->setText(item.nameDepartment);
    _labUserName->setText(mine ? QStringLiteral("我") : item.sponsor.name());
    _labTime->setText(item.strDatetime());
}

void GXDCell::tapped() {
    if (_delegate) _delegate->didClickUser(_sponsor);
}

void GXDCell::didMoveToSuperview() {
    // Runs both when the row is added and when it is removed. On removal clearRequest is a virtual
    // call, so a subclass's own picture loads are cancelled as well.
    if (superview()) {
        _ivUserHead->raise();
        _ivCertification->raise();
        bringSubviewToFront(_ivUserHead);
        bringSubviewToFront(_ivCertification);
    } else {
        _delegate = nullptr;
        clearRequest();
    }
}

// Subclasses call this before placing their content, since they read the frames of the card and
// the avatar that are set here.
void GXDCell::layoutSubviews() {
    GXCell::layoutSubviews();
    const double w = frame().width();
    const double h = frame().height();
    // The avatar's left edge, from which the rest of the header is measured. In a row 320 wide it
    // is 265 for own items and 15 for others, which leaves 15 free at the outer side both times.
    const double a = _isMine ? w - 55 : 15;
    const double l = pf::Font::lineHeight(_labUserName->font());
    const double s = pf::Font::lineHeight(_labSchool->font());
    const QRectF card(5, 0, w - 10, h);
    _viewbg->setFrame(card);
    if (backgroundView()) backgroundView()->setFrame(card);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(card);
    _ivFrame->setFrame(QRectF(a, 10, 40, 40));
    _ivUserHead->setFrame(QRectF(a, 10, 40, 40));
    // The badge covers the avatar's lower inner corner by 11 across and 13 down. With the avatar
    // at 15 to 55 it spans 44 to 65; mirrored, with the avatar at 265, it spans 255 to 276.
    _ivCertification->setFrame(_isMine ? QRectF(a - 10, 37, 21, 21) : QRectF(a + 29, 37, 21, 21));
    _labUserName->setFrame(_isMine ? QRectF(a - 200, 10, 190, l) : QRectF(a + 50, 10, 190, l));
    // Both forms are 240 wide in a row of 320: from 15 to 255 when mirrored, otherwise from 65 to
    // 305.
    const QRectF second = _isMine ? QRectF(15, 11 + l, a - 25, s) : QRectF(a + 50, 11 + l, w - a - 65, s);
    _labSchool->setFrame(second);
    _labTime->setFrame(second);
    _ivSplitTop->setFrame(_isMine ? QRectF(15, 49.5, w - 80, 0.5) : QRectF(a + 50, 49.5, w - 80, 0.5));
}

void GXDCell::setDynamic(const GXDynamicPtr& item) {
    if (item) GXDynamicKinds::fill(*this, GXFeedItem::of(item));
}

#include "moc_GXDCell.cpp"
