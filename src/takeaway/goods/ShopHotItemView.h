#pragma once

#include "platform/View.h"

#include <QRandomGenerator>
#include <QStringList>

#include <memory>
#include <vector>

namespace pf {
class Button;
}

// What the hot-word cloud tells its screen.
class ShopHotItemViewDelegate {
public:
    virtual ~ShopHotItemViewDelegate() = default;
    // A hot word was tapped (its title).
    virtual void didClickHotItem(const QString& word) = 0;
    // The cloud's background was tapped: the keyboard is to close.
    virtual void resignSearchField() = 0;
};

// The cloud of hot search words: coloured buttons placed one by one, 0.1 s apart, at random
// offsets around a centre above the middle, none overlapping another or leaving the view. A word
// that finds no place in 1000 tries ends the cloud. The random numbers come from a generator the
// owner may seed, so a cloud can be laid out again the same way.
class ShopHotItemView final : public pf::View {
    Q_OBJECT
public:
    static constexpr int kMaxAttempts = 1000;

    explicit ShopHotItemView(const QRectF& frame, QWidget* parent = nullptr);
    ~ShopHotItemView() override;

    using Words = QStringList;
    const Words& titleArray() const { return _titleArray; }
    // Keeps the words and lays the cloud out again.
    void setTitleArray(Words words);
    ShopHotItemViewDelegate* delegate() const { return _delegate; }
    void setDelegate(ShopHotItemViewDelegate* delegate) { _delegate = delegate; }
    // The random numbers of the placing (seeded for tests).
    void setRandomGenerator(const QRandomGenerator& generator) { _random = generator; }

    static const QStringList& colorArray();
    QPointF viewCenter() const { return _viewCenter; }
    int currentTitleIndex() const { return _currentTitleIndex; }
    int currentColorIndex() const { return _currentColorIndex; }
    QList<pf::Button*> hotButtons() const;

    void regenerate();
    void generateViews();
    // A free place for the title, or the empty rectangle after the last attempt.
    QRectF createHotButton(const QString& title, int attempt);
    double randomOffset();
    void hotButtonClick(pf::Button* button);
    void dismissTap();

private:
    bool placeIsFree(const QRectF& rect) const;

    Words _titleArray;
    ShopHotItemViewDelegate* _delegate = nullptr;
    QRandomGenerator _random;
    QPointF _viewCenter;
    int _currentTitleIndex = 0;
    int _currentColorIndex = 0;
    int _currentFontSize = 12;
    // The placing in progress; a new word list starts over.
    quint64 _generation = 0;
};
