/*
 * Shows a picture message as a bubble around its thumbnail and starts the upload of an own
 * picture. refresh() takes the thumbnail from the chat cache or puts up a placeholder, then turns
 * the message's upload state into the row's mark. A finished download goes to the delegate if
 * there is one, otherwise straight into the view. Both the row height and the layout come from
 * heightForMsg(), which looks at the cached file, so a row's height can change once its thumbnail
 * has arrived.
 */
#include "chat/ImageCell.h"

#include "chat/ChatMetrics.h"
#include "chat/GXChatMediaSender.h"
#include "chat/GXChatServices.h"
#include "chat/HeaderClicking.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Reachability.h"
#include "platform/TapGestureRecognizer.h"
#include "services/GXFileManager.h"

#include <QPointer>
#include <QUrl>

namespace {

// Pixels per point: picture sizes are in pixels, frames and row heights in points.
double screenScale() { return 2.0; }

// Gives a null image both for a file that is not in the cache and for one that cannot be decoded;
// callers treat the two alike and fall back to the placeholder.
QImage cachedImage(const QString& address) {
    const QUrl url(address);
    if (!GXFileManager::isChatFileExist(url)) return {};
    return QImage(GXFileManager::chatFilePathForURL(url));
}

}  // namespace

ImageCell::ImageCell(const QString& reuseIdentifier) : GXChatCell(reuseIdentifier) {
    _imgIconView = new pf::ImageView();
    _imgIconView->setContentMode(pf::ContentMode::ScaleToFill);
    _imgIconView->setUserInteractionEnabled(true);
    _imgIconView->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { imgClicked(); }));
    _ctnContent->addSubview(_imgIconView);
    _activity = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray);
    _activity->setHidesWhenStopped(true);
    _ctnContent->addSubview(_activity);
}

// The result is also the key of the cached file, so lookups and downloads have to use this same
// form. Any "&w" in the content counts as a size.
QString ImageCell::thumbnailAddress(const QString& content) {
    return content.contains(QLatin1String("&w")) ? content : content + QStringLiteral("&w=200&h=240");
}

// The tighter side decides, so the proportions stay: 800 × 480 pixels gives ratios of 4 and 2,
// hence a factor of 0.25 and a picture of 200 × 120.
double ImageCell::fittingFactor(const QSizeF& pixelSize) {
    if (pixelSize.width() <= chat::kThumbMaxWidth && pixelSize.height() <= chat::kThumbMaxHeight) return 1.0;
    return 1.0 /
           std::max(pixelSize.width() / chat::kThumbMaxWidth, pixelSize.height() / chat::kThumbMaxHeight);
}

// Reads and decodes the cached file on each call. A 400 × 480 picture has a factor of 0.5, so its
// part of the height is 480 / 2 * 0.5 = 120 points. layoutSubviews() subtracts the same line
// height and 54 to get that part back; the two must change together.
double ImageCell::heightForMsg(const ChatMsg& message) {
    const QImage image = cachedImage(thumbnailAddress(message.m_msgContent));
    double p = chat::kThumbPlaceholderHeight;
    if (!image.isNull()) p = image.height() / screenScale() * fittingFactor(image.size());
    return p + pf::Font::lineHeight(pf::Font::systemFont(chat::kCapsuleFontSize)) + 54;
}

void ImageCell::showImage(const QImage& image) {
    const double factor = fittingFactor(image.size());
    // Only pictures over the limit are scaled; a small one is never enlarged.
    const QImage fitted =
        factor < 1.0 ? image.scaled((image.size() * factor), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     : image;
    _imgIconView->setImage(pf::Image(fitted, screenScale()));
    _shownSize = QSizeF(fitted.size()) / screenScale();
    setNeedsLayout();
}

void ImageCell::refresh() {
    GXChatCell::refresh();
    _activity->stopAnimating();
    const QString thumb = thumbnailAddress(_msg.m_msgContent);
    const QImage image = cachedImage(thumb);
    if (!image.isNull()) {
        showImage(image);
    } else {
        _imgIconView->setImage(pf::Image::named(QStringLiteral("com_clickpicture")));
        _shownSize = QSizeF(chat::kThumbPlaceholderHeight, chat::kThumbPlaceholderHeight);
        // Without Wi-Fi the placeholder stays until the user taps it, see imgClicked().
        if (pf::Reachability::shared().currentReachabilityStatus() ==
            pf::Reachability::NetworkStatus::ReachableViaWiFi)
            downloadSmallImage(thumb);
    }
    switch (_msg.m_needUpload) {
        case ChatMsg::kSent:
            setCellStatus(Done);
            break;
        // A picture that is stored but not yet uploaded starts its upload as soon as its row is
        // shown, by the same path as a press on the button.
        case ChatMsg::kMediaStored:
            btnClicked();
            break;
        case ChatMsg::kUploading:
            setCellStatus(Sending);
            break;
        case ChatMsg::kSendFailed:
        case ChatMsg::kUploadFailed:
            setCellStatus(Failed);
            break;
        default:
            break;
    }
    setNeedsLayout();
}

void ImageCell::btnClicked() {
    const int state = _msg.m_needUpload;
    // Nothing to do for a message that is sent or on its way. The states left over, such as a
    // failed upload or send, go on to the media sender.
    if (state == ChatMsg::kSent || state == ChatMsg::kUploading || state == ChatMsg::kTextSending) return;
    if (state == ChatMsg::kUploaded) setCellStatus(Sending);
    // The sender outlives this row: leaving the table never stops the upload.
    if (GXChatMediaSender* media = GXChatServices::shared().media) {
        // The mark changes only if the sender accepts the row; a refusal leaves it as it was.
        if (media->start(_msg.rowId)) setCellStatus(Sending);
    }
}

// A tap opens the picture when its thumbnail is cached and otherwise fetches the thumbnail, so an
// uncached picture takes one tap to load and another to open.
void ImageCell::imgClicked() {
    const QString thumb = thumbnailAddress(_msg.m_msgContent);
    if (GXFileManager::isChatFileExist(QUrl(thumb))) {
        if (_delegate) _delegate->cellImageClick(this);
        return;
    }
    downloadSmallImage(thumb);
}

void ImageCell::downloadSmallImage(const QString& address) {
    _activity->startAnimating();
    QPointer<ImageCell> self(this);
    // A copy, because the cell may show another message by the time the download ends; the
    // delegate must hear of the one it was started for.
    const ChatMsg message = _msg;
    GXFileManager::downloadToCache(
        QUrl(address), GXFileManager::Folder::Chat, this, [self, message](const QString& path) {
            if (!self) return;
            self->_activity->stopAnimating();
            if (path.isEmpty()) {
                self->_imgIconView->setImage(pf::Image::named(QStringLiteral("friends_ic_crack")));
                return;
            }
            const QImage image(path);
            if (image.isNull()) return;
            // With a delegate the cell leaves its own picture view alone here and only reports the
            // arrival.
            if (self->_delegate) {
                self->_delegate->didGetImage(message);
            } else {
                self->showImage(image);
            }
        });
}

void ImageCell::layoutSubviews() {
    GXChatCell::layoutSubviews();
    if (!_activity) return;
    const double p =
        heightForMsg(_msg) - pf::Font::lineHeight(pf::Font::systemFont(chat::kCapsuleFontSize)) - 54;
    // The width follows from the height by the proportions of what is shown: 100 × 120 points at a
    // height of 120 gives 100. With no size known yet the picture is square.
    const double width = _shownSize.height() > 0 ? p * _shownSize.width() / _shownSize.height() : p;
    // The side facing the head gets 16 and the other 11, which makes up the 27 added to the width
    // below. An own bubble lies to the left of the head, so its margins are swapped.
    _imgIconView->setFrame(QRectF(_ismine ? 11 : 16, 11, width, p));
    const double contentWidth = width + 27;
    const QRectF frame = _ivHead->frame().adjusted(-4, -4, 4, 4);
    _ctnContent->setFrame(QRectF(_ismine ? frame.left() - 5 - contentWidth : frame.right() + 5,
                                 _ctnTimeName->frame().bottom() + 3, contentWidth, p + 22));
    _activity->setFrame(
        QRectF(_imgIconView->frame().center().x() - 10, _imgIconView->frame().center().y() - 10, 20, 20));
    placeMarks((_ctnContent->frame().height() - chat::kMarkWidth) / 2);
}

#include "moc_ImageCell.cpp"
