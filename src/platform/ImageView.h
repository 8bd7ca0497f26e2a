#pragma once

#include "platform/Image.h"
#include "platform/View.h"

namespace pf {

// How a picture is fitted into its view.
enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center, Top, Bottom, Left, Right };

// A view that shows one image (or the highlighted one while highlighted). Takes no touches unless
// user interaction is turned on.
class ImageView : public View {
    Q_OBJECT
public:
    explicit ImageView(const QRectF& frame = {}, QWidget* parent = nullptr);
    // A view of the image's size at the origin.
    explicit ImageView(const Image& image, QWidget* parent = nullptr);

    Image image() const { return _image; }
    void setImage(const Image& image);
    Image highlightedImage() const { return _highlightedImage; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);
    ContentMode contentMode() const { return _mode; }
    void setContentMode(ContentMode mode);

    QSizeF sizeThatFits(const QSizeF& size) const override;
    // Where the image is drawn inside bounds for the content mode (in the view's coordinates).
    static QRectF imageRect(const QSizeF& imageSize, const QRectF& bounds, ContentMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Image _image;
    Image _highlightedImage;
    bool _highlighted = false;
    ContentMode _mode = ContentMode::ScaleToFill;
};

}  // namespace pf
