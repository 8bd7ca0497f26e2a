#pragma once

#include "platform/Image.h"
#include "platform/View.h"

#include <QList>
#include <QString>

namespace pf {
class Button;
class ImageView;
}  // namespace pf

// Hears the taps on a ShopSegmentControl.
class ShopSegmentControlDelegate {
public:
    virtual ~ShopSegmentControlDelegate() = default;
    // Another segment was chosen (the bar has selected it).
    virtual void segmentControlChanged(int index) = 0;
    // The selected segment was tapped again (the bar changes nothing).
    virtual void segmentControlClickOnCurrent(int index) {}
};

// The segmented tab bar of the takeaway: equal segments with a title (and optionally a picture),
// the selected one highlighted and, when a mark is set, carrying it after its title.
class ShopSegmentControl final : public pf::View {
    Q_OBJECT
public:
    explicit ShopSegmentControl(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~ShopSegmentControl() override;

    pf::ImageView* backgroundView() const { return _backgroundView; }
    QList<pf::Button*> buttonArray() const { return _buttonArray; }
    int selectedSegmentIndex() const { return _selectedSegmentIndex; }
    void setSelectedSegmentIndex(int index);
    // Set before the segments are inserted: each is the bar's width divided by this wide.
    unsigned numberOfSegments() const { return _numberOfSegments; }
    void setNumberOfSegments(unsigned count) { _numberOfSegments = count; }
    QString selectTitleTag() const { return _selectTitleTag; }
    void setSelectTitleTag(const QString& tag);
    // Not owned.
    ShopSegmentControlDelegate* delegate() const { return _delegate; }
    void setDelegate(ShopSegmentControlDelegate* delegate) { _delegate = delegate; }

    void insertTitle(const QString& title);
    void insertImage(const pf::Image& image, const pf::Image& selectedImage, const QString& title);
    void setTitle(const QString& title, int index);
    // The normal-state title of a segment.
    QString titleAt(int index) const;
    void buttonClick(pf::Button* button);

private:
    pf::Button* appendSegment(const QString& title);

    pf::ImageView* _backgroundView = nullptr;
    QList<pf::Button*> _buttonArray;
    int _selectedSegmentIndex = 0;
    unsigned _numberOfSegments = 0;
    QString _selectTitleTag;
    ShopSegmentControlDelegate* _delegate = nullptr;
};
