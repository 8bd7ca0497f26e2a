#pragma once

#include "platform/View.h"

#include <QStringList>

namespace pf {
class Button;
}

// What a tab strip tells its screen.
class GXSelectedTopDelegate {
public:
    virtual ~GXSelectedTopDelegate() = default;
    // Another tab was chosen by a tap, or setSelectedIndex() was called.
    virtual void didSelectedTopBar(int index) {}
    // The selected tab was tapped again.
    virtual void refreshAtIndex(int index) {}
};

// A strip of equal tabs with a sliding underline.
class GXSelectedTopBar : public pf::View {
    Q_OBJECT
public:
    explicit GXSelectedTopBar(const QRectF& frame = {}, QWidget* parent = nullptr);

    QStringList titleArray() const { return _titleArray; }
    void setTitleArray(const QStringList& titles);
    QList<pf::Button*> buttonArray() const { return _buttonArray; }
    pf::View* container() const { return _container; }
    pf::View* selectedView() const { return _selectedView; }
    pf::View* viewLine() const { return _viewLine; }

    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    void setSelectedIndexNoAction(int index);
    // Moves the underline to x (while the user swipes between pages).
    void setIndexPosition(double x);
    void setBackColor(const QColor& back, const QColor& index, const QColor& title,
                      const QColor& selectedTitle);

    QColor buttonColor() const { return _buttonColor; }
    void setButtonColor(const QColor& color) { _buttonColor = color; }
    QColor buttonHighlighedColor() const { return _buttonHighlighedColor; }
    void setButtonHighlighedColor(const QColor& color) { _buttonHighlighedColor = color; }

    // Not owned.
    GXSelectedTopDelegate* delegate() const { return _delegate; }
    void setDelegate(GXSelectedTopDelegate* delegate) { _delegate = delegate; }

    void buttonClick(pf::Button* button);

private:
    double tabWidth() const;

    QStringList _titleArray;
    QList<pf::Button*> _buttonArray;
    pf::View* _container;
    pf::View* _selectedView;
    pf::View* _viewLine;
    int _selectedIndex = 0;
    QColor _buttonColor;
    QColor _buttonHighlighedColor;
    GXSelectedTopDelegate* _delegate = nullptr;
};
