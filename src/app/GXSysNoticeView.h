#pragma once

#include "app/SysNotice.h"
#include "platform/View.h"

namespace pf {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace pf
class GXAlertBackgroundView;

// The dialog of one system notice: title, a scrolling text and "知道了", over a dimmed cover of
// the whole window.
class GXSysNoticeView final : public pf::View {
    Q_OBJECT
public:
    // (0, 0, 320, 480) until it is added to a window, whose bounds it then takes.
    GXSysNoticeView();

    pf::ImageView* ivDefault() const { return _ivDefault; }
    pf::View* container() const { return _container; }
    GXAlertBackgroundView* bgview() const { return _bgview; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::ScrollView* scroll() const { return _scroll; }
    pf::Label* labContent() const { return _labContent; }
    pf::Button* btnDone() const { return _btnDone; }

    const SysNotice& notice() const { return _notice; }
    void setNotice(const SysNotice& notice);
    bool needDefault() const { return _needDefault; }
    void setNeedDefault(bool need);

    void refresh();
    // Adds the dialog to the key window, fading in.
    void show();
    // Fades out over 0.4 s, then removes and releases the dialog.
    void hide();
    // "知道了".
    void done();

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    pf::ImageView* _ivDefault;
    pf::View* _container;
    GXAlertBackgroundView* _bgview;
    pf::Label* _labTitle;
    pf::ScrollView* _scroll;
    pf::Label* _labContent;
    pf::Button* _btnDone;
    SysNotice _notice;
    bool _needDefault = false;
    bool _hiding = false;
};
