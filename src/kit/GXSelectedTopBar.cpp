/*
 * Shows a row of equally wide title buttons with an underline below the chosen one, and tells a
 * delegate about choices. setTitleArray() makes the buttons; setSelectedIndexNoAction() then marks
 * one and moves the underline, and setSelectedIndex() and buttonClick() build on it to tell the
 * delegate as well. The selected index is kept apart from the buttons, so it may be set before
 * there are titles and survives a change of them.
 */
#include "kit/GXSelectedTopBar.h"

#include "kit/KitMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"

#include <QPointer>

using namespace kit;

GXSelectedTopBar::GXSelectedTopBar(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    const double w = frame.width(), h = frame.height();
    addSubview(new pf::View(QRectF(0, 0, w, h)));
    _container = new pf::View(QRectF(0, 0, w, h - kTopBarLine));
    _container->setBackgroundColor(Qt::white);
    addSubview(_container);
    _selectedView =
        new pf::View(QRectF(0, h - kTopBarUnderlineBottom, kTopBarUnderlineWidth, kTopBarUnderlineHeight));
    _selectedView->setBackgroundColor(UIColorHex::hexChangeFloat(kTopBarTintColor));
    addSubview(_selectedView);
    _selectedIndex = 0;
    _buttonColor = UIColorHex::hexChangeFloat(kTopBarTintColor);
    _buttonHighlighedColor = Qt::white;
    _viewLine = new pf::View(QRectF(0, h - kTopBarLine, w, kTopBarLine));
    _viewLine->setBackgroundColor(UIColorHex::hexChangeFloat(kSeparatorColor));
    addSubview(_viewLine);
}

double GXSelectedTopBar::tabWidth() const {
    const int n = _titleArray.size();
    // No titles or one title take the full width, which also avoids dividing by zero; a bar 320
    // wide with four titles gives 80.
    return n >= 2 ? bounds().width() / n : bounds().width();
}

void GXSelectedTopBar::setTitleArray(const QStringList& titles) {
    _titleArray = titles;
    // The call may come from a button's own tap by way of the delegate, so an old button leaves
    // the view at once but is deleted only later, after its action has returned.
    for (pf::Button* b : std::as_const(_buttonArray)) {
        b->removeFromSuperview();
        b->deleteLater();
    }
    _buttonArray.clear();
    const double t = tabWidth();
    const double h = frame().height();
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new pf::Button(QRectF(t * i, 0, t, h));
        button->setTitle(titles.at(i));
        button->titleLabel()->setFont(pf::Font::systemFont(kTopBarFontSize));
        button->setTitleColor(_buttonColor);
        button->setTitleColor(_buttonHighlighedColor, pf::Control::Selected);
        QPointer<pf::Button> guard(button);
        button->addAction(pf::Control::TouchUpInside, [this, guard](pf::Control*) {
            if (guard) buttonClick(guard);
        });
        _container->addSubview(button);
        _buttonArray.append(button);
    }
    QRectF u = _selectedView->frame();
    u.setWidth(t);
    _selectedView->setFrame(u);
    // The new buttons start unselected, so the kept index is applied to them without telling the
    // delegate. If it was 3 and there are now two titles, no button is marked.
    setSelectedIndexNoAction(_selectedIndex);
    bringSubviewToFront(_viewLine);
}

void GXSelectedTopBar::setSelectedIndexNoAction(int index) {
    // The index is stored before the checks, so a choice made without buttons is applied by the
    // next setTitleArray().
    _selectedIndex = index;
    if (_buttonArray.isEmpty()) return;
    for (pf::Button* b : std::as_const(_buttonArray)) b->setSelected(false);
    // An index out of range leaves every button unselected and the underline where it was.
    if (index < 0 || index >= _buttonArray.size()) return;
    _buttonArray.at(index)->setSelected(true);
    const double t = bounds().width() / _buttonArray.size();
    const double h = frame().height();
    // The animation block captures the underline weakly and the numbers by value, not the bar, so
    // it does no harm if it runs after the views are gone. Index 2 with tabs 80 wide puts the
    // underline at 160.
    QPointer<pf::View> underline(_selectedView);
    pf::View::animate(kTopBarAnimation, [underline, index, t, h] {
        if (underline)
            underline->setFrame(QRectF(index * t, h - kTopBarUnderlineHeight, t, kTopBarUnderlineHeight));
    });
}

void GXSelectedTopBar::setSelectedIndex(int index) {
    setSelectedIndexNoAction(index);
    // The delegate is told even if the index was already selected, unlike a tap, which then asks
    // for a refresh. An index out of range is stored but not reported.
    if (_buttonArray.isEmpty() || index < 0 || index >= _buttonArray.size()) return;
    if (_delegate) _delegate->didSelectedTopBar(_selectedIndex);
}

void GXSelectedTopBar::buttonClick(pf::Button* button) {
    const int index = _buttonArray.indexOf(button);
    // A button replaced by a newer title array can still exist until its delayed deletion; it is
    // no longer in the list, so its tap is ignored.
    if (index < 0) return;
    if (index == _selectedIndex) {
        if (_delegate) _delegate->refreshAtIndex(index);
        return;
    }
    _selectedIndex = index;
    setSelectedIndexNoAction(index);
    // The delegate comes last: it finds the bar already updated, and it may replace the titles, as
    // nothing here uses the buttons afterwards.
    if (_delegate) _delegate->didSelectedTopBar(index);
}

// Moves only the underline, leaving the selected index and the buttons alone; the next valid
// selection places it under its tab again.
void GXSelectedTopBar::setIndexPosition(double x) {
    QRectF u = _selectedView->frame();
    u.moveLeft(x);
    _selectedView->setFrame(u);
}

void GXSelectedTopBar::setBackColor(const QColor& back, const QColor& index, const QColor& title,
                                    const QColor& selectedTitle) {
    _container->setBackgroundColor(back);
    _selectedView->setBackgroundColor(index);
    // The colours are kept for buttons that setTitleArray() makes later, and the loop recolours
    // those that exist, so this may be called before or after the titles are set.
    _buttonColor = title;
    _buttonHighlighedColor = selectedTitle;
    for (pf::Button* b : std::as_const(_buttonArray)) {
        b->setTitleColor(title);
        b->setTitleColor(selectedTitle, pf::Control::Selected);
    }
}

#include "moc_GXSelectedTopBar.cpp"
