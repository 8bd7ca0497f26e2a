#pragma once

#include "feeditems/GXDCell.h"
#include "usercomments/GXDynamicCmtMerged.h"

#include <QList>

namespace pf {
class Button;
class ImageView;
}  // namespace pf
class GXCellMyCmt;

// The merged comments of a user: the header (never mirrored, the sponsor by name), one comment
// row per comment with a separator under each, and "查看所有评论>>". A tap on a row opens the
// commented post, activity or subject through the delegate.
class GXDCellCmtMerged : public GXDCell {
    Q_OBJECT
public:
    explicit GXDCellCmtMerged(const QString& reuseIdentifier = QStringLiteral("GXDCellCmtMerged"),
                              QWidget* parent = nullptr);

    // 90 without comments; else 50 + Σ (row height + 11) + 10 between rows + 40.
    static double heightForDynamicCircleMerged(const GXDynamicCmtMerged& item);
    void setDynamic(const GXDynamicPtr& item) override;
    const std::shared_ptr<GXDynamicCmtMerged>& dynamic() const { return _item; }

    const QList<GXCellMyCmt*>& arrViews() const { return _views; }
    const QList<pf::ImageView*>& arrLines() const { return _lines; }
    pf::Button* btnAllCmt() const { return _btnAllCmt; }

    // A comment row's button: the row's comment kind decides the message.
    void buttonClicked(pf::Button* button);
    void checkAllCmt();
    void layoutSubviews() override;

private:
    void refresh();

    std::shared_ptr<GXDynamicCmtMerged> _item;
    QList<GXCellMyCmt*> _views;
    QList<pf::ImageView*> _lines;
    pf::Button* _btnAllCmt;
};
