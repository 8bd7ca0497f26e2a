/*
 * Declares the indicator's look, which style and color decide, and its running state, which
 * startAnimating and stopAnimating switch.
 */
#pragma once

#include "platform/View.h"

namespace pf {

// A spinning indicator. Spins on pf::Clock while animating; hidden when stopped unless told not
// to hide.
class ActivityIndicatorView : public View {
    Q_OBJECT
public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicatorView(Style style = Style::White, QWidget* parent = nullptr);
    ~ActivityIndicatorView() override;

    Style style() const { return _style; }
    void setStyle(Style style);
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    bool hidesWhenStopped() const { return _hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return _animating; }

    QSizeF sizeThatFits(const QSizeF&) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Has no initial value here, as the constructor assigns it through setStyle.
    Style _style;
    QColor _color;
    bool _hidesWhenStopped = true;
    bool _animating = false;
    // Index of the brightest spoke, 0 to 11. Stopping does not reset it, so a restart goes on from
    // the same position.
    int _phase = 0;
};

}  // namespace pf
