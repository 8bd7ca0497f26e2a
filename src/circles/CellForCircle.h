#pragma once

#include "kit/GXCell.h"

#include <QPointer>
#include <QUrl>

#include <functional>

class QImage;

namespace pf {
class ImageView;
}

// The base of the circle member and application rows: backgrounds inset by 4 points on both sides,
// and picture loads through the file cache that a reused row never receives late.
class CellForCircle : public GXCell {
    Q_OBJECT
public:
    explicit CellForCircle(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    // A clear background; rows of the member kinds replace it with their own set-up.
    virtual void configure();

protected:
    void layoutSubviews() override;
    // Starts a new load context; pictures of earlier loads of this row are dropped.
    QObject* freshLoad();
    // The avatar from the cache or a download (http/https only), into done.
    void loadHead(const QString& url, std::function<void(const QImage&)> done);
    // The certification icon: hidden without a URL, else shown and loaded.
    void downloadAuthIcon(pf::ImageView* icon, const QString& url);

private:
    QPointer<QObject> _load;
};
