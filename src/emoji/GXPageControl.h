#pragma once

#include "platform/View.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace pf {
class Button;
}

// The emoji keyboard's row of page dots: one picture button per page, the current one selected.
// A tapped dot makes its page current and tells the target.
class GXPageControl final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kDotWidth = 20;
    using Action = std::function<void(GXPageControl*)>;

    explicit GXPageControl(const QRectF& frame = QRectF(0, 0, 320, 20));

    int numberPage() const { return _numberPage; }
    // Never below 0; rebuilds the dots with the first selected, and hides the row below 2 pages.
    void setNumberPage(int pages);
    int current() const { return _current; }
    void setCurrent(int page);
    // The action runs while the target lives; a null target clears both.
    void addTarget(QObject* target, Action action);
    const QList<pf::Button*>& dots() const { return _dots; }
    void buttonClicked(pf::Button* dot);

    void layoutSubviews() override;

private:
    int _numberPage = 0;
    int _current = 0;
    QList<pf::Button*> _dots;
    QPointer<QObject> _target;
    bool _hasTarget = false;
    Action _action;
};
