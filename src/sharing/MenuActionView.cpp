/*
 * Builds and runs the picker that asks where to share. The constructor filters the requested codes
 * through ShareManager, lays out one cell per remaining code, and then sizes the title and the
 * panel from the grid, so the grid must come first. show() fits the picker to the key window; a
 * tap on a button goes through clickBtn to the delegate and then to hide(), while a tap on the
 * dimmed area goes straight to hide(). A picker serves one showing, because hide() also schedules
 * its deletion.
 */
#include "sharing/MenuActionView.h"

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Window.h"
#include "sharing/ShareManager.h"

#include <cmath>

// Only a missing list gives null. An empty list still gives a picker, with a title but no buttons.
MenuActionView* MenuActionView::initWithShareTypes(const std::optional<QList<int>>& shareTypes) {
    if (!shareTypes) return nullptr;
    return new MenuActionView(*shareTypes);
}

MenuActionView::MenuActionView(const QList<int>& shareTypes)
    : pf::View(pf::Screen::mainScreen().bounds()), _shareTypes(shareTypes) {
    _dimming = new pf::View(bounds());
    _dimming->setBackgroundColor(QColor(0, 0, 0, 51));
    // Gesture and button callbacks hold the picker through a QPointer, so one that fires after the
    // picker is gone does nothing.
    QPointer<MenuActionView> self(this);
    _dimming->addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->hide();  // nothing chosen, nothing reported
    }));
    addSubview(_dimming);
    _contentBg = new pf::View();
    _contentBg->setBackgroundColor(Qt::white);
    _contentBg->setCornerRadius(5);
    _contentBg->setClipsToBounds(true);
    _titleView = new pf::View();
    _backView = new pf::View();
    _contentBg->addSubview(_titleView);
    _contentBg->addSubview(_backView);
    addSubview(_contentBg);
    // initSelectView() sets the frame of _backView, whose width and height the next two calls
    // read; run earlier, they would work from an empty grid.
    initSelectView();
    refreshTitleView();
    refreshContent();
}

// Meant to run once: it appends to _shown and adds cells without clearing earlier ones.
void MenuActionView::initSelectView() {
    for (int type : _shareTypes)
        if (ShareManager::instance().isSupport(type)) _shown.append(type);
    const int count = int(_shown.size());
    // Up to four targets share one row. Five give 3 columns and ceil(5 / 3) = 2 rows, so the grid
    // is 3 * 60 + 20 = 200 wide and 2 * 60 + 30 = 150 high.
    const int columns = count > 4 ? 3 : qMax(count, 0);
    const int rows = count > 4 ? int(std::ceil(count / 3.0)) : (count > 0 ? 1 : 0);
    _backView->setFrame(QRectF(0, kTitleHeight, columns * kCell + 20, rows * kCell + 30));
    for (int i = 0; i < count; ++i) {
        const int row = columns > 0 ? i / columns : 0;
        const int column = columns > 0 ? i % columns : 0;
        pf::View* cell = btnViewWithType(_shown[i]);
        // Rows are 70 apart although cells are 60 high, which leaves 10 between them. With five
        // targets, the last has index 4 and lands in row 1, column 1, at (70, 80).
        cell->setFrame(QRectF(10 + kCell * column, 10 + 70 * row, kCell, kCell));
        _backView->addSubview(cell);
    }
}

pf::View* MenuActionView::btnViewWithType(int type) {
    auto* cell = new pf::View(QRectF(0, 0, kCell, kCell));
    cell->setBackgroundColor(Qt::transparent);
    auto* button = new pf::Button(QRectF(10, 0, 40, 40));
    button->setBackgroundImage(imageForType(type));
    // The tag is the code plus 100, so Qzone's 3 becomes 103. clickBtn() subtracts the same 100
    // and buttonForType() adds it; the three must change together.
    button->setTag(type + 100);
    QPointer<MenuActionView> self(this);
    button->addAction(pf::Control::TouchUpInside, [self](pf::Control* sender) {
        if (self) self->clickBtn(sender->tag());
    });
    cell->addSubview(button);
    auto* label = new pf::Label(QRectF(0, 40, kCell, 20));
    label->setTextColor(Qt::gray);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setFont(pf::Font::systemFont(12));
    label->setBackgroundColor(Qt::transparent);
    label->setText(descriptionForType(type));
    cell->addSubview(label);
    return cell;
}

void MenuActionView::refreshTitleView() {
    const double width = _backView->frame().width();
    _titleView->setFrame(QRectF(0, 0, width, kTitleHeight));
    auto* label = new pf::Label(QRectF(0, 0, width, kTitleHeight));
    label->setText(QStringLiteral("选择分享到"));
    label->setTextColor(Qt::black);
    label->setFont(pf::Font::boldSystemFont(14));
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    _titleView->addSubview(label);
    auto* line = new pf::View(QRectF(0, 39, width, 0.5));
    line->setBackgroundColor(QColor(128, 128, 128, 77));
    _titleView->addSubview(line);
}

void MenuActionView::refreshContent() {
    const QSizeF size(_backView->frame().width(), kTitleHeight + _backView->frame().height());
    _contentBg->setFrame(QRectF(QPointF(0, 0), size));
    _contentBg->setCenter(bounds().center());
}

// Gives null for a code that got no cell. The const_cast is there because the tag lookup is called
// on a non-const view.
pf::Button* MenuActionView::buttonForType(int type) const {
    return qobject_cast<pf::Button*>(const_cast<MenuActionView*>(this)->viewWithTag(type + 100));
}

void MenuActionView::show() {
    pf::Application* app = pf::Application::shared();
    if (pf::Window* window = app ? app->keyWindow() : nullptr) {
        // The constructor sized everything to the screen, so the dimming and the panel's centre
        // are worked out again from the window's bounds.
        setFrame(window->bounds());
        _dimming->setFrame(bounds());
        refreshContent();
        window->addSubview(this);
    }
}

void MenuActionView::hide() {
    removeFromSuperview();
    // Deletion is deferred because hide() is reached from the handlers of the picker's own button
    // and gesture, which must return first.
    deleteLater();
}

void MenuActionView::clickBtn(int tag) {
    // The delegate hears the choice while the picker is still in place and may destroy it during
    // the call; the QPointer then keeps hide() from running on a dead object.
    QPointer<MenuActionView> self(this);
    if (_menuDelegate) _menuDelegate->clickMenuAction(this, tag - 100);
    if (self) hide();
}

// The codes here must match those in imageForType(); an unlisted code gives an empty name there
// and an empty picture here, or the reverse, if only one is extended.
QString MenuActionView::descriptionForType(int type) {
    switch (type) {
        case 0:
            return QStringLiteral("人人网");
        case 1:
            return QStringLiteral("微信朋友圈");
        case 2:
            return QStringLiteral("微信");
        case 3:
            return QStringLiteral("Qzone");
        case 4:
            return QStringLiteral("QQ");
        case 5:
            return QStringLiteral("微博");
        default:
            return {};
    }
}

pf::Image MenuActionView::imageForType(int type) {
    switch (type) {
        case 0:
            return imageNamed(QStringLiteral("com_ic_renren_normal@2x.png"));
        case 1:
            return imageNamed(QStringLiteral("com_ic_moments_normal@2x.png"));
        case 2:
            return imageNamed(QStringLiteral("com_ic_wechat_normal@2x.png"));
        case 3:
            return imageNamed(QStringLiteral("com_ic_qzone_normal@2x.png"));
        case 4:
            return imageNamed(QStringLiteral("com_ic_tencent_normal@2x.png"));
        case 5:
            return imageNamed(QStringLiteral("com_ic_sina_normal@2x.png"));
        default:
            return {};
    }
}

pf::Image MenuActionView::imageNamed(const QString& name) {
    // The share module's pictures are drawn with the application's, by their bare names.
    QString bare = name;
    if (bare.endsWith(QLatin1String(".png"))) bare.chop(4);
    if (bare.endsWith(QLatin1String("@2x"))) bare.chop(3);
    return pf::Image::namedWithoutCache(bare);
}

#include "moc_MenuActionView.cpp"
