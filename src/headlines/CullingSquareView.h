#pragma once

#include "headlines/GXCullingItem.h"
#include "platform/Image.h"
#include "platform/View.h"

#include <QPointer>

class CullingClicking;
namespace pf {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace pf

// One curated tile: a picture tile (the entry has a picture address) or a text tile (title over a
// circle, author, time or description line), with a white highlight while pressed, a corner
// label, and its own picture download into the file cache.
class CullingSquareView final : public pf::View {
    Q_OBJECT
public:
    explicit CullingSquareView(const QRectF& frame = {});
    ~CullingSquareView() override;

    const GXCullingItem& cullingitem() const { return _item; }
    // Holds the entry, then refresh().
    void setCullingitem(const GXCullingItem& item);
    // "1" poster, "2" tile.
    QString source() const { return _source; }
    void setSource(const QString& source) { _source = source; }
    CullingClicking* delegate() const { return _delegate; }
    void setDelegate(CullingClicking* delegate) { _delegate = delegate; }
    bool needDefaultImage() const { return _needDefaultImage; }
    void setNeedDefaultImage(bool need) { _needDefaultImage = need; }
    // The owner starts the download (downloadIcon) instead of refresh().
    bool isManually() const { return _isManually; }
    void setIsManually(bool manually) { _isManually = manually; }

    // Shows the entry: the picture from the entry, the cache or a download; or the text lines.
    void refresh();
    // Downloads the missing picture into the file cache; only "http://" addresses are fetched.
    void downloadIcon();
    // Cuts the picture to the tile's shape (centred, never stretched) and shows it.
    void configImage(const pf::Image& image);
    // Drops the running download without hearing from it.
    void clearRequest();
    bool isDownloading() const { return !_request.isNull(); }
    bool needsDownload() const { return _needDownload; }

    pf::Button* button() const { return _button; }
    pf::ImageView* ivIcon() const { return _ivIcon; }
    pf::ImageView* ivMask() const { return _ivMask; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::View* container() const { return _container; }
    pf::ImageView* ivCircleIcon() const { return _ivCircleIcon; }
    pf::Label* labCircleName() const { return _labCircleName; }
    pf::ImageView* ivDate() const { return _ivDate; }
    pf::Label* labDate() const { return _labDate; }
    pf::ImageView* ivDesc() const { return _ivDesc; }
    pf::Label* labDesc() const { return _labDesc; }
    pf::Label* labAuthor() const { return _labAuthor; }
    pf::Label* cornerlabel() const { return _cornerlabel; }
    pf::ActivityIndicatorView* activity() const { return _activity; }

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    void showText();
    void changeMaskAlpha(double alpha, bool animated);

    pf::Button* _button;
    pf::Label* _labTitle;
    pf::View* _container;
    pf::ImageView* _ivCircleIcon;
    pf::Label* _labCircleName;
    pf::ImageView* _ivDate;
    pf::Label* _labDate;
    pf::ImageView* _ivDesc;
    pf::Label* _labDesc;
    pf::Label* _labAuthor;
    pf::ImageView* _ivIcon;
    pf::ImageView* _ivMask;
    pf::ActivityIndicatorView* _activity;
    pf::Label* _cornerlabel;

    GXCullingItem _item;
    bool _hasItem = false;
    QString _source;
    CullingClicking* _delegate = nullptr;
    bool _needDefaultImage = false;
    bool _isManually = false;
    bool _needDownload = false;
    // The running download's context: deleting it drops the answer.
    QPointer<QObject> _request;
};
