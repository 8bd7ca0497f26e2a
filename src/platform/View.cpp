#include "platform/View.h"

#include "platform/GestureRecognizer.h"
#include "platform/Keyboard.h"
#include "platform/TouchHandOver.h"
#include "platform/ViewPainter.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pf {

// Sends the presses that land on an overhang to what lies beneath (installed with the first view).
void watchOverhangTouches();

View::View(const QRectF& frame, QWidget* parent) : QWidget(parent), _frame(frame) {
    watchOverhangTouches();
    setAttribute(Qt::WA_NoSystemBackground, true);
    // Touches go through the one filter that decides which view they are for.
    TouchHandOver::install();
    if (auto* superview = qobject_cast<View*>(parent)) {
        superview->_subviews.append(this);
    }
    applyGeometry();
}

View::~View() {
    // Before the subviews go: a field among them that has the keyboard hides it as it goes.
    Keyboard::shared().forgetOwner(this);
    if (auto* sv = superview()) {
        sv->_subviews.removeAll(this);
        // A superview that held this view's overhang gives the room back.
        if (sv->_cover != QRectF(QPointF(), sv->_frame.size())) sv->refreshCover();
    }
}

void View::setFrame(const QRectF& frame) {
    Animation::viewWillChange(this);
    const bool resized = frame.size() != _frame.size();
    _frame = frame;
    applyGeometry();
    if (resized) {
        layoutSubviews();
        _layoutPending = false;
    }
}

void View::setCenter(const QPointF& center) {
    QRectF f = _frame;
    f.moveCenter(center);
    setFrame(f);
}

void View::setBoundsOrigin(const QPointF& origin) {
    if (origin == _boundsOrigin) return;
    _boundsOrigin = origin;
    placeSubviews();
    refreshCover();
    update();
}

void View::setClipsToBounds(bool clips) {
    // Scroll views and tables clip, as on the phone: their rows never draw outside them.
    clips = clips || _scrolls;
    if (clips == _clips) return;
    _clips = clips;
    applyGeometry();
    update();
}

namespace {

// Positions are taken to 1/64 point where they meet whole points, so sums of fractions (0.1 + 0.2)
// never widen a widget by a point.
double snapped(double v) { return std::round(v * 64) / 64; }

// A subview within its superview's frame up to this much overhangs nothing.
constexpr double kOverhangSlop = 1.0 / 128;

bool holds(const QRectF& outer, const QRectF& inner) {
    return inner.left() >= outer.left() - kOverhangSlop && inner.top() >= outer.top() - kOverhangSlop &&
           inner.right() <= outer.right() + kOverhangSlop && inner.bottom() <= outer.bottom() + kOverhangSlop;
}

}  // namespace

QRectF View::coverOfSubviews() const {
    const QRectF own(QPointF(), _frame.size());
    // A view on its own (a window, a picture's root) and a clipping view hold their frame only.
    if (_clips || !parentWidget()) return own;
    QRectF cover = own.isEmpty() ? QRectF() : own;
    for (const View* v : _subviews) {
        if (v->_hidden || v->_cover.isEmpty()) continue;
        const QRectF extent = v->_cover.translated(v->_frame.topLeft() - _boundsOrigin);
        if (!cover.isEmpty() && holds(cover, extent)) continue;
        cover = cover.isEmpty() ? extent : cover.united(extent);
    }
    return cover.isEmpty() ? own : cover;
}

void View::applyGeometry() {
    _cover = coverOfSubviews();
    // The frame's exact place in the superview's widget (which stands drawingOffset() to the left
    // and above the superview's own frame).
    View* const sv = superview();
    QPointF origin = _frame.topLeft();
    if (sv) origin += sv->_drawingOffset - sv->_boundsOrigin;
    const double x = snapped(origin.x()), y = snapped(origin.y());
    QRect geometry;
    QPointF offset;
    if (parentWidget()) {
        // The widget: the whole points that hold the frame and the subviews that overhang it.
        const QRectF cover = _cover.translated(origin);
        const double cx = snapped(cover.left()), cy = snapped(cover.top());
        const double cw = std::max(0.0, snapped(cover.width())), ch = std::max(0.0, snapped(cover.height()));
        const double left = std::floor(cx), top = std::floor(cy);
        geometry = QRect(int(left), int(top), cw > 0 ? int(std::ceil(cx + cw) - left) : 0,
                         ch > 0 ? int(std::ceil(cy + ch) - top) : 0);
        offset = QPointF(x - left, y - top);
    } else {
        // A view without a parent widget (a window, a picture's root) draws from its widget's corner.
        const double w = std::max(0.0, snapped(_frame.width())), h = std::max(0.0, snapped(_frame.height()));
        geometry = QRect(int(std::round(x)), int(std::round(y)), w > 0 ? int(std::ceil(w)) : 0,
                         h > 0 ? int(std::ceil(h)) : 0);
    }
    const bool shifted = offset != _drawingOffset;
    _drawingOffset = offset;
    setGeometry(geometry);
    if (shifted) {
        // The subviews stand on this view's frame, not its widget: they follow the new offset.
        placeSubviews();
        update();
    }
    updateMask();
    if (sv) sv->subviewMoved(this);
}

void View::placeSubviews() {
    _placingSubviews = true;
    for (View* v : _subviews) v->applyGeometry();
    _placingSubviews = false;
}

void View::subviewMoved(const View* view) {
    if (_placingSubviews || _clips || !parentWidget()) return;
    const QRectF own(QPointF(), _frame.size());
    // Nothing overhangs this view and the subview stays within it (or shows nothing): no change.
    if (_cover == own && (view->_hidden || view->_cover.isEmpty() ||
                          holds(own, view->_cover.translated(view->_frame.topLeft() - _boundsOrigin))))
        return;
    refreshCover();
}

void View::refreshCover() {
    if (coverOfSubviews() != _cover) {
        applyGeometry();
        return;
    }
    if (updateMask())
        if (View* sv = superview()) sv->subviewMoved(this);
}

bool View::updateMask() {
    const QRectF own(QPointF(), _frame.size());
    if (_cover == own || !parentWidget()) {
        if (mask().isEmpty()) return false;
        clearMask();
        return true;
    }
    const double fx = _drawingOffset.x(), fy = _drawingOffset.y();
    const int left = int(std::floor(fx)), top = int(std::floor(fy));
    QRegion region(QRect(left, top, int(std::ceil(fx + _frame.width())) - left,
                         int(std::ceil(fy + _frame.height())) - top));
    for (const View* v : _subviews) {
        if (v->_hidden || v->width() <= 0 || v->height() <= 0) continue;
        region += v->mask().isEmpty() ? QRegion(v->geometry()) : v->mask().translated(v->pos());
    }
    if (region == mask()) return false;
    setMask(region);
    return true;
}

void View::addSubview(View* view) { insertSubview(view, int(_subviews.size())); }

void View::insertSubview(View* view, int index) {
    if (!view || view == this) return;
    if (view->superview() == this) {
        _subviews.removeAll(view);
    } else {
        view->removeFromSuperview();
        view->setParent(this);
    }
    index = qBound(0, index, int(_subviews.size()));
    _subviews.insert(index, view);
    view->applyGeometry();
    view->applyVisibility();
    restack(view);
    view->didMoveToSuperview();
}

void View::insertSubviewBelow(View* view, View* sibling) {
    const int i = _subviews.indexOf(sibling);
    insertSubview(view, i < 0 ? 0 : i);
}

void View::insertSubviewAbove(View* view, View* sibling) {
    const int i = _subviews.indexOf(sibling);
    insertSubview(view, i < 0 ? int(_subviews.size()) : i + 1);
}

void View::removeFromSuperview() {
    View* sv = superview();
    if (!sv && !parentWidget()) return;
    if (sv) sv->_subviews.removeAll(this);
    QWidget::hide();
    setParent(nullptr);
    updateMask();
    if (sv) sv->refreshCover();
    didMoveToSuperview();
}

void View::bringSubviewToFront(View* view) {
    if (!_subviews.contains(view)) return;
    _subviews.removeAll(view);
    _subviews.append(view);
    restack(view);
}

void View::sendSubviewToBack(View* view) {
    if (!_subviews.contains(view)) return;
    _subviews.removeAll(view);
    _subviews.prepend(view);
    restack(view);
}

void View::restack(View* view) {
    // The widget stacking follows the subview order: only the view that moved changes place, just
    // under the subview that now follows it, or on top.
    const int i = int(_subviews.indexOf(view));
    if (i < 0) return;
    if (i + 1 < _subviews.size())
        view->stackUnder(_subviews.at(i + 1));
    else
        view->raise();
}

View* View::superview() const { return qobject_cast<View*>(parentWidget()); }

bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview())
        if (v == view) return true;
    return false;
}

View* View::viewWithTag(int tag) {
    if (_tag == tag) return this;
    for (View* v : _subviews)
        if (View* found = v->viewWithTag(tag)) return found;
    return nullptr;
}

void View::setHidden(bool hidden) {
    _hidden = hidden;
    applyVisibility();
    if (View* sv = superview()) sv->subviewMoved(this);
}

void View::applyVisibility() {
    // A view without a superview is shown by whoever owns it (a window); only subviews follow _hidden.
    if (parentWidget()) QWidget::setVisible(!_hidden);
}

void View::setAlpha(double alpha) {
    Animation::viewWillChange(this);
    _alpha = qBound(0.0, alpha, 1.0);
    update();
}

double View::effectiveAlpha() const {
    double a = 1.0;
    for (const View* v = this; v; v = v->superview()) a *= v->_alpha;
    return a;
}

void View::setBackgroundColor(const QColor& color) {
    _backgroundColor = color;
    update();
}

void View::setUserInteractionEnabled(bool enabled) {
    _userInteraction = enabled;
    applyTouchTransparency();
}

void View::setTakesTouches(bool takes) {
    _takesTouches = takes;
    applyTouchTransparency();
}

void View::applyTouchTransparency() {
    // Qt passes over a widget that is transparent for the mouse together with its children.
    setAttribute(Qt::WA_TransparentForMouseEvents, !_userInteraction || !_takesTouches);
}

void View::setCornerRadius(double radius) {
    _cornerRadius = radius;
    update();
}

void View::setBorder(double width, const QColor& color) {
    _borderWidth = width;
    _borderColor = color;
    update();
}

namespace {

// The views marked or about to be drawn for the first time, waiting for the next layout pass.
QList<QPointer<View>>& layoutQueue() {
    static QList<QPointer<View>> queue;
    return queue;
}
bool layoutPassPosted = false;
bool layingOut = false;
// Layouts that mark other views are followed within one pass this many times; a view that marks
// itself on every layout waits for the next pass beyond that.
constexpr int kLayoutRounds = 16;

int depthOf(const View* view) {
    int depth = 0;
    for (const QWidget* w = view->parentWidget(); w; w = w->parentWidget()) ++depth;
    return depth;
}

void postLayoutPass() {
    if (layoutPassPosted || !QCoreApplication::instance()) return;
    layoutPassPosted = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            layoutPassPosted = false;
            View::layoutPendingViews();
        },
        Qt::QueuedConnection);
}

}  // namespace

void View::queueLayout() {
    if (_layoutQueued) return;
    _layoutQueued = true;
    layoutQueue().append(this);
    postLayoutPass();
}

void View::setNeedsLayout() {
    _layoutPending = true;
    queueLayout();
}

void View::layoutIfNeeded() {
    if (!_layoutPending) return;
    _layoutPending = false;
    layoutSubviews();
}

void View::layoutPendingViews() {
    if (layingOut) return;
    layingOut = true;
    QList<QPointer<View>>& queue = layoutQueue();
    for (int round = 0; round < kLayoutRounds && !queue.isEmpty(); ++round) {
        QList<std::pair<int, QPointer<View>>> batch;
        for (const QPointer<View>& view : std::exchange(queue, {})) {
            if (!view) continue;
            view->_layoutQueued = false;
            batch.append({depthOf(view), view});
        }
        std::stable_sort(batch.begin(), batch.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [depth, view] : batch)
            if (view) view->layoutIfNeeded();
    }
    layingOut = false;
    if (!queue.isEmpty()) postLayoutPass();
}

bool View::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Polish:
            // About to be shown or drawn for the first time.
            if (_layoutPending) queueLayout();
            break;
        case QEvent::Show:
            // A window about to be drawn for the first time: its views have been polished.
            if (!parentWidget()) layoutPendingViews();
            break;
        case QEvent::UpdateRequest:
            layoutPendingViews();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

QPointF View::convertPointTo(const QPointF& point, const View* view) const {
    // Walk up to the common window coordinates through frames and bounds origins.
    auto toRoot = [](const View* v, QPointF p) {
        for (; v; v = v->superview()) p += v->_frame.topLeft() - v->_boundsOrigin;
        return p;
    };
    const QPointF root = toRoot(this, point);
    if (!view) return root;
    return root - (toRoot(view, QPointF()));
}

QRectF View::convertRectTo(const QRectF& rect, const View* view) const {
    return QRectF(convertPointTo(rect.topLeft(), view), rect.size());
}

void View::sizeToFit() {
    const QSizeF s = sizeThatFits(_frame.size());
    setFrame(QRectF(_frame.topLeft(), s));
}

void View::paintEvent(QPaintEvent*) {
    if (!_backgroundColor.isValid() && _borderWidth <= 0) return;
    ViewPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, _cornerRadius > 0);
    p.setOpacity(effectiveAlpha());
    const QRectF all = p.rect();
    const QRectF r = all.adjusted(_borderWidth / 2, _borderWidth / 2, -_borderWidth / 2, -_borderWidth / 2);
    if (_backgroundColor.isValid() && _backgroundColor.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(_backgroundColor);
        if (_cornerRadius > 0)
            p.drawRoundedRect(all, _cornerRadius, _cornerRadius);
        else
            p.fillRect(all, _backgroundColor);
    }
    if (_borderWidth > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(_borderColor, _borderWidth));
        p.drawRoundedRect(r, _cornerRadius, _cornerRadius);
    }
}

namespace {

// The widget drawn on top at a point of parent (its coordinates) that takes the mouse, leaving out
// one widget and what it holds; parent itself when no child there does.
QWidget* mouseTargetAt(QWidget* parent, const QPoint& point, const QWidget* leftOut) {
    const QObjectList& children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (!child || child == leftOut || child->isWindow() || child->isHidden() ||
            child->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QPoint inChild = point - child->pos();
        if (!child->rect().contains(inChild) ||
            (!child->mask().isEmpty() && !child->mask().contains(inChild)))
            continue;
        return mouseTargetAt(child, inChild, leftOut);
    }
    return parent;
}

}  // namespace

// A press outside the frame of the view it lands on or of a view around it (where a subview
// overhangs) is not theirs, as on the phone: it goes to what lies beneath, with the rest of its
// touch. Watched on the whole application, before the views' gesture recognizers see it.
class OverhangTouches final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        const bool follow = type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
        if (!press && !follow) return false;
        auto* view = qobject_cast<View*>(watched);
        if (!view || _redirecting) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF global = mouse->globalPosition();
        QWidget* target = nullptr;
        if (press) {
            _source = nullptr;
            _target = nullptr;
            // The outermost view on the way up whose frame does not hold the point: on the phone
            // the touch never reaches into it.
            View* outside = nullptr;
            for (View* v = view; v && v->parentWidget(); v = v->superview()) {
                if (!QRectF(v->_drawingOffset, v->_frame.size()).contains(v->mapFromGlobal(global)))
                    outside = v;
            }
            if (!outside) return false;
            QWidget* top = outside->parentWidget();
            while (top->parentWidget()) top = top->parentWidget();
            target = mouseTargetAt(top, top->mapFromGlobal(global.toPoint()), outside);
            _source = view;
            _target = target;
        } else {
            if (!_source || watched != _source) return false;
            target = _target;
            if (type == QEvent::MouseButtonRelease) _source = nullptr;
        }
        if (!target) return true;
        QMouseEvent moved(type, target->mapFromGlobal(global), global, mouse->button(), mouse->buttons(),
                          mouse->modifiers());
        _redirecting = true;
        QCoreApplication::sendEvent(target, &moved);
        _redirecting = false;
        return true;
    }

private:
    QPointer<QObject> _source;
    QPointer<QWidget> _target;
    bool _redirecting = false;
};

void watchOverhangTouches() {
    static const bool watched = [] {
        QCoreApplication* const app = QCoreApplication::instance();
        if (app) app->installEventFilter(new OverhangTouches(app));
        return app != nullptr;
    }();
    Q_UNUSED(watched);
}

bool View::isFirstResponder() const { return Keyboard::shared().firstResponder() == this; }

bool View::endEditing(bool force) {
    View* responder = Keyboard::shared().firstResponder();
    if (!responder || !responder->isDescendantOf(this)) return true;
    if (responder->resignFirstResponder()) return true;
    if (!force) return false;
    // Forced: the responder is told to end even though its delegate objected.
    responder->forceResignFirstResponder();
    return true;
}

void View::addGestureRecognizer(GestureRecognizer* recognizer) {
    if (recognizer) recognizer->attach(this);
}

void View::removeGestureRecognizer(GestureRecognizer* recognizer) {
    if (recognizer && recognizer->view() == this) recognizer->detach();
}

void View::touchesCancelled() {
    for (GestureRecognizer* recognizer : gestureRecognizers()) recognizer->touchCancelled();
}

QList<GestureRecognizer*> View::gestureRecognizers() const {
    return findChildren<GestureRecognizer*>(Qt::FindDirectChildrenOnly);
}

}  // namespace pf

#include "moc_View.cpp"
