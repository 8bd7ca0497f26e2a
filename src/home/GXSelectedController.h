#pragma once

#include "headlines/CullingClicking.h"
#include "home/GXChuanView.h"
#include "kit/GXSelectedTopBar.h"
#include "platform/ScrollViewDelegate.h"
#include "router/GXObjectJumpController.h"

#include <QPointer>

class GXTouView;
namespace pf {
class ScrollView;
}

// The curated selection ("精选"): four titles over four pages side by side, the headlines, hot
// circles, popular users and recommended posts. The two middle pages are the circle and people
// folders' screens, hosted here when those folders registered them. Pages are made when first
// shown; a tap on the selected title scrolls its list to the top and reloads it.
class GXSelectedController : public GXObjectJumpController,
                             public GXSelectedTopDelegate,
                             public CullingClicking,
                             public GXChuanViewDelegate,
                             public pf::ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPages = 4;
    // The screens hosted as the hot-circle and popular-user pages.
    static constexpr char kHotRoomScreen[] = "GXHotCircleController";
    static constexpr char kDarenScreen[] = "GXDarenController";

    explicit GXSelectedController(QObject* parent = nullptr);
    ~GXSelectedController() override;

    GXSelectedTopBar* topBar() const { return _topBar; }
    pf::ScrollView* container() const { return _container; }
    GXTouView* touView() const { return _touView; }
    // The page at index once made, else nullptr.
    pf::View* pageView(int index) const;
    GXChuanView* chuanView() const { return _chuanView; }

    // GXSelectedTopDelegate
    void didSelectedTopBar(int index) override;
    void refreshAtIndex(int index) override;
    // CullingClicking
    void cullingSquareViewDidClicked(CullingSquareView* view) override;
    // GXChuanViewDelegate
    void didClickDynamic(const QString& postid) override;
    void didClickCircle(const GXCircle& circle) override;
    void didClickMore(const QUrl& url) override;
    void didClickMore(const QUrl& url, const QString& title) override;
    void didClickUser(const GXUser& user) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didGetImage(const GXDynamic& dynamic) override;
    // pf::ScrollViewDelegate
    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(pf::ScrollView* scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QRectF pageFrame(int index) const;
    pf::View* hostedPage(int index, const QString& screen);
    void refreshTableChanged(bool refresh);

    GXSelectedTopBar* _topBar = nullptr;
    pf::ScrollView* _container = nullptr;
    GXTouView* _touView = nullptr;
    QPointer<pf::View> _hotRoomView;
    QPointer<pf::View> _darenView;
    // The screens hosting pages 1 and 2 (another folder's), by page index.
    QPointer<pf::ViewController> _hosted[3];
    GXChuanView* _chuanView = nullptr;
};
