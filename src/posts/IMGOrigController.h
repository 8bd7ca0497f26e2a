#pragma once

#include "emoji/OIDelegate.h"
#include "emoji/OImage.h"
#include "kit/GXController.h"
#include "platform/ScrollViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariantList>

class OISingleView;
class OISquaredView;

namespace pf {
class ActivityIndicatorView;
class Button;
class ScrollView;
}  // namespace pf

// Pictures full screen on black: swipeable, pinch-zoomable pages and, for two or more pictures, a
// grid of thumbnails. Opened by object (objid and module: the list is asked for) or by list
// (arrUrls: dictionaries "big", "small", "imgbig", "imgsmall", "imgid"; wins when not empty),
// starting at initIndex. Only the current page downloads; the others show what the file cache holds.
class IMGOrigController final : public GXController, public pf::ScrollViewDelegate, public OIDelegate {
    Q_OBJECT
    Q_PROPERTY(QString objid READ objid WRITE setObjid)
    Q_PROPERTY(QString module READ module WRITE setModule)
    Q_PROPERTY(QVariantList arrUrls READ arrUrls WRITE setArrUrls)
    Q_PROPERTY(int initIndex READ initIndex WRITE setInitIndex)
public:
    static constexpr double kTileSize = 90;
    static constexpr double kTileStep = 102.5;
    static constexpr double kTileMargin = 12.5;
    static constexpr int kTilesPerRow = 3;
    static constexpr double kBackButtonSize = 44;
    static constexpr double kBarSeconds = 0.2;

    explicit IMGOrigController(QObject* parent = nullptr);
    ~IMGOrigController() override;

    QString objid() const { return _objid; }
    void setObjid(const QString& objid) { _objid = objid; }
    QString module() const { return _module; }
    void setModule(const QString& module) { _module = module; }
    QVariantList arrUrls() const { return _arrUrls; }
    void setArrUrls(const QVariantList& urls) { _arrUrls = urls; }
    int initIndex() const { return _initIndex; }
    void setInitIndex(int index) { _initIndex = index; }

    // Pops the screen from its navigation stack, else dismisses it.
    void back(pf::Control* sender = nullptr) override;

    // Paged mode at index; grid mode.
    void tiledWithIndex(int index);
    void thumb();
    // Shows the bar when it is hidden, hides it when it is shown.
    void toggleBar();

    const OImage::List& images() const { return _images; }
    const QList<OISingleView*>& pages() const { return _pages; }
    const QList<OISquaredView*>& tiles() const { return _tiles; }
    bool isGrid() const { return _grid; }
    QSizeF pageSize() const { return _pageSize; }
    pf::ScrollView* scrollView() const { return _scroll; }
    pf::ActivityIndicatorView* spinner() const { return _spinner; }
    pf::Button* gridButton() const { return _gridButton; }
    pf::Button* backButton() const { return _backButton; }

    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::ScrollView* scrollView) override;
    void oiSquaredDidTapped(OISquaredView* view) override;
    void oiSingleDidTapped(OISingleView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void requestImages();
    void show();
    void setBarItems();
    void setBarVisible(bool visible);
    void dropPages();
    void dropTiles();
    void pageStopped();
    double pagesTop() const;

    QString _objid;
    QString _module;
    QVariantList _arrUrls;
    int _initIndex = 0;

    OImage::List _images;
    QList<OISingleView*> _pages;
    QList<OISquaredView*> _tiles;
    bool _grid = false;
    QSizeF _pageSize;
    pf::ScrollView* _scroll = nullptr;
    pf::ActivityIndicatorView* _spinner = nullptr;
    QPointer<pf::Button> _gridButton;
    QPointer<pf::Button> _backButton;
};
