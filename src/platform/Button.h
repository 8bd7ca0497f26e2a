#pragma once

#include "platform/Control.h"
#include "platform/EdgeInsets.h"
#include "platform/Image.h"

#include <QMap>

namespace pf {

class ImageView;
class Label;

// A custom button: per-state titles, title colours, images and background images.
//
// A state without its own value falls back to the normal state's (highlighted+selected falls back
// to selected first). The background image fills the bounds; image and title sit side by side,
// centred, each moved by its edge insets.
class Button : public Control {
    Q_OBJECT
public:
    explicit Button(const QRectF& frame = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title, State state = Normal);
    QString title(State state = Normal) const;
    void setTitleColor(const QColor& color, State state = Normal);
    QColor titleColor(State state = Normal) const;
    void setTitleShadowColor(const QColor& color, State state = Normal);
    void setImage(const Image& image, State state = Normal);
    Image image(State state = Normal) const;
    void setBackgroundImage(const Image& image, State state = Normal);
    Image backgroundImage(State state = Normal) const;

    // The values for the current state.
    QString currentTitle() const { return title(state()); }
    QColor currentTitleColor() const { return titleColor(state()); }
    Image currentImage() const { return image(state()); }
    Image currentBackgroundImage() const { return backgroundImage(state()); }

    // The label and image view the button shows (set the font through titleLabel()).
    Label* titleLabel() const { return _titleLabel; }
    ImageView* imageView() const { return _imageView; }

    EdgeInsets contentEdgeInsets() const { return _contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return _titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return _imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    // Dim the image while highlighted when there is no highlighted image (on by default).
    bool adjustsImageWhenHighlighted() const { return _adjustsImage; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { _adjustsImage = adjusts; }
    // Where the image and title sit across the content: centred (the default), each inset moving
    // its part by half its difference; or from the left edge, the image at its left inset and the
    // title after the image at the title's left inset.
    enum class ContentHorizontalAlignment { Center, Left };
    ContentHorizontalAlignment contentHorizontalAlignment() const { return _horizontalAlignment; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    void stateChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename T>
    T lookup(const QMap<int, T>& values, State state) const;
    void refresh();

    QMap<int, QString> _titles;
    QMap<int, QColor> _titleColors;
    QMap<int, QColor> _shadowColors;
    QMap<int, Image> _images;
    QMap<int, Image> _backgrounds;
    Label* _titleLabel;
    ImageView* _imageView;
    EdgeInsets _contentInsets;
    EdgeInsets _titleInsets;
    EdgeInsets _imageInsets;
    bool _adjustsImage = true;
    ContentHorizontalAlignment _horizontalAlignment = ContentHorizontalAlignment::Center;
};

}  // namespace pf
