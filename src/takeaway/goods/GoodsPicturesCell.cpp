/*
 * Lays a row of pictures into a paging scroll view, one screen width apiece, and passes a tapped
 * picture's id to the onPost callback. setCellHeight has to come before setImageArray, because the
 * pictures and the content size take the height stored at that moment. A new list of ids replaces
 * the old pictures entirely.
 */
#include "takeaway/goods/GoodsPicturesCell.h"

#include "kit/GXCachedImageView.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/goods/GoodsRowLook.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

GoodsPicturesCell::GoodsPicturesCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    _scrollView = new pf::ScrollView(QRectF(), contentView());
    _scrollView->setPagingEnabled(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
}

void GoodsPicturesCell::setCellHeight(double height) {
    _height = height;
    _scrollView->setFrame(QRectF(0, 0, TakeawayGoodsMetrics::kScreenWidth, height));
}

void GoodsPicturesCell::setImageArray(const std::vector<qint64>& fileIds, int type) {
    // The same ids keep the pictures already there. The second test lets a first call with an
    // empty list through: it equals the initial empty list, yet the placeholder still has to be
    // made.
    if (fileIds == _fileIds && !_scrollView->subviews().isEmpty()) return;
    _fileIds = fileIds;
    for (pf::View* old : _scrollView->subviews()) {
        // Taken out at once, since deleteLater leaves the object alive until the event loop runs.
        old->removeFromSuperview();
        old->deleteLater();
    }
    const double width = TakeawayGoodsMetrics::kScreenWidth;
    const pf::Image placeholder = pf::Image::named(QStringLiteral("com_bg__img_normal"));
    if (fileIds.empty()) {
        auto* picture = new GXCachedImageView(QRectF(0, 0, width, _height), _scrollView);
        picture->setDefaultImage(placeholder);
        picture->setImage(placeholder);
    }
    for (size_t i = 0; i < fileIds.size(); ++i) {
        auto* picture = new GXCachedImageView(QRectF(i * width, 0, width, _height), _scrollView);
        picture->setDefaultImage(placeholder);
        GoodsRowLook::showPicture(picture, TakeawayService::pictureAddress(type, fileIds[i]));
        picture->setUserInteractionEnabled(true);
        const qint64 id = fileIds[i];
        // The id is copied into the handler, but onPost is read at the tap, so it may be set after
        // the pictures.
        picture->addGestureRecognizer(new pf::TapGestureRecognizer([this, id](pf::GestureRecognizer*) {
            if (onPost) onPost(id);
        }));
    }
    // Three pictures give three screen widths to page through; an empty list still gives one, for
    // the placeholder.
    _scrollView->setContentSize(QSizeF(std::max<size_t>(1, fileIds.size()) * width, _height));
}

#include "moc_GoodsPicturesCell.cpp"
