#pragma once

#include "emoji/OIDelegate.h"
#include "emoji/OImage.h"
#include "kit/GXController.h"
#include "platform/ScrollView.h"
#include "platform/ScrollViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QVariantList>

namespace pf {
class ActivityIndicatorView;
class ScrollView;
}  // namespace pf

class GXSetBGView;
class OISingleView;

// The photo wall's pictures full screen, one page each, with "设为背景" opening the background
// setter on the picture shown once its large picture is in the file cache.
class GXBGImageController final : public GXController, public pf::ScrollViewDelegate, public OIDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariantList arrUrls READ arrUrls WRITE setArrUrls)
    Q_PROPERTY(int initIndex READ initIndex WRITE setInitIndex)
    Q_PROPERTY(QString module READ module WRITE setModule)
    Q_PROPERTY(QString objid READ objid WRITE setObjid)
public:
    explicit GXBGImageController(QObject* parent = nullptr);
    ~GXBGImageController() override;

    // Per picture: "big", "small", "imgbig", "imgsmall", "imgid".
    QVariantList arrUrls() const { return _arrUrls; }
    void setArrUrls(const QVariantList& urls) { _arrUrls = urls; }
    int initIndex() const { return _initIndex; }
    void setInitIndex(int index) { _initIndex = index; }
    // An object whose pictures the viewer loads from the server when it is given none.
    QString module() const { return _module; }
    void setModule(const QString& module) { _module = module; }
    QString objid() const { return _objid; }
    void setObjid(const QString& objid) { _objid = objid; }
    const OImage::List& arrImages() const { return _arrImages; }
    pf::ScrollView* scroll() const { return _scroll; }
    const QList<OISingleView*>& pages() const { return _pages; }
    pf::ActivityIndicatorView* activity() const { return _activity; }
    GXSetBGView* backgroundSetter() const { return _setter; }

    // The bar's title, back button and, with pictures, "设为背景".
    void configNavItems();
    void show();
    // The object's pictures from the server (only when the viewer was given none).
    void download();
    void tiledWithIndex(int index);
    // The page shown (clamped to the list) into the background setter, once its picture is cached.
    void setbg();

    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    // Settled on a page: the pages beside it lose their zoom.
    void scrollViewDidEndDecelerating(pf::ScrollView* scrollView) override;
    void oiSingleDidTapped(OISingleView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QVariantList _arrUrls;
    int _initIndex = 0;
    QString _module;
    QString _objid;
    OImage::List _arrImages;
    QList<OISingleView*> _pages;
    // The page's scroll view, gone with the view, which may go before this controller.
    QPointer<pf::ScrollView> _scroll;
    QSizeF _pageSize;
    QPointer<GXSetBGView> _setter;
    pf::ActivityIndicatorView* _activity = nullptr;
};
