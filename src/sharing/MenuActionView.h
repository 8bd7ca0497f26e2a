#pragma once

#include "platform/Image.h"
#include "platform/View.h"
#include "sharing/ShareObj.h"

#include <QList>
#include <QPointer>

namespace pf {
class Button;
}

class MenuActionView;

// Who hears the platform chosen in the picker.
class MenuActionViewDelegate {
public:
    virtual ~MenuActionViewDelegate() = default;
    virtual void clickMenuAction(MenuActionView* picker, int type) = 0;
};

// The share-target picker over the whole window: a white panel titled "选择分享到" with one
// button per registered platform (three columns when more than four, else one row). A tap on
// the dimmed outside closes it without a choice.
class MenuActionView final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kCell = 60;
    static constexpr double kTitleHeight = 40;

    // Nothing when there is no list.
    static MenuActionView* initWithShareTypes(const std::optional<QList<int>>& shareTypes);

    void show();
    void hide();

    const QList<int>& shareTypes() const { return _shareTypes; }
    // The codes that got a cell, in order.
    const QList<int>& shownTypes() const { return _shown; }
    pf::View* contentBg() const { return _contentBg; }
    pf::View* titleView() const { return _titleView; }
    pf::View* backView() const { return _backView; }
    pf::View* dimming() const { return _dimming; }
    pf::Button* buttonForType(int type) const;
    void setMenuDelegate(MenuActionViewDelegate* delegate) { _menuDelegate = delegate; }
    const ShareObj& shareobj() const { return _shareobj; }
    void setShareobj(const ShareObj& object) { _shareobj = object; }

    static pf::Image imageForType(int type);
    static QString descriptionForType(int type);
    static pf::Image imageNamed(const QString& name);

private:
    explicit MenuActionView(const QList<int>& shareTypes);
    void initSelectView();
    pf::View* btnViewWithType(int type);
    void refreshTitleView();
    void refreshContent();
    void clickBtn(int tag);

    QList<int> _shareTypes;
    QList<int> _shown;
    pf::View* _dimming = nullptr;
    pf::View* _contentBg = nullptr;
    pf::View* _titleView = nullptr;
    pf::View* _backView = nullptr;
    MenuActionViewDelegate* _menuDelegate = nullptr;
    ShareObj _shareobj;
};
