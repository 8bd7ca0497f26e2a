/*
 * Gives rows inset backgrounds and loads their pictures under a shared context object, _load. A
 * subclass calls freshLoad before filling a row anew; the loads that follow reuse that context,
 * and one is created on demand if there is none.
 */
#include "circles/CellForCircle.h"

#include "platform/Image.h"
#include "platform/ImageView.h"
#include "services/GXFileManager.h"

namespace {
constexpr double kCellForCircleInset = 4;
}

CellForCircle::CellForCircle(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
}

void CellForCircle::configure() { setBackgroundColor(Qt::transparent); }

void CellForCircle::layoutSubviews() {
    GXCell::layoutSubviews();
    const QRectF inset(kCellForCircleInset, 0, bounds().width() - 2 * kCellForCircleInset, bounds().height());
    if (backgroundView()) backgroundView()->setFrame(inset);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(inset);
}

// The context is a child of the row, so it is destroyed with the row at the latest.
QObject* CellForCircle::freshLoad() {
    delete _load.data();
    _load = new QObject(this);
    return _load;
}

void CellForCircle::loadHead(const QString& url, std::function<void(const QImage&)> done) {
    const QUrl address(url);
    // An empty address or one without a scheme ends here, and done is not called; it is not called
    // for a null image either. The caller should therefore set its placeholder first.
    if (!address.isValid() || address.isRelative()) return;
    GXFileManager::loadImage(address, GXFileManager::Folder::Head, _load ? _load.data() : freshLoad(),
                             [done = std::move(done)](const QImage& image) {
                                 if (!image.isNull()) done(image);
                             });
}

void CellForCircle::downloadAuthIcon(pf::ImageView* icon, const QString& url) {
    // Only a null text hides the icon; an empty one leaves it shown without a picture.
    icon->setHidden(url.isNull());
    // Cleared before the load, so a reused row doesn't keep the previous member's icon.
    icon->setImage(pf::Image());
    const QUrl address(url);
    if (url.isEmpty() || !address.isValid() || address.isRelative()) return;
    // The guarded pointer covers an icon destroyed before its picture arrives.
    QPointer<pf::ImageView> target(icon);
    GXFileManager::loadImage(address, GXFileManager::Folder::FileCache, _load ? _load.data() : freshLoad(),
                             [target](const QImage& image) {
                                 if (target && !image.isNull()) target->setImage(pf::Image(image));
                             });
}

#include "moc_CellForCircle.cpp"
