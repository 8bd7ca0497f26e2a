/*
 * Reads the emoji list from a JSON resource and lays it out as a paged grid of buttons inside a
 * scroll view, with page dots and a tab below. An entry's index links its place in _expArray, its
 * button and the button's tag. A tap goes through tapKey() to the delegate as the entry's code.
 * Scrolling and the dots keep each other in step: scrollViewDidScroll() sets the current dot, and
 * pageChanged() scrolls to the page of the chosen dot.
 */
#include "emoji/ExpressionInputView.h"

#include "emoji/GXPageControl.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ScrollView.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// The line has no parent yet; the caller places it with addSubview().
pf::View* keyboardLine(double y) {
    auto* line = new pf::View(QRectF(0, y, ExpressionInputView::kWidth, 0.5));
    line->setBackgroundColor(UIColorHex::hexChangeFloat("a2a9ae"));
    return line;
}

}  // namespace

ExpressionInputView::ExpressionInputView(ExpressionInputViewDelegate* delegate)
    : pf::View(QRectF(0, 0, kWidth, kHeight)), _delegate(delegate), _expArray(readExpressions()) {
    setBackgroundColor(UIColorHex::hexChangeFloat("d2d2d2"));
    const int count = int(_expArray.size());
    // Dividing as double lets a partly filled last page count: 25 entries give 2 pages, and an
    // empty list gives 0.
    const int pages = int(std::ceil(count / double(kPerPage)));

    _scroll = new pf::ScrollView(QRectF(0, 0, kWidth, 155));
    _scroll->setPagingEnabled(true);
    _scroll->setScrollEnabled(true);
    _scroll->setClipsToBounds(false);
    _scroll->setBackgroundColor(Qt::transparent);
    _scroll->setDelegate(this);
    _scroll->setContentSize(QSizeF(pages * kWidth, 155));
    for (int i = 0; i < count; ++i) {
        // Entries fill a page row by row before the next page starts. Entry 35 is on page 1 with k
        // = 11, so row 1, column 3, at x = 114 + 320 + 10 = 444 and y = 43 + 17 = 60.
        const int page = i / kPerPage;
        const int k = i % kPerPage;
        const int row = k / kColumns;
        const int column = k % kColumns;
        auto* button = new pf::Button(QRectF(column * 38 + page * kWidth + 10, row * 43 + 17, 34, 34));
        // A missing picture leaves the button empty; it still hands out its code.
        button->setImage(pf::Image::named(_expArray[i].image));
        button->setTag(i);
        button->addAction(pf::Control::TouchUpInside, [this, i](pf::Control*) { tapKey(i); });
        _scroll->addSubview(button);
        _buttons.append(button);
    }
    addSubview(_scroll);
    addSubview(keyboardLine(155));
    _pageControl = new GXPageControl(QRectF(0, 156, kWidth, 25));
    _pageControl->setNumberPage(pages);
    _pageControl->addTarget(this, [this](GXPageControl*) { pageChanged(); });
    addSubview(_pageControl);
    addSubview(keyboardLine(181));
    _btnDefault = new pf::Button(QRectF(0, 181, 80, 35));
    _btnDefault->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_expression_normal")));
    _btnDefault->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_expression_select")),
                                    pf::Control::Highlighted);
    _btnDefault->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_expression_select")),
                                    pf::Control::Selected);
    _btnDefault->setTitle(QStringLiteral("默认"));
    _btnDefault->setTitleColor(UIColorHex::hexChangeFloat("4d575b"));
    _btnDefault->setTitleColor(UIColorHex::hexChangeFloat("4d575b"), pf::Control::Highlighted);
    _btnDefault->setSelected(true);
    addSubview(_btnDefault);
}

// The scroll view holds this view as its delegate, so the link is cut before the rest is torn down
// and no late scroll callback can reach a half-destroyed object.
ExpressionInputView::~ExpressionInputView() { _scroll->setDelegate(nullptr); }

QList<ExpressionInputView::Entry> ExpressionInputView::readExpressions() {
    QList<Entry> entries;
    QFile file(pf::Image::resourcesPath() + QStringLiteral("/KeybordExpression.json"));
    if (!file.open(QIODevice::ReadOnly)) return entries;
    const QJsonArray list =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("expression")).toArray();
    // Malformed JSON or a missing "expression" array gives an empty list here. An element that is
    // not an object still takes a slot, with an empty code and image.
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        entries.append({entry.value(QStringLiteral("code")).toString(),
                        entry.value(QStringLiteral("image")).toString()});
    }
    return entries;
}

// Reads the resource again on each call, so a caller that needs the codes often should keep the
// result.
QStringList ExpressionInputView::codes() {
    QStringList found;
    for (const Entry& entry : readExpressions()) found.append(entry.code);
    return found;
}

void ExpressionInputView::tapKey(int index) {
    // The method is public, so an index outside the list is ignored, as is a tap without a
    // delegate.
    if (!_delegate || index < 0 || index >= _expArray.size()) return;
    _delegate->expressionSelected(_expArray[index].code);
}

void ExpressionInputView::scrollViewDidScroll(pf::ScrollView* scrollView) {
    const double width = scrollView->bounds().width();
    if (width <= 0) return;
    // Half a width is added so that the page covering the middle wins: at width 320, offset 150
    // gives page 0 and offset 170 gives page 1.
    const int page = int(std::floor((scrollView->contentOffset().x() + width / 2) / width));
    // Dragging past either end can give -1 or the page count, and the dots then stay as they are.
    if (page >= 0 && page < _pageControl->numberPage()) _pageControl->setCurrent(page);
}

void ExpressionInputView::pageChanged() {
    _scroll->scrollRectToVisible(
        QRectF(_pageControl->current() * kWidth, 0, _scroll->bounds().width(), _scroll->bounds().height()),
        true);
}

#include "moc_ExpressionInputView.cpp"
