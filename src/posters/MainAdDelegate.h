#pragma once

class MainAdView;

// Told which poster page was tapped; the receiver reads the page's item.
class MainAdDelegate {
public:
    virtual ~MainAdDelegate() = default;
    virtual void adSquareViewDidClicked(MainAdView* view) {}
};
