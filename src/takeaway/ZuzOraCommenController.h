#pragma once

#include "kit/GXNavigationBar.h"
#include "kit/YouMengController.h"
#include "platform/Image.h"
#include "takeaway/KQDragView.h"
#include "takeaway/ZuzOraLoadingView.h"

#include <QPointer>
#include <QString>

class SideDrawerController;

namespace pf {
class Button;
class Control;
class View;
class ViewController;
}  // namespace pf

// The base of every takeaway screen: a red status strip, its own bar with a red back button, a
// loading and failure view over the content (a tap on the failure picture loads again), the
// floating cart button with the server cart's count, the home button, the fly-to-cart animation
// and the add-to-cart sequence, the bottom message box and the link reader.
//
// Subclasses build on loadView() (calling the base first), load in loadData(fresh) and call
// showLoadingView(), hideLoadingView() and showErrorView() as their loads go.
class ZuzOraCommenController : public YouMengController, public KQDragViewDelegate {
    Q_OBJECT
public:
    explicit ZuzOraCommenController(QObject* parent = nullptr);
    ~ZuzOraCommenController() override;

    GXNavigationBar* navbar() const { return _navbar; }
    ZuzOraLoadingView* loadingView() const { return _loadingView; }
    KQDragView* cartView() const { return _cartView; }
    pf::View* vStatusBarBG() const { return _vStatusBarBG; }
    void setVStatusBarBG(pf::View* view) { _vStatusBarBG = view; }

    // The area under the bar for the screen's content.
    QRectF contentRect();

    virtual void back(pf::Control* sender = nullptr);
    virtual void backToRoot(pf::Control* sender = nullptr);
    // A takeaway screen never stops the back swipe.
    virtual bool isTextFieldEditing() const { return false; }
    bool haveTextView() const override { return false; }

    // The loading hook: fresh asks for a load from the start, otherwise the next page.
    virtual void loadData(bool fresh) {}
    void showLoadingView();
    void hideLoadingView();
    // The failure picture over the content; a tap on it calls reloadData().
    void showErrorView();
    // Loads again from the start while the failure picture shows; otherwise nothing.
    void reloadData();

    // The home button on the bar's right (once, however often it is asked for); a tap calls
    // homeButtonClick().
    void initHomeButton();
    pf::Button* homeButton() const { return _homeButton; }
    // Back to the takeaway home on the stack, or a new one in its place when the stack holds none.
    void homeButtonClick();

    // Shows the cart button and fetches the cart's count for it (delay: the count goes in 1.0 s
    // after the answer), or hides it.
    void showCartView(bool show, bool delay = false);
    void didClickOnCartView() override;

    // The fly-to-cart animation from point (root view coordinates) with the picture.
    void addCartAnimation(const QPointF& point, const pf::Image& icon);
    void animationDidStop(bool finished);
    // The add-to-cart sequence after the tapped goods' start point has been stored under
    // "zuzoraCartButtonCenter": the picture flies from there to the cart button and 1.0 s later
    // one piece goes into the server cart. The add is sent even when the screen has gone by then;
    // its answer refreshes the badge of a screen that is still there and says "加入购物车成功".
    void addToCart(qint64 productId, qint64 iconId);
    // Stores a start point for the next add (root view coordinates).
    static void storeCartButtonCenter(const QPointF& point);
    static QPointF storedCartButtonCenter();

    // The screen a link opens, new and not shown, or nothing: an in-app link of five parts opens
    // a goods page ("product") or a shop page ("shop"); any other link with "http://" or "www." a
    // web page; a null link a web page without an address.
    static pf::ViewController* controllerForURL(const QString& link);
    // The bottom message box on the application's window, gone after 2.0 s and a 1.0 s fade.
    static void showAlertMessage(const QString& text);

    // The takeaway home as the shell opens it: the home in the centre of a side-drawer container,
    // the category list as its right drawer, each told of the other.
    static SideDrawerController* newTakeawayHome();
    // A side-drawer container set up as the takeaway's: a 117-point right drawer opened by a pan
    // on the bar, on the centre or from its edge, closed by any pan or tap.
    static SideDrawerController* takeawayDrawer(pf::ViewController* centre, pf::ViewController* drawer);

    // The text forms of a rectangle "{{x, y}, {w, h}}" and of a point "{x, y}".
    static QString stringFromRect(const QRectF& rect);
    static QRectF rectFromString(const QString& text);
    static QString stringFromPoint(const QPointF& point);
    static QPointF pointFromString(const QString& text);

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QPointer<GXNavigationBar> _navbar;
    QPointer<ZuzOraLoadingView> _loadingView;
    QPointer<KQDragView> _cartView;
    QPointer<pf::View> _vStatusBarBG;
    QPointer<pf::Button> _homeButton;
    bool _swipeInstalled = false;
    bool _retryInstalled = false;
};
