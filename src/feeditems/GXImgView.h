#pragma once

#include "platform/Image.h"
#include "platform/View.h"
#include "users/GXUser.h"

#include <QUrl>

#include <optional>

namespace pf {
class ImageView;
}
class GXImgView;

// Taps on a remote image view.
class GXImgViewDelegate {
public:
    virtual ~GXImgViewDelegate() = default;
    virtual void blimgDidTapped(GXImgView* view) {}
};

// A picture from the file server, most often an avatar: a given picture, else the avatar cache,
// else the default avatar of the user's sex while a download into the cache runs. Shows the
// user's certification badge in its lower corner.
class GXImgView final : public pf::View {
    Q_OBJECT
public:
    explicit GXImgView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXImgView() override;

    pf::ImageView* imgView() const { return _imgView; }
    pf::ImageView* ivCertification() const { return _ivCertification; }
    bool needDefaultImage() const { return _needDefaultImage; }
    void setNeedDefaultImage(bool need) { _needDefaultImage = need; }
    // A picture given by the owner wins over everything else.
    const pf::Image& image() const { return _image; }
    void setImage(const pf::Image& image);
    const QUrl& url() const { return _url; }
    void setUrl(const QUrl& url) { _url = url; }
    // The user shown: its avatar, sex and badge.
    const std::optional<GXUser>& object() const { return _object; }
    void setObject(const GXUser& user);
    GXImgViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GXImgViewDelegate* delegate) { _delegate = delegate; }

    void downloadAuthIcon(const QString& address);
    void tapped();
    // The loading step: given picture, cache, default avatar and a download.
    void load();
    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    pf::ImageView* _imgView;
    pf::ImageView* _ivCertification;
    bool _needDefaultImage = true;
    pf::Image _image;
    QUrl _url;
    std::optional<GXUser> _object;
    GXImgViewDelegate* _delegate = nullptr;
};
