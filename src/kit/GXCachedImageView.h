#pragma once

#include "platform/Image.h"
#include "platform/View.h"
#include "services/PendingCall.h"

#include <QUrl>

#include <memory>

namespace pf {
class ImageView;
}

// An image view that shows a picture given directly, or its cache file, or downloads the file
// (showing a placeholder meanwhile) and then shows it. The download goes to a temporary file and
// replaces the cache file only after a complete reply with status 200; a cache file that does not
// decode is deleted and fetched again. Leaving the window stops the download.
class GXCachedImageView : public pf::View {
    Q_OBJECT
public:
    explicit GXCachedImageView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXCachedImageView() override;

    pf::ImageView* imgView() const { return _imgView; }
    pf::Image image() const { return _image; }
    void setImage(const pf::Image& image);
    pf::Image defaultImage() const { return _defaultImage; }
    void setDefaultImage(const pf::Image& image) { _defaultImage = image; }
    QUrl url() const { return _url; }
    void setUrl(const QUrl& url);
    QString localFilePath() const { return _localFilePath; }
    void setLocalFilePath(const QString& path) { _localFilePath = path; }
    // The running download; null when none.
    const PendingCall& request() const { return _request; }

    void refresh();
    // Shows the cache file when it decodes (an undecodable one is deleted).
    bool loadLocal();
    void download();
    void stopDownloading();

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    pf::ImageView* _imgView;
    pf::Image _image;
    pf::Image _defaultImage;
    QUrl _url;
    QString _localFilePath;
    PendingCall _request;
    quint64 _serial = 0;
    // The picture or the cached file is on screen.
    bool _shown = false;
};
