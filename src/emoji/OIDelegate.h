#pragma once

class OISingleView;
class OISquaredView;

// Taps on the viewer's pages and grid tiles; both optional.
class OIDelegate {
public:
    virtual ~OIDelegate() = default;
    virtual void oiSquaredDidTapped(OISquaredView* view) {}
    virtual void oiSingleDidTapped(OISingleView* view) {}
};
