/*
 * Shows a list of pictures as full-screen pages in a paging scroll view, under a bar that a tap
 * fades in or out. The pictures come from arrUrls or, when that is empty, from the server through
 * download; either way show leads to tiledWithIndex, which builds one page per picture. Scrolling
 * then drives the rest: the page nearest the middle downloads its large picture and sets the
 * counter in the title, and settling resets the neighbours. setbg works out the current page from
 * the scroll offset and opens the background setter on it. _pages and _arrImages run in parallel,
 * so an index into one must be valid for the other.
 */
#include "usercenter/GXBGImageController.h"

#include "emoji/OISingleView.h"
#include "emoji/PictureService.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "services/GXFileManager.h"
#include "services/ServiceFailure.h"
#include "usercenter/GXSetBGView.h"

#include <QColor>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
const QColor kBgViewerBarColor(0, 0, 0, 128);
const QString kBgViewerTitle = QStringLiteral("查看原图");
const QString kBgViewerSetTitle = QStringLiteral("设为背景");
constexpr double kBgViewerBarSeconds = 0.2;
}  // namespace

GXBGImageController::GXBGImageController(QObject* parent) : GXController(parent) {
    setStrPageName(kBgViewerTitle);
}

GXBGImageController::~GXBGImageController() {
    // The pages live on the scroll view: once it has gone with the view, so have they.
    if (!_scroll) return;
    // The scroll view and its pages may outlive this controller, so they must not keep a pointer
    // to it.
    _scroll->setDelegate(nullptr);
    for (OISingleView* page : std::as_const(_pages)) page->setDelegate(nullptr);
}

void GXBGImageController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(Qt::black);
    // Pages are spaced by this width, while the scroll handlers and setbg divide the offset by the
    // scroll view's own width. The two have to be equal for the page numbers to come out right.
    _pageSize = pf::Screen::mainScreen().applicationFrame().size();
    if (vStatusBarBG()) vStatusBarBG()->setBackgroundColor(kBgViewerBarColor);
    if (GXNavigationBar* bar = navbar()) {
        bar->setBackgroundColor(kBgViewerBarColor);
        bar->imgView()->setImage({});
        bar->imgView()->setBackgroundColor(Qt::transparent);
    }
    const double top = vStatusBarBG() ? vStatusBarBG()->frame().bottom() : 0;
    const QRectF b = view()->bounds();
    _scroll = new pf::ScrollView(QRectF(0, top, b.width(), b.height() - top));
    _scroll->setPagingEnabled(true);
    _scroll->setBounces(true);
    _scroll->setBackgroundColor(Qt::transparent);
    _scroll->setDelegate(this);
    view()->addSubview(_scroll);
    _activity = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::White);
    _activity->setHidesWhenStopped(true);
    _activity->setCenter(b.center());
    view()->addSubview(_activity);
    // The scroll view was added after the bars and would cover them, so they are raised again.
    if (vStatusBarBG()) view()->bringSubviewToFront(vStatusBarBG());
    if (navbar()) view()->bringSubviewToFront(navbar());
}

void GXBGImageController::viewDidLoad() {
    GXController::viewDidLoad();
    configNavItems();
    // The pictures come in under a bar that fades away; a tap brings it back.
    oiSingleDidTapped(nullptr);
    if (_arrUrls.isEmpty()) return download();
    // Entries that give no image are skipped, so _arrImages holds no null pointer and may be
    // shorter than _arrUrls.
    for (const QVariant& entry : std::as_const(_arrUrls))
        if (auto image = OImage::oimageFromUrlDictionary(entry.toMap())) _arrImages.append(image);
    show();
}

void GXBGImageController::configNavItems() {
    GXNavigationBar* bar = navbar();
    if (!bar) return;
    bar->setTitle(kBgViewerTitle);
    bar->setLeftView(GXNavigationBar::backButtonTarget([this](pf::Control* sender) { back(sender); }));
    // This runs before the pictures are known and again from show. The button is added the first
    // time there are pictures and is not made twice.
    if (!_arrImages.isEmpty() && !bar->righView()) {
        pf::Button* button = GXNavigationBar::setBGButtonTarget([this](pf::Control*) { setbg(); });
        button->setTitle(kBgViewerSetTitle);
        bar->setRighView(button);
    }
}

void GXBGImageController::show() {
    configNavItems();
    // With nothing to show the bar stays, so that the user can leave.
    if (_arrImages.isEmpty() && navbar()) navbar()->setAlpha(1);
    tiledWithIndex(_initIndex);
}

void GXBGImageController::download() {
    if (!_arrUrls.isEmpty()) return;
    _activity->startAnimating();
    PictureService::imageList(this, _module, _objid,
                              [this](OImage::List images, const ServiceFailure& failure) {
                                  _activity->stopAnimating();
                                  // A lost request ends here without show. The tap handler is
                                  // called as a toggle: it brings back the bar that viewDidLoad
                                  // faded out, so the back button can be reached.
                                  if (failure.isTransport()) {
                                      GXTipView::tipNetworkFail();
                                      oiSingleDidTapped(nullptr);
                                      return;
                                  }
                                  // A refusal by the server shows its message, if it has one, and
                                  // still goes on to show, which copes with an empty list.
                                  if (failure) {
                                      if (!failure.message().isEmpty())
                                          GXTipView::showWithTitle(failure.message());
                                      oiSingleDidTapped(nullptr);
                                  } else {
                                      _arrImages.append(images);
                                  }
                                  show();
                              });
}

void GXBGImageController::tiledWithIndex(int index) {
    for (OISingleView* page : std::as_const(_pages)) {
        // deleteLater leaves the page alive until the event loop runs, so it is cut off from this
        // controller first.
        page->setDelegate(nullptr);
        page->removeFromSuperview();
        page->deleteLater();
    }
    _pages.clear();
    const double width = _pageSize.width();
    const double height = _pageSize.height();
    for (qsizetype i = 0; i < _arrImages.size(); ++i) {
        auto* page =
            new OISingleView(QRectF(i * width, 0, _scroll->bounds().width(), _scroll->bounds().height()));
        page->setPageSize(width, height);
        page->setImage(_arrImages[i]);
        page->setDelegate(this);
        _scroll->addSubview(page);
        _pages.append(page);
    }
    // Clamps the start page: with three pictures, index 5 gives 2 and index -1 gives 0. An empty
    // list gives min(index, -1), raised to 0; std::clamp would be undefined there, its upper bound
    // being below the lower.
    const int shown = std::max(0, std::min<int>(index, int(_arrImages.size()) - 1));
    // The shown page alone starts a download here; the others make do with what is stored locally
    // until scrolling reaches them.
    for (int i = 0; i < _pages.size(); ++i) {
        if (i == shown)
            _pages[i]->download();
        else
            _pages[i]->showLocalImage();
    }
    _scroll->setContentSize(QSizeF(_arrImages.size() * width, height));
    _scroll->setContentOffset(QPointF(shown * width, 0), false);
    // Called by hand so that the counter is set for the first page too, whether or not setting the
    // offset reports a scroll.
    scrollViewDidScroll(_scroll);
}

void GXBGImageController::scrollViewDidScroll(pf::ScrollView* scrollView) {
    const double width = scrollView->bounds().width();
    if (width <= 0) return;
    // Adding half a width picks the page that fills most of the screen. At width 400, offset 190
    // gives 390 / 400, page 0, and offset 250 gives 650 / 400, page 1.
    const int page = int(std::floor((scrollView->contentOffset().x() + width / 2) / width));
    // Offsets pulled past either end match no page. A single picture is no wider than the view, so
    // it keeps the plain title without a counter.
    if (page < 0 || page >= _pages.size() || scrollView->contentSize().width() <= width) return;
    _pages[page]->download();
    if (navbar())
        navbar()->setTitle(QStringLiteral("%1(%2/%3)").arg(kBgViewerTitle).arg(page + 1).arg(_pages.size()));
}

void GXBGImageController::scrollViewDidEndDecelerating(pf::ScrollView* scrollView) {
    const double width = scrollView->bounds().width();
    const int count = int(_pages.size());
    if (count <= 1 || count != _arrImages.size() || width <= 0) return;
    const double position = scrollView->contentOffset().x() / width;
    const int page = int(position);
    // An offset between two pages, such as 600 at width 400 (1.5), is not settled, so no zoom is
    // reset.
    if (position != page || page < 0 || page >= count) return;
    for (int neighbour : {page - 1, page + 1})
        if (neighbour >= 0 && neighbour < count) _pages[neighbour]->reset();
}

void GXBGImageController::oiSingleDidTapped(OISingleView*) {
    GXNavigationBar* bar = navbar();
    if (!bar) return;
    // A bar caught halfway through a fade counts as hidden, so a tap then brings it fully back.
    const bool visible = bar->alpha() < 1;
    pf::View::animate(kBgViewerBarSeconds, [bar, visible] { bar->setAlpha(visible ? 1 : 0); });
}

void GXBGImageController::setbg() {
    if (_arrImages.isEmpty() || !_scroll) return;
    const double width = _scroll->bounds().width();
    const int raw = width > 0 ? int(std::floor(_scroll->contentOffset().x() / width)) : 0;
    // A list pulled past its first page gives -1: the page stays within the list.
    const int page = std::clamp(raw, 0, int(_arrImages.size()) - 1);
    const std::shared_ptr<OImage>& image = _arrImages[page];
    // Until the picture's file exists the tap does nothing and gives no message.
    if (!GXFileManager::isFileExist(QUrl(image->strurl))) return;
    auto* setter = new GXSetBGView(_scroll->frame());
    setter->setImage(image);
    view()->addSubview(setter);
    _setter = setter;
}

#include "moc_GXBGImageController.cpp"
