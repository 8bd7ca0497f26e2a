#pragma once

#include "platform/Button.h"
#include "platform/Control.h"
#include "platform/View.h"

#include <QPointer>

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The bar every screen draws at its top: a background image view, a title (text or any view) and
// a left and a right slot, laid out by the bar itself. Its class operations make the application's
// bar buttons; an action given to a factory runs on touch-up inside.
//
// A view taken out of a slot or the title is deleted from the event loop unless it has been put
// into a view again by then.
class GXNavigationBar final : public pf::View {
    Q_OBJECT
public:
    using Action = pf::Control::Action;
    // 0 plain, 1 the common bar, 2 the image bar.
    enum BarType { Plain = 0, Common = 1, Picture = 2 };

    explicit GXNavigationBar(const QRectF& frame = QRectF(0, 0, 320, 44), QWidget* parent = nullptr);

    // Bars (new, owned by the caller until added to a view).
    static GXNavigationBar* commonNavBar();
    static GXNavigationBar* navBarWithType(int type);
    // A null action leaves the left slot empty.
    static GXNavigationBar* navBarWithTitle(const QString& title, Action backAction);
    static GXNavigationBar* silverNavBarWithTitle(const QString& title, Action backAction);
    static GXNavigationBar* navBarWithTitleRedBack(const QString& title, Action backAction);

    // Bar buttons (new).
    static pf::Button* backButtonTarget(Action action);
    static pf::Button* blackBackButtonTarget(Action action);
    static pf::Button* silverBackButtonTarget(Action action);
    static pf::Button* redBackButtonTarget(Action action);
    static pf::Button* refreshButtonTarget(Action action);
    static pf::Button* postButtonTarget(Action action);
    static pf::Button* closePostButtonTarget(Action action);
    static pf::Button* commitButtonTarget(Action action);
    static pf::Button* backToRootButtonTarget(Action action);
    static pf::Button* silverBackToRootButtonTarget(Action action);
    static pf::Button* skipButtonTarget(Action action);
    static pf::Button* silverSkipButtonTarget(Action action);
    static pf::Button* registerButtonTarget(Action action);
    static pf::Button* blackSudoButtonTarget(Action action);
    static pf::Button* searchButtonTarget(Action action);
    static pf::Button* setBGButtonTarget(Action action);
    static pf::Button* filterButtonTarget(Action action);
    static pf::Button* shortCutButtonTarget(Action action);
    static pf::Button* settingButton(Action action);
    // A stretchable text button without frame, title or action; types 1 to 4, any other is "a1".
    static pf::Button* buttonWithType(int type);

    QString title() const { return _title; }
    void setTitle(const QString& title);
    pf::View* titleView() const { return _titleView; }
    void setTitleView(pf::View* view);
    pf::View* leftView() const { return _leftView; }
    void setLeftView(pf::View* view);
    pf::View* righView() const { return _righView; }
    void setRighView(pf::View* view);
    int barType() const { return _barType; }
    void setBarType(int type);
    pf::ImageView* imgView() const { return _imgView; }
    pf::Label* titleLabel() const { return _titleLabel; }
    pf::View* titleContainer() const { return _titleContainer; }

    void layoutSubviews() override;

private:
    // Puts view into slot (added to parent), letting the old one go.
    void replace(QPointer<pf::View>& slot, pf::View* view, pf::View* parent);

    pf::ImageView* _imgView = nullptr;
    pf::Label* _titleLabel = nullptr;
    pf::View* _titleContainer = nullptr;
    QString _title;
    QPointer<pf::View> _titleView;
    QPointer<pf::View> _leftView;
    QPointer<pf::View> _righView;
    int _barType = Plain;
};
