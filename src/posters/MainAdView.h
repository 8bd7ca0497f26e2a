#pragma once

#include "platform/Image.h"
#include "platform/View.h"
#include "posters/MainAd.h"

#include <QPointer>

class MainAdDelegate;
namespace pf {
class ActivityIndicatorView;
class Button;
class ImageView;
}  // namespace pf

// One page of the poster carousel: the poster's picture from the file cache (downloaded into it
// when missing), cut to the page's shape, with a white mask while pressed.
class MainAdView final : public pf::View {
    Q_OBJECT
public:
    explicit MainAdView(const QRectF& frame = {});
    ~MainAdView() override;

    const MainAd& item() const { return _item; }
    // Holds the poster, then refresh().
    void setItem(const MainAd& item);
    // Shows the cached picture, or marks it for download (started at once unless isManually).
    void refresh();
    // Downloads the picture into the cache when it is missing and no download runs.
    void downloadIcon();
    // Cuts the image to the page's ratio (centred) and shows it.
    void configImage(const pf::Image& image);
    // Drops the running download without hearing from it.
    void clearRequest();
    bool isDownloading() const { return !_request.isNull(); }
    bool needsDownload() const { return _needDownload; }

    bool isManually() const { return _isManually; }
    void setIsManually(bool manually) { _isManually = manually; }
    bool needDefaultImage() const { return _needDefaultImage; }
    void setNeedDefaultImage(bool need) { _needDefaultImage = need; }
    pf::Image defaultImage() const { return _defaultImage; }
    void setDefaultImage(const pf::Image& image) { _defaultImage = image; }
    MainAdDelegate* delegate() const { return _delegate; }
    void setDelegate(MainAdDelegate* delegate) { _delegate = delegate; }

    pf::Button* button() const { return _button; }
    pf::ImageView* ivIcon() const { return _ivIcon; }
    pf::ImageView* ivMask() const { return _ivMask; }

    void layoutSubviews() override;

private:
    void changeMaskAlpha(double alpha, bool animated);

    pf::Button* _button;
    pf::ImageView* _ivIcon;
    pf::ImageView* _ivMask;
    pf::ActivityIndicatorView* _activity;
    bool _needDownload = false;
    bool _isManually = false;
    bool _needDefaultImage = false;
    MainAd _item;
    // The running download's context: deleting it drops the answer.
    QPointer<QObject> _request;
    pf::Image _defaultImage;
    MainAdDelegate* _delegate = nullptr;
};
