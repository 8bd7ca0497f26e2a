/*
 * Covers the key window with a dimmed picture that stays until it is touched. The image or address
 * has to be set before show(), because show() attaches the view, starts the fade and runs load()
 * once. load() fills the image view from memory, the file cache or a download. dismiss() ends by
 * deleting the overlay, so it disposes of itself.
 */
#include "posts/IMGBigView.h"

#include "platform/ActivityIndicatorView.h"
#include "platform/Application.h"
#include "platform/ImageView.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"

#include <QColor>
#include <QMouseEvent>

IMGBigView::IMGBigView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(QColor(0, 0, 0, 178));
    setUserInteractionEnabled(true);
    _imageView = new pf::ImageView(QRectF());
    _imageView->setContentMode(pf::ContentMode::AspectFit);
    addSubview(_imageView);
    _spinner = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::WhiteLarge);
    addSubview(_spinner);
}

IMGBigView::~IMGBigView() { _request.cancel(); }

bool IMGBigView::show() {
    pf::Application* app = pf::Application::shared();
    pf::Window* window = app ? app->keyWindow() : nullptr;
    // An overlay that was never attached cannot be touched away, so it deletes itself; deleteLater
    // keeps the pointer usable until control returns to the event loop.
    if (!window) {
        deleteLater();
        return false;
    }
    window->addSubview(this);
    setFrame(window->bounds());
    layoutIfNeeded();
    setAlpha(kFirstAlpha);
    pf::View::animate(kFadeSeconds, [this] { setAlpha(1); });
    load();
    return true;
}

void IMGBigView::load() {
    if (!_image.isNull()) {
        _imageView->setImage(_image);
        return;
    }
    if (_strurl.isEmpty()) return;
    const QUrl url(_strurl);
    if (GXFileManager::isFileExist(url)) {
        const QImage cached = GXFileManager::imageWithURL(url);
        // A cached file that cannot be decoded falls through to the download, which targets the
        // same path.
        if (!cached.isNull()) {
            _imageView->setImage(pf::Image(cached));
            return;
        }
    }
    _request.cancel();
    _spinner->startAnimating();
    _request =
        GXFileManager::download(url, GXFileManager::filePathForURL(url), GXFileManager::timeoutSeconds(),
                                this, [this, url](const ServiceFailure& failure) {
                                    _spinner->stopAnimating();
                                    // On failure the dimmed overlay stays up without a picture,
                                    // and a touch still closes it.
                                    if (failure) return;
                                    const QImage pixels = GXFileManager::imageWithURL(url);
                                    if (!pixels.isNull()) _imageView->setImage(pf::Image(pixels));
                                });
}

void IMGBigView::dismiss() {
    // A second touch during the 0.4 s fade would otherwise start another fade and a second
    // removal.
    if (std::exchange(_leaving, true)) return;
    pf::View::animate(
        kFadeSeconds, [this] { setAlpha(0); },
        [this](bool) {
            _request.cancel();
            removeFromSuperview();
            deleteLater();
        });
}

void IMGBigView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    dismiss();
}

void IMGBigView::layoutSubviews() {
    if (superview()) {
        const QRectF area = superview()->bounds();
        // Setting the frame only when it differs keeps a layout pass from triggering itself again.
        if (frame() != QRectF(QPointF(), area.size())) setFrame(QRectF(QPointF(), area.size()));
    }
    const QRectF area = bounds();
    _imageView->setFrame(QRectF(0, kTopInset, area.width(), area.height() - kTopInset));
    _spinner->setFrame(QRectF((area.width() - kSpinnerSize) / 2, (area.height() - kSpinnerSize) / 2,
                              kSpinnerSize, kSpinnerSize));
}

void IMGBigView::registerAction() {
    GXScreenRegistry::registerAction(QStringLiteral("IMGBigView::show"), [](pf::ViewController*,
                                                                            const QVariantMap& values) {
        auto* overlay = new IMGBigView();
        const QVariant image = values.value(QStringLiteral("image"));
        if (image.typeId() == QMetaType::QImage) {
            overlay->setImage(pf::Image(image.value<QImage>()));
        } else if (const QString path = values.value(QStringLiteral("path")).toString(); !path.isEmpty()) {
            overlay->setImage(pf::Image::fromFile(path));
        } else {
            overlay->setStrurl(values.value(QStringLiteral("url")).toString());
        }
        // The result can be ignored: without a key window show() has already scheduled the
        // deletion. The picture is set before this call because show() loads at once.
        overlay->show();
    });
}

#include "moc_IMGBigView.cpp"
