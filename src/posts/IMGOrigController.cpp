/*
 * Runs a picture viewer that switches one scroll view between full-width pages and a thumbnail
 * grid. viewDidLoad() fills _images from the given list or from the service, then show() builds
 * the pages. tiledWithIndex() and thumb() both tear down the old views and build their own from
 * _images, so page, tile and picture share an index. _grid tells the scroll callbacks whether page
 * arithmetic applies; setBarItems() reads it too and so has to run after a mode change. Scrolling
 * drives downloads and the title counter, and coming to rest drives the zoom reset.
 */
#include "posts/IMGOrigController.h"

#include "emoji/OISingleView.h"
#include "emoji/PictureService.h"
#include "kit/GXTipView.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "posts/OISquaredView.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

const QColor kViewerBarColor(0, 0, 0, 128);
const QString kViewerTitle = QStringLiteral("查看原图");

}  // namespace

IMGOrigController::IMGOrigController(QObject* parent) : GXController(parent) { setStrPageName(kViewerTitle); }

IMGOrigController::~IMGOrigController() {
    // Views still holding this controller as delegate must not call back once it is gone; _scroll
    // is null if loadView() never ran.
    if (_scroll) _scroll->setDelegate(nullptr);
    for (OISingleView* page : _pages) page->setDelegate(nullptr);
    for (OISquaredView* tile : _tiles) tile->setDelegate(nullptr);
}

void IMGOrigController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(Qt::black);
    _pageSize = pf::Screen::mainScreen().applicationFrame().size();
    if (vStatusBarBG()) vStatusBarBG()->setBackgroundColor(kViewerBarColor);
    if (GXNavigationBar* bar = navbar()) {
        bar->setBackgroundColor(kViewerBarColor);
        bar->imgView()->setImage({});
        bar->imgView()->setBackgroundColor(Qt::transparent);
    }
    const QRectF b = view()->bounds();
    _scroll = new pf::ScrollView(QRectF(0, pagesTop(), b.width(), b.height() - pagesTop()));
    _scroll->setPagingEnabled(true);
    _scroll->setBounces(true);
    _scroll->setBackgroundColor(Qt::transparent);
    _scroll->setDelegate(this);
    view()->addSubview(_scroll);
    _spinner = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::White);
    _spinner->setCenter(_scroll->frame().center());
    view()->addSubview(_spinner);
    // The scroll view starts at the status bar's bottom edge and was added later, so both bars are
    // raised to stay visible above the pages.
    if (vStatusBarBG()) view()->bringSubviewToFront(vStatusBarBG());
    if (navbar()) view()->bringSubviewToFront(navbar());
    setBarItems();
}

double IMGOrigController::pagesTop() const { return vStatusBarBG() ? vStatusBarBG()->frame().bottom() : 0; }

void IMGOrigController::viewDidLoad() {
    GXController::viewDidLoad();
    // Fades out a bar that is at full alpha, so viewing starts on the bare picture; show() and the
    // failure branches bring it back.
    toggleBar();
    if (!_arrUrls.isEmpty()) {
        for (const QVariant& entry : std::as_const(_arrUrls))
            _images.append(OImage::oimageFromUrlDictionary(entry.toMap()));
        show();
        return;
    }
    requestImages();
}

void IMGOrigController::requestImages() {
    _spinner->startAnimating();
    PictureService::imageList(this, _module, _objid,
                              [this](OImage::List images, const ServiceFailure& failure) {
                                  _spinner->stopAnimating();
                                  // A transport failure stops here with no pages built. Another
                                  // failure shows the service's message, if there is one, and
                                  // still goes on to show(), which copes with an empty list.
                                  if (failure.isTransport()) {
                                      GXTipView::tipNetworkFail();
                                      setBarVisible(true);
                                      return;
                                  }
                                  if (failure) {
                                      if (!failure.message().isEmpty())
                                          GXTipView::showWithTitle(failure.message());
                                      setBarVisible(true);
                                  } else {
                                      _images.append(images);
                                  }
                                  show();
                              });
}

void IMGOrigController::setBarItems() {
    GXNavigationBar* bar = navbar();
    if (!bar) return;
    if (!_backButton) {
        auto* button = new pf::Button(QRectF(0, 0, kBackButtonSize, kBackButtonSize));
        button->setImage(pf::Image::named(QStringLiteral("com_bt_ttb_back_normal")));
        button->setImage(pf::Image::named(QStringLiteral("com_bt_ttb_back_pressed")),
                         pf::Control::Highlighted);
        button->addAction(pf::Control::TouchUpInside, [this](pf::Control* sender) { back(sender); });
        _backButton = button;
        bar->setLeftView(button);
    }
    // Set only when empty, because scrollViewDidScroll() puts the page counter into the title and
    // this method runs again after that.
    if (bar->title().isEmpty()) bar->setTitle(kViewerTitle);
    // The grid button exists only in paged mode with two or more pictures; entering the grid
    // removes it, and coming back creates a new one.
    if (_images.size() >= 2 && !_grid) {
        if (!_gridButton) {
            _gridButton = GXNavigationBar::blackSudoButtonTarget([this](pf::Control*) { thumb(); });
            bar->setRighView(_gridButton);
        }
    } else if (_gridButton) {
        bar->setRighView(nullptr);
        _gridButton = nullptr;
    }
}

void IMGOrigController::show() {
    setBarItems();
    if (_images.isEmpty()) setBarVisible(true);
    tiledWithIndex(_initIndex);
}

void IMGOrigController::toggleBar() {
    if (GXNavigationBar* bar = navbar()) setBarVisible(bar->alpha() < 1);
}

void IMGOrigController::setBarVisible(bool visible) {
    GXNavigationBar* bar = navbar();
    if (!bar) return;
    pf::View::animate(kBarSeconds, [bar, visible] { bar->setAlpha(visible ? 1 : 0); });
}

void IMGOrigController::dropPages() {
    for (OISingleView* page : std::as_const(_pages)) {
        page->setDelegate(nullptr);
        page->removeFromSuperview();
        page->deleteLater();
    }
    _pages.clear();
}

void IMGOrigController::dropTiles() {
    for (OISquaredView* tile : std::as_const(_tiles)) {
        tile->setDelegate(nullptr);
        tile->removeFromSuperview();
        // Deletion is deferred because a tap on a tile reaches this method from the tile's own
        // callback, which still has to return.
        tile->deleteLater();
    }
    _tiles.clear();
}

void IMGOrigController::tiledWithIndex(int index) {
    _grid = false;
    _scroll->setPagingEnabled(true);
    dropPages();
    dropTiles();
    const QRectF b = view()->bounds();
    _scroll->setFrame(QRectF(0, pagesTop(), b.width(), b.height() - pagesTop()));
    const double width = _pageSize.width();
    const double height = _pageSize.height();
    for (qsizetype i = 0; i < _images.size(); ++i) {
        auto* page = new OISingleView(QRectF(i * width, 0, width, height));
        page->setPageSize(width, height);
        page->setImage(_images[i]);
        page->setDelegate(this);
        _scroll->addSubview(page);
        _pages.append(page);
    }
    // Needed besides the scroll callback below, which returns early when the content is no wider
    // than the view, as with a single picture. An index outside the list is skipped.
    if (index >= 0 && index < _pages.size()) _pages[index]->download();
    _scroll->setContentSize(QSizeF(_images.size() * width, height));
    // Clamps the start page: index 7 with 3 pictures gives 2, and an empty list gives min(7, -1) =
    // -1, raised to 0.
    const int shown = std::max(0, std::min<int>(index, int(_images.size()) - 1));
    _scroll->setContentOffset(QPointF(shown * width, 0), false);
    scrollViewDidScroll(_scroll);
}

void IMGOrigController::thumb() {
    // Set before the views change, so scroll callbacks raised meanwhile are ignored instead of
    // computing pages.
    _grid = true;
    _scroll->setPagingEnabled(false);
    dropPages();
    const QRectF b = view()->bounds();
    const double top = navbar() ? navbar()->frame().bottom() : pagesTop();
    _scroll->setFrame(QRectF(0, top, b.width(), b.height() - top));
    dropTiles();
    double bottom = 0;
    for (qsizetype i = 0; i < _images.size(); ++i) {
        // Tiles 90 wide at a step of 102.5 leave 12.5 between them. Index 4 is column 1, row 1, so
        // x and y are both 12.5 + 102.5 = 115; the row comes from an integer division before the
        // cast.
        const QRectF frame(kTileMargin + (i % kTilesPerRow) * kTileStep,
                           kTileMargin + double(i / kTilesPerRow) * kTileStep, kTileSize, kTileSize);
        auto* tile = new OISquaredView(frame);
        tile->setDelegate(this);
        tile->setImage(_images[i]);
        _scroll->addSubview(tile);
        _tiles.append(tile);
        bottom = frame.bottom();
    }
    _scroll->setContentSize(QSizeF(_pageSize.width(), bottom));
    _scroll->setContentOffset(QPointF(), false);
    setBarItems();
}

void IMGOrigController::scrollViewDidScroll(pf::ScrollView* scrollView) {
    if (_grid || scrollView != _scroll) return;
    const double width = _scroll->bounds().width();
    if (width <= 0) return;
    // Rounds to the nearest page, so the title changes half way through a swipe: with a width of
    // 320, offset 150 gives 0 and offset 170 gives 1.
    const int page = int(std::floor((_scroll->contentOffset().x() + width / 2) / width));
    if (page < 0 || page >= _pages.size() || _scroll->contentSize().width() <= width) return;
    _pages[page]->download();
    if (navbar())
        navbar()->setTitle(QStringLiteral("%1(%2/%3)").arg(kViewerTitle).arg(page + 1).arg(_pages.size()));
}

void IMGOrigController::scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) {
    if (!willDecelerate && scrollView == _scroll) pageStopped();
}

void IMGOrigController::scrollViewDidEndDecelerating(pf::ScrollView* scrollView) {
    if (scrollView == _scroll) pageStopped();
}

// Resting on a whole page: the neighbours' zoom is undone.
void IMGOrigController::pageStopped() {
    const int count = int(_pages.size());
    if (_grid || count < 2) return;
    const double width = _scroll->bounds().width();
    const double offset = _scroll->contentOffset().x();
    // Between pages nothing is reset: at width 320, offset 640 is page 2, while 650 leaves a
    // remainder of 10 and returns.
    if (width <= 0 || std::fmod(offset, width) != 0) return;
    const int page = int(offset / width);
    if (page <= 0) {
        _pages[1]->reset();
    } else if (page >= count - 1) {
        _pages[count - 2]->reset();
    } else {
        _pages[page - 1]->reset();
        _pages[page + 1]->reset();
    }
}

void IMGOrigController::oiSquaredDidTapped(OISquaredView* view) {
    // The index is looked up first, since tiledWithIndex() clears _tiles; setBarItems() follows to
    // bring the grid button back now that _grid is false.
    const int index = int(_tiles.indexOf(view));
    if (index < 0 || index >= _images.size()) return;
    tiledWithIndex(index);
    setBarItems();
}

void IMGOrigController::oiSingleDidTapped(OISingleView*) { toggleBar(); }

void IMGOrigController::back(pf::Control*) {
    pf::NavigationController* nav = navigationController();
    // Only a screen with another one below it on the stack is popped; a root or presented viewer
    // is dismissed.
    if (nav && nav->viewControllers().contains(this) && nav->viewControllers().size() > 1) {
        nav->popViewController(true);
        return;
    }
    dismissViewController(true);
}

#include "moc_IMGOrigController.cpp"
