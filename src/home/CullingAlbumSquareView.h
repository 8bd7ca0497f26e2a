#pragma once

#include "home/GXCullingAlbum.h"
#include "platform/View.h"

#include <QPointer>

class CullingClicking;
namespace pf {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace pf

// One tile of an album: its text, or its picture from the file cache (downloaded into it when
// missing), with a white highlight while pressed.
class CullingAlbumSquareView final : public pf::View {
    Q_OBJECT
public:
    explicit CullingAlbumSquareView(const QRectF& frame = {});
    ~CullingAlbumSquareView() override;

    const GXCullingAlbumItem& albumItem() const { return _item; }
    // Holds the item, then refresh().
    void setAlbumItem(const GXCullingAlbumItem& item);
    CullingClicking* delegate() const { return _delegate; }
    void setDelegate(CullingClicking* delegate) { _delegate = delegate; }

    // Text items show their text; picture items their cached picture or start its download.
    void refresh();
    bool isDownloading() const { return !_request.isNull(); }

    pf::Button* button() const { return _button; }
    pf::ImageView* ivIcon() const { return _ivIcon; }
    pf::ImageView* ivMask() const { return _ivMask; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::ActivityIndicatorView* activity() const { return _activity; }

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    void clearRequest();
    void changeMaskAlpha(double alpha, bool animated);

    pf::Button* _button;
    pf::ImageView* _ivIcon;
    pf::ImageView* _ivMask;
    pf::Label* _labTitle;
    pf::ActivityIndicatorView* _activity;
    GXCullingAlbumItem _item;
    CullingClicking* _delegate = nullptr;
    // The running download's context: deleting it drops the answer.
    QPointer<QObject> _request;
};
