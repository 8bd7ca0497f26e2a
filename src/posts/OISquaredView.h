#pragma once

#include "emoji/OImage.h"
#include "platform/View.h"
#include "services/PendingCall.h"

#include <memory>

class OIDelegate;

namespace pf {
class ActivityIndicatorView;
class ImageView;
class TapGestureRecognizer;
}  // namespace pf

// One tile of the viewer's grid: the thumbnail given with the picture, else its cached file, else
// downloaded into the file cache. The loaded thumbnail is not kept in the picture.
class OISquaredView final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kSpinnerSize = 20;

    explicit OISquaredView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~OISquaredView() override;

    const std::shared_ptr<OImage>& image() const { return _image; }
    void setImage(std::shared_ptr<OImage> image);
    // Not owned.
    OIDelegate* delegate() const { return _delegate; }
    void setDelegate(OIDelegate* delegate) { _delegate = delegate; }

    // Loads the thumbnail from the cache or the network; at most one download at a time.
    void download();

    bool isDownloading() const { return _request.isRunning(); }
    pf::ImageView* imageView() const { return _imageView; }
    pf::ActivityIndicatorView* spinner() const { return _spinner; }
    pf::TapGestureRecognizer* tapRecognizer() const { return _tap; }

    void layoutSubviews() override;

private:
    void showFile(const QUrl& url);

    std::shared_ptr<OImage> _image;
    OIDelegate* _delegate = nullptr;
    PendingCall _request;
    pf::ImageView* _imageView = nullptr;
    pf::ActivityIndicatorView* _spinner = nullptr;
    pf::TapGestureRecognizer* _tap = nullptr;
};
