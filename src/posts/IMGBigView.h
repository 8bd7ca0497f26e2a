#pragma once

#include "platform/Image.h"
#include "platform/View.h"
#include "services/PendingCall.h"

#include <QString>

namespace pf {
class ActivityIndicatorView;
class ImageView;
}  // namespace pf

// One picture over the whole key window, given as an image or as an address (the cached file,
// else downloaded into the file cache). Any touch fades it out and removes it.
class IMGBigView final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kFadeSeconds = 0.4;
    static constexpr double kFirstAlpha = 0.1;
    static constexpr double kTopInset = 20;
    static constexpr double kSpinnerSize = 20;

    explicit IMGBigView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~IMGBigView() override;

    pf::Image image() const { return _image; }
    void setImage(const pf::Image& image) { _image = image; }
    QString strurl() const { return _strurl; }
    void setStrurl(const QString& strurl) { _strurl = strurl; }

    // Adds the overlay to the key window, fades it in and shows or loads the picture; false (and
    // the overlay deleted) without a key window.
    bool show();
    // What a touch does: fades out, then leaves the window and goes.
    void dismiss();

    // The registered action "IMGBigView::show": values "image" (a QImage), "path" (a file the
    // caller cached) or "url".
    static void registerAction();

    bool isDownloading() const { return _request.isRunning(); }
    pf::ImageView* imageView() const { return _imageView; }
    pf::ActivityIndicatorView* spinner() const { return _spinner; }

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void load();

    pf::Image _image;
    QString _strurl;
    PendingCall _request;
    bool _leaving = false;
    pf::ImageView* _imageView = nullptr;
    pf::ActivityIndicatorView* _spinner = nullptr;
};
