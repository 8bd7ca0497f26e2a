/*
 * Keeps a row of dot buttons in step with a page count and a current page. Setting the count
 * rebuilds the row and returns to page 0. A tap finds the dot's index, makes it current and then
 * runs the stored action, while setCurrent() called from code moves the selection without running
 * it.
 */
#include "emoji/GXPageControl.h"

#include "platform/Button.h"
#include "platform/Image.h"

GXPageControl::GXPageControl(const QRectF& frame) : pf::View(frame) { setBackgroundColor(Qt::transparent); }

void GXPageControl::setNumberPage(int pages) {
    _numberPage = pages < 1 ? 0 : pages;
    for (pf::Button* dot : _dots) {
        dot->removeFromSuperview();
        // Deletion waits for the event loop, so a rebuild started by the action does not destroy
        // the dot whose tap is still being handled.
        dot->deleteLater();
    }
    _dots.clear();
    for (int i = 0; i < _numberPage; ++i) {
        auto* dot = new pf::Button(QRectF(0, 0, kDotWidth, bounds().height()));
        dot->setBackgroundColor(Qt::transparent);
        dot->setImage(pf::Image::named(QStringLiteral("expression_dot_normal")));
        dot->setImage(pf::Image::named(QStringLiteral("expression_dot_select")), pf::Control::Selected);
        dot->addAction(pf::Control::TouchUpInside, [this, dot](pf::Control*) { buttonClicked(dot); });
        dot->setSelected(i == 0);
        addSubview(dot);
        _dots.append(dot);
    }
    _current = 0;
    setAlpha(pages < 2 ? 0 : 1);
    layoutSubviews();
}

void GXPageControl::setCurrent(int page) {
    if (page == _current) return;
    if (_current >= 0 && _current < _dots.size()) _dots[_current]->setSelected(false);
    // With 5 pages, a request for 9 selects page 4. Without pages the index is 0 and the size
    // check below skips the empty list.
    _current = _numberPage > 0 ? qBound(0, page, _numberPage - 1) : 0;
    if (_current < _dots.size()) _dots[_current]->setSelected(true);
}

void GXPageControl::addTarget(QObject* target, Action action) {
    _target = target;
    _hasTarget = target != nullptr;
    _action = target ? std::move(action) : Action();
}

void GXPageControl::buttonClicked(pf::Button* dot) {
    const qsizetype index = _dots.indexOf(dot);
    if (index < 0) return;
    setCurrent(int(index));
    if (_hasTarget && _target && _action) _action(this);
}

void GXPageControl::layoutSubviews() {
    // A width of 320 with 3 dots gives (320 - 60) / 2 = 130, so the dots start at 130, 150 and
    // 170.
    const double left = (bounds().width() - _dots.size() * kDotWidth) / 2;
    for (int i = 0; i < _dots.size(); ++i)
        _dots[i]->setFrame(QRectF(left + i * kDotWidth, 0, kDotWidth, bounds().height()));
}

#include "moc_GXPageControl.cpp"
