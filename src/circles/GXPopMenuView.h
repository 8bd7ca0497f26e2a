#pragma once

#include "platform/View.h"

#include <QList>
#include <QStringList>

namespace pf {
class Button;
}

class GXPopMenuView;

// What a pop-up menu tells its owner.
class GXPopMenuDelegate {
public:
    virtual ~GXPopMenuDelegate() = default;
    virtual void popMenuViewDidSelectButtonAtIndex(GXPopMenuView* menu, int index) {}
};

// A column of titled buttons pointing up at a rectangle, over the whole key window; a button reports
// its index and closes the menu, a touch elsewhere only closes it.
class GXPopMenuView : public pf::View {
    Q_OBJECT
public:
    explicit GXPopMenuView(const QStringList& items = {}, GXPopMenuDelegate* delegate = nullptr);

    QStringList arrItems() const { return _arrItems; }
    QList<pf::Button*> buttons() const { return _arrButtons; }
    GXPopMenuDelegate* delegate() const { return _delegate; }
    pf::View* container() const { return _container; }
    QRectF rect() const { return _rect; }

    // Adds the menu to the key window (its whole bounds) and fades it in.
    void showFromRect(const QRectF& rect);
    void hide();
    void buttonClicked(pf::Button* button);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layoutColumn();

    QStringList _arrItems;
    QList<pf::Button*> _arrButtons;
    pf::View* _container = nullptr;
    QRectF _rect{0, 400, 320, 20};
    GXPopMenuDelegate* _delegate = nullptr;
};
