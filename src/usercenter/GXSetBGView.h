#pragma once

#include "emoji/OImage.h"
#include "platform/View.h"
#include "services/PendingCall.h"

#include <functional>
#include <memory>

namespace pf {
class Button;
class ImageView;
}  // namespace pf

class GXTrimMaskView;

// The background setter: a full-screen overlay that shows a picture under the trimming mask; "确定"
// cuts the 320 × 160 band out, uploads it and makes it the user's background.
class GXSetBGView final : public pf::View {
    Q_OBJECT
public:
    explicit GXSetBGView(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::ImageView* imgview() const { return _imgview; }
    GXTrimMaskView* maskView() const { return _mask; }
    pf::Button* btnCancel() const { return _btnCancel; }
    pf::Button* btnDone() const { return _btnDone; }
    QString strImage() const { return _strImage; }

    // Shows the picture it holds, the cached file of its address, or downloads it. "确定" is enabled
    // only while a picture shows, so a failed download cannot upload an empty band.
    void setImage(const std::shared_ptr<OImage>& image);
    void setCompletionBlock(std::function<void()> block) { _completion = std::move(block); }

    // Puts the overlay into the key window below the progress indicator.
    void show();
    void hide();
    void cancel();
    void done();
    // The band as the screen shows it, one pixel per point.
    QImage trimmedImage() const;
    void uploadImage(const QImage& image);
    void updateBGImage(const QString& fileId);

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    void showPicture(const pf::Image& image);
    // Counts a running request of the overlay until the request goes.
    void track(const PendingCall& call);
    // A hidden overlay whose requests have all ended is deleted.
    void deleteWhenDone();

    pf::ImageView* _imgview;
    GXTrimMaskView* _mask;
    pf::Button* _btnCancel;
    pf::Button* _btnDone;
    std::shared_ptr<OImage> _image;
    QString _strImage;
    std::function<void()> _completion;
    int _running = 0;
    bool _hidden = false;
};
