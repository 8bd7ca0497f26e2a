#pragma once

class CullingSquareView;
namespace pf {
class View;
}

// How the curated views report taps to the screen that hosts them. Every message is optional;
// views never own their delegate.
class CullingClicking {
public:
    virtual ~CullingClicking() = default;
    // A curated tile or poster; its entry and source say what to open.
    virtual void cullingSquareViewDidClicked(CullingSquareView* view) {}
    // A tile of an album page (the page's own tile view, which names its item).
    virtual void cullingAlbumSquareViewDidClicked(pf::View* view) {}
};
