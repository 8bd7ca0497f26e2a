#pragma once

#include "kit/GXCell.h"

#include <functional>
#include <vector>

namespace pf {
class PageControl;
class ScrollView;
}  // namespace pf

// The goods page's pictures, paged side by side; a tap on one reports its file id.
class GoodsPicturesCell final : public GXCell {
    Q_OBJECT
public:
    explicit GoodsPicturesCell(const QString& reuseIdentifier = QStringLiteral("goodsPostCell"),
                               QWidget* parent = nullptr);

    void setCellHeight(double height);
    // The pictures' file ids, downloaded from the file server under the business-key type.
    void setImageArray(const std::vector<qint64>& fileIds, int type);
    const std::vector<qint64>& imageArray() const { return _fileIds; }
    std::function<void(qint64 fileId)> onPost;

    pf::ScrollView* scrollView() const { return _scrollView; }

private:
    std::vector<qint64> _fileIds;
    double _height = 0;
    pf::ScrollView* _scrollView = nullptr;
};
