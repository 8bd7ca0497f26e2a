#pragma once

#include "platform/View.h"

namespace pf {

class ImageView;
class Label;

// A row of a table: a content view with standard labels and image, an accessory at the right,
// backgrounds for the normal and the selected look, and a reuse identifier.
class TableViewCell : public View {
    Q_OBJECT
public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
    enum class SelectionStyle { None, Blue, Gray, Default };

    explicit TableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                           QWidget* parent = nullptr);

    Style style() const { return _style; }
    QString reuseIdentifier() const { return _reuseIdentifier; }

    View* contentView() const { return _contentView; }
    // Made on first use.
    Label* textLabel();
    Label* detailTextLabel();
    ImageView* imageView();

    AccessoryType accessoryType() const { return _accessoryType; }
    void setAccessoryType(AccessoryType type);
    View* accessoryView() const { return _accessoryView; }
    // The view takes the accessory's place; the cell owns it.
    void setAccessoryView(View* view);
    SelectionStyle selectionStyle() const { return _selectionStyle; }
    void setSelectionStyle(SelectionStyle style);

    View* backgroundView() const { return _backgroundView; }
    void setBackgroundView(View* view);
    View* selectedBackgroundView() const { return _selectedBackgroundView; }
    void setSelectedBackgroundView(View* view);

    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // The content moves right by level × width points (the table sets the level from its delegate).
    int indentationLevel() const { return _indentationLevel; }
    void setIndentationLevel(int level);
    double indentationWidth() const { return _indentationWidth; }
    void setIndentationWidth(double width);
    // Where the accessory sits, in the cell's coordinates (empty without one).
    QRectF accessoryRect() const;

    // Called by the table before a dequeued cell is handed out again.
    virtual void prepareForReuse();

    // The table's separator line at the bottom edge.
    void setSeparator(bool visible, const QColor& color, double leftInset);

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applySelectionLook();
    // Whether the cell shows the selected look now (selected or highlighted, with a selection style).
    bool showsSelection() const {
        return (_selected || _highlighted) && _selectionStyle != SelectionStyle::None;
    }
    double accessoryWidth() const;

    Style _style;
    QString _reuseIdentifier;
    View* _contentView;
    Label* _textLabel = nullptr;
    Label* _detailTextLabel = nullptr;
    ImageView* _imageView = nullptr;
    AccessoryType _accessoryType = AccessoryType::None;
    View* _accessoryView = nullptr;
    SelectionStyle _selectionStyle = SelectionStyle::Default;
    View* _backgroundView = nullptr;
    View* _selectedBackgroundView = nullptr;
    View* _separator = nullptr;
    double _separatorInset = 0;
    bool _selected = false;
    bool _highlighted = false;
    int _indentationLevel = 0;
    double _indentationWidth = 10;
};

}  // namespace pf
