#pragma once

#include "platform/View.h"

namespace pf {
class ImageView;
}

// The full-area loading and failure view of a takeaway screen: the loading picture while a screen
// waits for its first data, the failure picture (which the screen makes tappable) after a load
// failed with nothing to show.
class ZuzOraLoadingView final : public pf::View {
    Q_OBJECT
public:
    explicit ZuzOraLoadingView(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::ImageView* logoView() const { return _logoView; }
    // Yes while the failure picture shows.
    bool isErrorState() const { return _isErrorState; }
    void setIsErrorState(bool error) { _isErrorState = error; }

    void showLoadingView();
    void showFailView();

private:
    pf::ImageView* _logoView = nullptr;
    bool _isErrorState = false;
};
