/*
 * Scatters words as coloured buttons at random free places and fades them in one after another.
 * setTitleArray restarts the process through regenerate; generateViews then places one word and
 * schedules itself for the next, until the words run out or no place is found. The title index,
 * colour index and generation number carry the state from step to step. A tap on a word goes to
 * the delegate as its title, and a tap on the view asks it to resign the search field.
 */
#include "takeaway/goods/ShopHotItemView.h"

#include "kit/UIColorHex.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

#include <QPointer>

#include <cmath>

ShopHotItemView::ShopHotItemView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _random(QRandomGenerator::securelySeeded()),
      _viewCenter(frame.width() / 2, frame.height() / 2 - 100) {
    // The centre for the scatter, set above, lies 100 points over the middle of the frame given
    // here and isn't worked out again on a resize.
    setBackgroundColor(Qt::transparent);
    addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { dismissTap(); }));
}

ShopHotItemView::~ShopHotItemView() = default;

const QStringList& ShopHotItemView::colorArray() {
    static const QStringList colours{"e29f94", "c081e8", "68b3f3", "ed87a6", "90c86a"};
    return colours;
}

QList<pf::Button*> ShopHotItemView::hotButtons() const {
    QList<pf::Button*> buttons;
    // The buttons aren't kept in a list of their own; the subviews are the record, filtered by
    // type.
    for (pf::View* view : subviews())
        if (auto* button = qobject_cast<pf::Button*>(view)) buttons.append(button);
    return buttons;
}

void ShopHotItemView::setTitleArray(Words words) {
    _titleArray = std::move(words);
    regenerate();
}

void ShopHotItemView::regenerate() {
    // Raised first, so that a step still scheduled for the former words finds another number and
    // does nothing.
    ++_generation;
    for (pf::Button* button : hotButtons()) {
        // Removal has to happen now: placeIsFree looks at the subviews, and old buttons awaiting
        // deletion would block places for the new words.
        button->removeFromSuperview();
        button->deleteLater();
    }
    _currentTitleIndex = 0;
    _currentColorIndex = 0;
    generateViews();
}

double ShopHotItemView::randomOffset() {
    const double a = std::floor(_random.generateDouble() * 100);
    const double b = std::floor(_random.generateDouble() * 200);
    // The first draw, 0 to 99, picks the sign and the second, 0 to 199, the distance. Draws of 70
    // and 120 give 120; 30 and 120 give -120.
    return a > 50 ? b : -b;
}

bool ShopHotItemView::placeIsFree(const QRectF& rect) const {
    // The widening keeps a gap of 10 points at the sides and 5 above and below other subviews. The
    // bounds test uses the plain rectangle, so a button may touch the edge of the view.
    const QRectF widened = rect.adjusted(-10, -5, 10, 5);
    for (pf::View* view : subviews())
        if (widened.intersects(view->frame())) return false;
    return rect.left() >= 0 && rect.top() >= 0 && rect.right() <= width() && rect.bottom() <= height();
}

QRectF ShopHotItemView::createHotButton(const QString& title, int attempt) {
    // Tries in turn rather than by recursion: 1000 attempts would go deep.
    for (int tried = attempt; tried < kMaxAttempts; ++tried) {
        const double dx = randomOffset();
        const double dy = randomOffset();
        // Each attempt draws a new size from 12 to 16 along with a new place. The size stays in
        // the member, where generateViews reads it for the button's font, so the text fits the
        // rectangle measured for it.
        _currentFontSize = 12 + int(_random.bounded(5));
        const QSizeF text = pf::Font::sizeOfText(title, pf::Font::systemFont(_currentFontSize),
                                                 QSizeF(pf::Font::kUnbounded, pf::Font::kUnbounded));
        // Room around the text: 10 points at each side and 5 above and below.
        const QSizeF size(text.width() + 20, text.height() + 10);
        const QPointF centre = _viewCenter + QPointF(dx, dy);
        const QRectF rect(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                          size.height());
        if (placeIsFree(rect)) return rect;
    }
    // The empty rectangle tells the caller that all attempts failed.
    return {};
}

void ShopHotItemView::generateViews() {
    const QStringList& colours = colorArray();
    if (_currentTitleIndex >= int(_titleArray.size()) || _currentColorIndex >= colours.size()) return;
    const QString title = _titleArray.at(_currentTitleIndex);
    const QRectF place = createHotButton(title, 0);
    // No free place: the words left are not shown.
    if (place.width() <= 0) return;

    auto* button = new pf::Button(place);
    button->setBackgroundColor(UIColorHex::hexChangeFloat(colours.at(_currentColorIndex)));
    button->setCornerRadius(13);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(pf::Font::systemFont(_currentFontSize));
    button->addAction(pf::Control::TouchUpInside,
                      [this](pf::Control* sender) { hotButtonClick(static_cast<pf::Button*>(sender)); });
    // Hidden until the transition shows it. It already counts as a subview with its frame, so the
    // next word keeps clear of it.
    button->setHidden(true);
    addSubview(button);
    pf::Animation::transition(button, pf::Animation::Transition::Fade, 0.25,
                              [button] { button->setHidden(false); });

    ++_currentTitleIndex;
    // The colours go round: with five of them, the sixth word takes the first colour again.
    _currentColorIndex = (_currentColorIndex + 1) % colours.size();
    if (_currentTitleIndex < int(_titleArray.size())) {
        // The step keeps the number it was scheduled under and goes on only if no regenerate has
        // run since; otherwise two chains would place words side by side.
        const quint64 generation = _generation;
        pf::Clock::shared().schedule(
            TakeawayGoodsMetrics::kHotWordStepMs,
            [this, generation] {
                if (generation == _generation) generateViews();
            },
            this);
    }
}

void ShopHotItemView::hotButtonClick(pf::Button* button) {
    if (_delegate && button) _delegate->didClickHotItem(button->title());
}

void ShopHotItemView::dismissTap() {
    if (_delegate) _delegate->resignSearchField();
}

#include "moc_ShopHotItemView.cpp"
