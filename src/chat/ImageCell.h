#pragma once

#include "chat/GXChatCell.h"

#include <QImage>

class cellImageClicked;

// A picture bubble: the thumbnail from the chat cache (fetched on Wi-Fi, else on a tap), and the
// upload and send of an own picture through the media sender.
class ImageCell final : public GXChatCell {
    Q_OBJECT
public:
    explicit ImageCell(const QString& reuseIdentifier = QStringLiteral("ImageCell"));

    // The thumbnail address: the content with "&w=200&h=240" unless it carries a size.
    static QString thumbnailAddress(const QString& content);
    // The factor that fits a picture of pixelSize into 200 × 240 (1 for one within).
    static double fittingFactor(const QSizeF& pixelSize);
    static double heightForMsg(const ChatMsg& message);

    void setDelegate(cellImageClicked* delegate) { _delegate = delegate; }
    pf::ImageView* imgIconView() const { return _imgIconView; }

    void refresh() override;
    void layoutSubviews() override;
    void btnClicked() override;
    void imgClicked();
    void downloadSmallImage(const QString& address);

private:
    void showImage(const QImage& image);
    cellImageClicked* _delegate = nullptr;
    pf::ImageView* _imgIconView = nullptr;
    pf::ActivityIndicatorView* _activity = nullptr;
    QSizeF _shownSize;
};
