#pragma once

#include "app/SysNotice.h"
#include "kit/GXNoticeDialogView.h"

namespace pf {
class Button;
class ImageView;
class ScrollView;
}  // namespace pf

// The dialog of one system notice: title, a scrolling text and "知道了", over a dimmed cover of
// the whole window.
class GXSysNoticeView final : public GXNoticeDialogView {
    Q_OBJECT
public:
    GXSysNoticeView();

    pf::ImageView* ivDefault() const { return _ivDefault; }
    pf::ScrollView* scroll() const { return _scroll; }
    pf::Button* btnDone() const { return _btnDone; }

    const SysNotice& notice() const { return _notice; }
    void setNotice(const SysNotice& notice);
    bool needDefault() const { return _needDefault; }
    void setNeedDefault(bool need);

    void refresh();
    // "知道了".
    void done();

    void layoutSubviews() override;

private:
    pf::ImageView* _ivDefault;
    pf::ScrollView* _scroll;
    pf::Button* _btnDone;
    SysNotice _notice;
    bool _needDefault = false;
};
