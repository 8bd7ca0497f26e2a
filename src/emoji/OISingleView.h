#pragma once

#include "emoji/OImage.h"
#include "platform/View.h"
#include "services/PendingCall.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>

class OIDelegate;
class QMovie;

namespace pf {
class ActivityIndicatorView;
class ImageView;
class ScrollView;
class TapGestureRecognizer;
}  // namespace pf

// One page of the full-screen viewer: its picture scaled down to the page (never up), scrollable
// where it is taller than the page, pinch-zoomable up to maxAllowedScale(). The large picture is
// downloaded into the file cache when the page becomes current; an animated ".gif" (any case)
// plays in place and does not zoom.
class OISingleView final : public pf::View {
    Q_OBJECT
public:
    enum class Pinch { Began, Changed, Ended };
    static constexpr double kSpinnerSize = 20;
    static constexpr double kZoomSeconds = 0.2;
    static constexpr double kMovieFadeSeconds = 0.3;

    explicit OISingleView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~OISingleView() override;

    const std::shared_ptr<OImage>& image() const { return _image; }
    // Shows the picture when it is loaded or its file is in the cache.
    void setImage(std::shared_ptr<OImage> image);
    // Not owned.
    OIDelegate* delegate() const { return _delegate; }
    void setDelegate(OIDelegate* delegate) { _delegate = delegate; }
    // The page size the picture is fitted into.
    double imgMaxWidth() const { return _imgMaxWidth; }
    double imgMaxHeight() const { return _imgMaxHeight; }
    void setPageSize(double width, double height);

    // Shows the cached file, or downloads it: nothing when a picture is shown, a download runs or
    // there is no address.
    void download();
    // Shows the cached file of the large picture (a ".gif" as a moving picture).
    void showLocalImage();
    // Undoes the zoom.
    void reset();
    // A pinch left the picture zoomed (until reset()).
    bool isZoomed() const { return _zoomed; }

    // rect scaled by scale about anchor when anchor lies in it; else rect.
    static QRectF scaledRect(const QRectF& rect, const QPointF& anchor, double scale);
    // The largest zoom: 2, or more for a picture larger than the page.
    double maxAllowedScale() const;
    // image scaled down by one factor to fit constraint, never enlarged; empty for no image or an
    // empty constraint.
    static QSizeF sizeForImage(const QSizeF& image, const QSizeF& constraint);

    // A pinch at point (in the inner scroll view's content) with the gesture's scale.
    void imgZoom(Pinch phase, double scale, const QPointF& point);

    bool isDownloading() const { return _request.isRunning(); }
    bool showsMovie() const { return _movie != nullptr; }
    pf::ScrollView* scrollView() const { return _scroll; }
    pf::ImageView* imageView() const { return _imageView; }
    pf::ImageView* movieView() const { return _movieView; }
    pf::ActivityIndicatorView* spinner() const { return _spinner; }
    pf::TapGestureRecognizer* tapRecognizer() const { return _tap; }

    void layoutSubviews() override;

private:
    QSizeF pageSize() const { return QSizeF(_imgMaxWidth, _imgMaxHeight); }
    void showPicture(const pf::Image& picture);
    void showMovie(const QString& path);
    void stopMovie();

    std::shared_ptr<OImage> _image;
    OIDelegate* _delegate = nullptr;
    double _imgMaxWidth = 0;
    double _imgMaxHeight = 0;
    PendingCall _request;
    bool _zoomed = false;

    pf::ScrollView* _scroll = nullptr;
    pf::ImageView* _imageView = nullptr;
    pf::ImageView* _movieView = nullptr;
    QMovie* _movie = nullptr;
    pf::ActivityIndicatorView* _spinner = nullptr;
    pf::TapGestureRecognizer* _tap = nullptr;

    // The pinch's start: the image view's frame, the point in the inner scroll view and the same
    // point on the page.
    QRectF _pinchFrame;
    QPointF _pinchPoint;
    QPointF _pinchPagePoint;
};
