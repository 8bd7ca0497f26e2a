/*
 * Shows subscription sources as a two-column grid of toggles and sends each tap to the server
 * through the subclass. viewDidLoad requests the sources, setSources stores them and showItems
 * builds the toggles, whose tags lead a tap back to its entry in _arrItems. A toggle already shows
 * the wanted state when its request starts, so success updates _arrItems to match and failure
 * normally turns the toggle back.
 */
#include "home/GXRSSEditorController.h"

#include "home/ActivityHold.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"

namespace {
constexpr double kMargin = 10;
// A toggle is 148 wide and 46 high, so these steps leave a gap of 4 both across and down.
constexpr double kColumnStep = 152;
constexpr double kRowStep = 50;
// Source toggles carry their index from 0 up as tag, so -1 cannot clash with one.
constexpr int kAllTag = -1;
}  // namespace

GXRSSEditorController::GXRSSEditorController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("订阅"));
}

void GXRSSEditorController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(UIColorHex::hexChangeFloat("f6f6f6"));
    _scroll = new pf::ScrollView(contentRect());
    _scroll->setBackgroundColor(Qt::transparent);
    view()->addSubview(_scroll);
}

void GXRSSEditorController::viewDidLoad() {
    GXController::viewDidLoad();
    navbar()->setTitle(QStringLiteral("订阅"));
    // The bar's button blocks may run after the controller is gone; the weak pointer turns such a
    // tap into nothing.
    QPointer<GXRSSEditorController> self(this);
    navbar()->setLeftView(GXNavigationBar::backButtonTarget([self](pf::Control* sender) {
        if (self) self->back(sender);
    }));
    navbar()->setRighView(GXNavigationBar::backToRootButtonTarget([self](pf::Control* sender) {
        if (self) self->backToRoot(sender);
    }));
    requestSources();
}

bool GXRSSEditorController::isAllSubscribed() const {
    // An empty list would otherwise pass the loop and count as fully subscribed.
    if (_arrItems.isEmpty()) return false;
    for (const RSSSource& source : _arrItems)
        if (source.subscribeStatus == 0) return false;
    return true;
}

void GXRSSEditorController::configureAllButtonStatus() {
    if (!_arrButtons.isEmpty()) _arrButtons.first()->setSelected(isAllSubscribed());
}

QList<RSSSource> GXRSSEditorController::rssSources(const QList<ReadingSource>& sources) {
    QList<RSSSource> list;
    for (const ReadingSource& source : sources)
        list.append({source.id, source.name.value_or(QString()), source.subscribeStatus});
    return list;
}

void GXRSSEditorController::setSources(QList<RSSSource> sources) {
    _arrItems = std::move(sources);
    showItems();
}

// Rebuilds all toggles from _arrItems. Old ones leave the scroll view at once but are deleted
// later, so a toggle still handling its own tap is not destroyed under it. Before loadView there
// is no scroll view and nothing is built; with no sources, even the "全部" toggle is left out.
void GXRSSEditorController::showItems() {
    for (RSSButton* button : _arrButtons) {
        button->removeFromSuperview();
        button->deleteLater();
    }
    _arrButtons.clear();
    if (!_scroll) return;
    if (_arrItems.isEmpty()) {
        _scroll->setContentSize(_scroll->frame().size());
        return;
    }
    // Cells fill row by row: cell 3 falls in column 1 of row 1, at x = 10 + 152 = 162 and y = 10 +
    // 50 = 60.
    auto place = [this](int cell, const QString& title, bool selected, int tag) {
        auto* button = new RSSButton(QRectF(kMargin + kColumnStep * (cell % 2),
                                            kMargin + kRowStep * (cell / 2), kToggleWidth, kToggleHeight));
        button->setDelegate(this);
        button->setTag(tag);
        button->labTitle()->setText(title);
        button->setSelected(selected);
        _scroll->addSubview(button);
        _arrButtons.append(button);
    };
    // Takes cell 0 and the first place in _arrButtons, so source i sits at i + 1 in both.
    place(0, QStringLiteral("全部"), isAllSubscribed(), kAllTag);
    for (int i = 0; i < _arrItems.size(); ++i)
        place(i + 1, _arrItems.at(i).name, _arrItems.at(i).subscribeStatus == 1, i);
    // Ends at the last toggle's lower edge: three sources put it in cell 3, giving a height of 60
    // + 46 = 106.
    _scroll->setContentSize(QSizeF(_scroll->frame().width(), _arrButtons.last()->frame().bottom()));
}

void GXRSSEditorController::rssButtonClicked(RSSButton* button) {
    if (!button) return;
    if (button->tag() == kAllTag)
        changeAll(button);
    else if (button->tag() >= 0 && button->tag() < _arrItems.size())
        changeOne(button, button->tag());
}

void GXRSSEditorController::changeOne(RSSButton* button, int index) {
    // The toggle has flipped by now, so its state is the one to ask the server for.
    const bool subscribe = button->selected();
    const qint64 id = _arrItems.at(index).id0;
    QPointer<RSSButton> toggle(button);
    auto hold = ActivityHold::show();
    requestChange(id, subscribe, [hold, this, toggle, index, id, subscribe](const ServiceFailure& failure) {
        hold->release();
        if (!failure) {
            // The list may have been replaced while the request ran; index and id must both still
            // match, or another source would get the new status.
            if (index < _arrItems.size() && _arrItems[index].id0 == id)
                _arrItems[index].subscribeStatus = subscribe;
            pf::NotificationCenter::defaultCenter().postNotificationName(changedNotification());
            configureAllButtonStatus();
            return;
        }
        GXTipView::showWithTitle(failureText(failure, false));
        // The toggle is null here if showItems rebuilt the grid in the meantime.
        if (toggle && !keepsTappedState(failure, subscribe)) toggle->setSelected(!toggle->selected());
    });
}

void GXRSSEditorController::changeAll(RSSButton* button) {
    const bool subscribe = button->selected();
    auto hold = ActivityHold::show();
    requestChangeAll(subscribe, [hold, this, subscribe](const ServiceFailure& failure) {
        hold->release();
        if (!failure) {
            pf::NotificationCenter::defaultCenter().postNotificationName(changedNotification());
            for (RSSSource& source : _arrItems) source.subscribeStatus = subscribe ? 1 : 0;
            // Starts at 1 because button 0 is "全部", which already shows the tapped state.
            for (int i = 1; i < _arrButtons.size(); ++i) _arrButtons[i]->setSelected(subscribe);
            return;
        }
        GXTipView::showWithTitle(failureText(failure, true));
        // _arrItems is unchanged after a failure, so "全部" is worked out from it again instead of
        // being flipped.
        if (!keepsTappedState(failure, subscribe)) configureAllButtonStatus();
    });
}

#include "moc_GXRSSEditorController.cpp"
