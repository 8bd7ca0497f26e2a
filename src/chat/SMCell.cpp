/*
 * Builds the system message cards: a head, a strip with name and time, and a bubble holding the
 * text, a block that depends on the kind of card, and a tip line. cellForMsg() picks the class by
 * smParseType and fills the cell through setMsg(), while heightForMsg() works out the row height
 * from the message alone, so a new kind needs a case in both. The layout helpers build on each
 * other: layoutSubviews() places the strip, layoutText() the text, and layoutBubble() closes the
 * bubble under the point it is given. tapTarget() and priceText() go by smType, a separate number.
 */
#include "chat/SMCell.h"

#include "chat/ChatMetrics.h"
#include "chat/GXChatTextMetrics.h"
#include "chat/SMCellKinds.h"
#include "emoji/GXEmojiLabel.h"
#include "kit/NSDateExtend.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

#include <QFile>
#include <QPointer>
#include <QUrl>

namespace {

pf::Label* cardLabel(pf::View* parent, double size, const QColor& color) {
    auto* label = new pf::Label();
    label->setFont(pf::Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    parent->addSubview(label);
    return label;
}

// The box is in points and the result has two pixels for each. A larger picture is scaled until it
// covers the target, then cut to it around the centre: for a 40 × 40 box, 200 × 100 pixels becomes
// 160 × 80 and loses 40 on the left and right. A picture within the box's numbers comes back
// untouched.
QImage reduced(const QImage& image, const QSizeF& box, bool reduce) {
    if (!reduce || (image.width() <= box.width() && image.height() <= box.height())) return image;
    const QSize target((box * 2).toSize());
    const QImage scaled = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2,
                       target.width(), target.height());
}

}  // namespace

SMCell::SMCell(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _ivFrame = new pf::ImageView(pf::Image::named(QStringLiteral("friends_avatar_dialogue_bg")));
    _ivFrame->setFrame(QRectF(11, -1, 54, 54));
    contentView()->addSubview(_ivFrame);
    _ivHead = new pf::ImageView(pf::Image::named(QStringLiteral("friends_ic_systemmessages")));
    _ivHead->setFrame(QRectF(15, 3, 46, 46));
    _ivHead->setCornerRadius(3.5);
    _ivHead->setClipsToBounds(true);
    contentView()->addSubview(_ivHead);
    _ctnTimeName = new pf::View();
    contentView()->addSubview(_ctnTimeName);
    _ivbgtn = new pf::ImageView(pf::Image::named(QStringLiteral("friends_name_bg")).resizable({7, 9, 7, 9}));
    _ctnTimeName->addSubview(_ivbgtn);
    const QColor capsule = UIColorHex::hexChangeFloat(chat::kCapsuleTextColor);
    _labName = cardLabel(_ctnTimeName, 10, capsule);
    _labName->setText(QStringLiteral("系统消息"));
    _labTime = cardLabel(_ctnTimeName, 10, capsule);
    _labTime->setTextAlignment(pf::TextAlignment::Right);
    _ctnContent = new pf::View();
    contentView()->addSubview(_ctnContent);
    _ivbgctt =
        new pf::ImageView(pf::Image::named(QStringLiteral("friends_dialogue_left")).stretchable(20, 20));
    _ctnContent->addSubview(_ivbgctt);
    _ivbgBottom = new pf::ImageView(
        pf::Image::named(QStringLiteral("friends_dialogue_left_down_normal")).resizable({9, 21, 9, 21}));
    _ctnContent->addSubview(_ivbgBottom);
    _labContent = new GXEmojiLabel();
    _labContent->setFont(pf::Font::systemFont(14));
    _labContent->setTextColor(Qt::black);
    _labContent->setBackgroundColor(Qt::transparent);
    // The same 2 is the last argument when rowHeight() and layoutText() measure this text; if they
    // differ, the measured height no longer fits what is drawn.
    _labContent->setLineSpace(2);
    _labContent->setConstrainWidth(chat::kCardTextWidth);
    _ctnContent->addSubview(_labContent);
    _ivLine = new pf::ImageView(pf::Image::named(QStringLiteral("friends_dialogue_line")));
    _ctnContent->addSubview(_ivLine);
    _labTip = cardLabel(_ctnContent, 12, UIColorHex::hexChangeFloat(chat::kCardTipColor));
    _labTip->setText(QStringLiteral("点击查看详情"));
    _labTip->setTextAlignment(pf::TextAlignment::Center);
}

SMCell::~SMCell() = default;

// The names serve as reuse identifiers in cellForMsg(). They are finer than the classes: 301, 401
// and 701 all make an SMSubjectCell but keep separate identifiers.
QString SMCell::classNameForParseType(int parseType) {
    switch (parseType) {
        case 101:
            return QStringLiteral("SMPostCell");
        case 201:
            return QStringLiteral("SMActivityCell");
        case 301:
            return QStringLiteral("SMSubjectCell");
        case 401:
            return QStringLiteral("SMAlbumCell");
        case 501:
            return QStringLiteral("SMCircleCell");
        case 601:
            return QStringLiteral("SMUserCell");
        case 701:
            return QStringLiteral("SMDirectCell");
        case 801:
            return QStringLiteral("SMGoodsCell");
        case 901:
            return QStringLiteral("SMHypelinkCell");
        case 1001:
            return QStringLiteral("SMShopCell");
        case 1101:
            return QStringLiteral("SMOrderDetailCell");
        case 1201:
            return QStringLiteral("SMGradeQueryCell");
        default:
            return QStringLiteral("SMCell");
    }
}

// The text starts at l10 + 25: the strip begins at 3 and is l10 + 8 high, then come 3 to the
// bubble and 11 inside it. Of the 51 after the text, layoutBubble() takes 41 for the gap, line and
// tip (10 + 1 + 30), which leaves 10 over when there is no block. blockTerm is the height the
// card's own block adds.
double SMCell::rowHeight(const ChatMsg& message, double blockTerm, double textWidth) {
    const double l10 = pf::Font::lineHeight(pf::Font::systemFont(10));
    const double c =
        GXChatTextMetrics::heightWithString(message.m_msgContent, pf::Font::systemFont(14), textWidth, 0, 2);
    return l10 + 25 + c + 20 + blockTerm + 31;
}

double SMCell::summaryTerm(const ChatMsg& message) {
    return GXChatTextMetrics::heightWithString(message.smContent, pf::Font::systemFont(12),
                                               chat::kCardTextWidth, 3, 5);
}

// Each case adds up the block of its kind of card and leaves the rest to rowHeight(). An unknown
// kind gets height 0, although cellForMsg() still makes a plain cell for it.
double SMCell::heightForMsg(const ChatMsg& message) {
    const double l14 = pf::Font::lineHeight(pf::Font::systemFont(14));
    const bool title = !message.smTitle.isEmpty();
    const bool picture = !message.smImageurl.isEmpty();
    switch (message.smParseType) {
        case 101: {
            double b = title ? l14 + 10 : 0;
            // A picture takes precedence over the summary, whose height then does not count. Title
            // and picture together give l14 + 10 + 55.
            if (picture) {
                b += 55;
            } else if (!message.smContent.isEmpty()) {
                b += summaryTerm(message) + 10;
            }
            return rowHeight(message, b, chat::kCardTextWidth);
        }
        case 201:
            return rowHeight(message, l14 + 20 + chat::kActivityPosterHeight, chat::kCardTextWidth);
        case 301:
        case 401:
        case 701:
            // The title line is counted here even when the title is empty, unlike in the cards of
            // 101 and 801.
            return rowHeight(message, l14 + 10 + (picture ? chat::kSubjectPosterHeight + 10 : 0),
                             chat::kCardTextWidth);
        case 501:
        case 601:
            return rowHeight(message, 45, chat::kCardTextWidth);
        case 801:
        case 1001:
        case 1101:
            return rowHeight(message, (title ? l14 + 10 : 0) + 55, chat::kCardTextWidth);
        case 901:
            // The only kind whose message text is measured at a width other than kCardTextWidth.
            return rowHeight(message, summaryTerm(message) + 10, chat::kCardLinkMeasureWidth);
        case 1201:
            return rowHeight(message, 0, chat::kCardTextWidth);
        default:
            return 0;
    }
}

// Returns a new cell without a parent, already filled with the message; the caller has to put it
// into a view or delete it.
SMCell* SMCell::cellForMsg(const ChatMsg& message) {
    const QString name = classNameForParseType(message.smParseType);
    SMCell* cell = nullptr;
    switch (message.smParseType) {
        case 101:
            cell = new SMPostCell(name);
            break;
        case 201:
            cell = new SMActivityCell(name);
            break;
        case 301:
        case 401:
        case 701:
            cell = new SMSubjectCell(name);
            break;
        case 501:
        case 601:
            // The flag is true only for 601, the one difference between the two kinds that share
            // this class besides the identifier.
            cell = new SMCircleCell(name, message.smParseType == 601);
            break;
        case 801:
        case 1001:
        case 1101:
            cell = new SMShopCell(name);
            break;
        case 901:
            cell = new SMHypelinkCell(name);
            break;
        case 1201:
            cell = new SMGradeQueryCell(name);
            break;
        default:
            cell = new SMCell(name);
            break;
    }
    cell->setMsg(message);
    return cell;
}

// Names the controller to open and the parameters to give it. An unknown type yields an empty
// target, which callers must be ready for.
SMCell::TapTarget SMCell::tapTarget(const ChatMsg& m, const QString& currentUser) {
    // Surrounding blanks are dropped and anything that is not a number becomes 0: " 42 " gives 42,
    // "abc" gives 0. Only the cases with an integer parameter use it; the others pass smURL as
    // text.
    const int integerUrl = m.smURL.trimmed().toInt();
    switch (m.smType) {
        case 1:
            return {QStringLiteral("DynamicDetailController"), {{"initpostid", m.smURL}}};
        case 2:
            return {QStringLiteral("GXActivityDetailsViewController"), {{"activityId", m.smURL}}};
        case 3:
            return {QStringLiteral("GXCullingSubjectController"), {{"subjectid", m.smURL}}};
        case 4:
            return {QStringLiteral("GXCullingAlbumController"), {{"cullingid", m.smURL}}};
        case 5:
            return {QStringLiteral("GXCircleDetailsViewController"), {{"circleId", m.smURL}}};
        case 6:
            // The user's own code leads to the own page instead of the details page. With no
            // current user the comparison is skipped, so an empty smURL cannot match.
            if (!currentUser.isEmpty() && m.smURL == currentUser)
                return {QStringLiteral("GXUserCenterRootViewController"), {{"shouldShowBack", true}}};
            return {QStringLiteral("GXUserDetailsViewController"), {{"userCode", m.smURL}}};
        case 7:
            return {QStringLiteral("GXDirectDetailController"), {{"idLive", m.smURL}}};
        case 8:
            return {QStringLiteral("GoodsDetaillController"), {{"productId", integerUrl}}};
        case 9:
            // The address comes from smContent here, not from smURL as in the other cases.
            return {QStringLiteral("GXWebviewController"), {{"url", m.smContent}}};
        case 10:
            return {QStringLiteral("ShopDetailController"), {{"shopId", integerUrl}}};
        case 11:
            return {QStringLiteral("OrderDetailController"), {{"orderId", integerUrl}}};
        case 12:
            // This type opens no controller: the name stays empty and the third member tells the
            // caller so.
            return {QString(), {}, true};
        default:
            return {};
    }
}

// The price travels in smPosts and is shown with two decimals, so 12.5 reads "价格: 12.50". Other
// types have no price and give an empty text.
QString SMCell::priceText(const ChatMsg& m) {
    if (m.smType == 8) return QString::asprintf("价格: %.2f", m.smPosts);
    if (m.smType == 11) return QString::asprintf("订单价格: %.2f", m.smPosts);
    return {};
}

void SMCell::setMsg(const ChatMsg& message) {
    _msg = message;
    refresh();
}

void SMCell::refresh() {
    // Milliseconds are turned into seconds for the formatter; a time of 0 shows nothing.
    _labTime->setText(_msg.m_msgTime ? NSDateExtend::relativeTimeString(_msg.m_msgTime / 1000.0) : QString());
    _labContent->setText(_msg.m_msgContent);
    setNeedsLayout();
}

void SMCell::layoutSubviews() {
    GXCell::layoutSubviews();
    // _labTip is made last in the constructor, so once it exists all the views used below do too.
    if (!_labTip) return;
    const QFont font = _labName->font();
    const double n = pf::Font::widthOfText(_labName->text(), font);
    const double t = pf::Font::widthOfText(_labTime->text(), _labTime->font());
    const double w = n + t + 10;
    const double l = pf::Font::lineHeight(font);
    // Name and time share one frame, with the time aligned to its right edge. With widths of 40
    // and 50 the frame is 100 wide from 5 on: the name ends at 45 and the time starts at 55, which
    // is the gap of 10 in w.
    _labName->setFrame(QRectF(5, 4, w, l));
    _labTime->setFrame(QRectF(5, 4, w, l));
    _ctnTimeName->setFrame(QRectF(_ivFrame->frame().right() + 10, 3, w + 10, l + 8));
    _ivbgtn->setFrame(QRectF(-5.5, 0, w + 17.5, l + 9));
}

// Returns the bottom of the text inside the bubble, from which a card can place its own block. The
// 11 at the top is part of the 25 in rowHeight().
double SMCell::layoutText() {
    const QSizeF size = GXChatTextMetrics::sizeWithString(_labContent->text(), _labContent->font(),
                                                          chat::kCardTextWidth, 0, 2);
    _labContent->setFrame(QRectF(15, 11, size.width(), size.height()));
    return _labContent->frame().bottom();
}

// yb is the bottom of the card's content and yc the point 10 above the lower background. With yb
// at 100 the line lies at 110, the tip at 111, and the bubble is 141 high; with yc at 60 the lower
// background runs from 70 to the bubble's end. The strip must have been placed by layoutSubviews()
// first, because the bubble hangs from its frame.
void SMCell::layoutBubble(double yc, double yb, bool extendBottom) {
    _ivLine->setFrame(QRectF(5, yb + 10, 225, 1));
    _labTip->setFrame(QRectF(5, _ivLine->frame().bottom(), 225, 30));
    const double h = _labTip->frame().bottom();
    _ctnContent->setFrame(
        QRectF(_ivFrame->frame().right() + 5, _ctnTimeName->frame().bottom() + 3, chat::kCardBubbleWidth, h));
    _ivbgctt->setFrame(_ctnContent->bounds());
    _ivbgBottom->setFrame(QRectF(-0.5, yc + 10, 232.5, h - (yc + 10) + (extendBottom ? 1 : 0)));
}

// Tries the cache, then shows the placeholder and downloads. The address comes from _msg, so the
// message has to be set before this is called; an empty or invalid address leaves just the
// placeholder.
void SMCell::loadPicture(pf::ImageView* view, const QString& placeholder, const QSizeF& box, bool headCache,
                         bool reduce) {
    const QUrl url(_msg.smImageurl);
    // The lookup and the download must use the same folder, or a fetched file would not be found
    // the next time.
    const auto folder = headCache ? GXFileManager::Folder::Head : GXFileManager::Folder::FileCache;
    if (url.isValid() && !_msg.smImageurl.isEmpty()) {
        const QString path = GXFileManager::filePathForURL(url, folder);
        if (!path.isEmpty() && QFile::exists(path)) {
            const QImage image(path);
            if (!image.isNull()) {
                // A reduced picture holds two pixels per point and is shown at scale 2, so 80 × 80
                // pixels fill a 40 × 40 box.
                view->setImage(pf::Image(reduced(image, box, reduce), reduce ? 2.0 : 1.0));
                GXFileManager::noteRead(path);
                return;
            }
            // A file that cannot be decoded is removed, so the next lookup does not meet it again,
            // and the picture is fetched anew below.
            QFile::remove(path);
        }
    }
    view->setImage(pf::Image::named(placeholder));
    if (!url.isValid() || _msg.smImageurl.isEmpty()) return;
    // The download completes into this card even after it left the screen; the file serves later cards.
    QPointer<pf::ImageView> target(view);
    // The view may be gone when the file arrives, which the guarded pointer catches. After a
    // failed download, or with a file that cannot be decoded, the placeholder stays.
    GXFileManager::downloadToCache(url, folder, nullptr, [target, box, reduce](const QString& path) {
        if (!target || path.isEmpty()) return;
        const QImage image(path);
        if (!image.isNull()) target->setImage(pf::Image(reduced(image, box, reduce), reduce ? 2.0 : 1.0));
    });
}

#include "moc_SMCell.cpp"
