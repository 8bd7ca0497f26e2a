#pragma once

#include "circles/CircleTabService.h"
#include "platform/Clock.h"
#include "platform/View.h"

namespace pf {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace pf

class CircelSquareView;

class CircleClicking {
public:
    virtual ~CircleClicking() = default;
    virtual void circelSquareViewDidSelectCircel(CircelSquareView* view, const GXCirclePtr& circle,
                                                 int type) {}
};

// A square tile of the older grid root: a circle (kind 1) with its picture, name, badge, new-post
// and chat marks, or one of the fixed tiles (0 "串门", 2 "发现圈子", 3 "创建圈子", 4 "黑板报"). A
// tile of a circle with a chat room counts its unread room messages at 1 s and then every 1.5 s.
class CircelSquareView final : public pf::View {
    Q_OBJECT
public:
    static constexpr qint64 kFirstCheckMs = 1000;
    static constexpr qint64 kCheckIntervalMs = 1500;

    explicit CircelSquareView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~CircelSquareView() override;

    const GXCirclePtr& circle() const { return _circle; }
    void setCircle(const GXCirclePtr& circle);
    int viewType() const { return _viewType; }
    void setViewType(int type);
    CircleClicking* delegate() const { return _delegate; }
    void setDelegate(CircleClicking* delegate) { _delegate = delegate; }

    pf::ImageView* ivHead() const { return _ivHead; }
    pf::ImageView* ivChat() const { return _ivChat; }
    pf::ImageView* ivDynamic() const { return _ivDynamic; }
    pf::ImageView* ivMine() const { return _ivMine; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labName() const { return _labName; }
    // White at 40 % over the tile while it is pressed; clear at rest.
    pf::View* pressMask() const { return _mask; }
    pf::ActivityIndicatorView* spinner() const { return _spinner; }
    pf::Button* button() const { return _button; }
    // Shows a picture of the circle: one wider and taller than the tile as the centred square of its
    // shorter side, any other scaled and centre-cropped to the tile.
    void showCircleHead(const pf::Image& image);
    QString chatMark() const { return _chatMark; }
    bool needsDownload() const { return _needsDownload; }

    void refresh();
    void configChatIcon();
    void downloadCircleIcon();
    void startTimer();
    void stopTimer();
    void clearRequestAndTimer();
    void tap();

    // "刚刚", "%.0f分钟前", "%.0f小时前" or "MM月dd日" for a time in seconds since 1970; nothing for a
    // negative time. `now` in seconds.
    static QString timeDiffWithInterval(double seconds, double now);

    void layoutSubviews() override;

private:
    GXCirclePtr _circle;
    int _viewType = -1;
    CircleClicking* _delegate = nullptr;
    pf::ImageView* _ivHead;
    pf::ImageView* _ivMine;
    pf::Label* _labTitle;
    pf::View* _vcnt;
    pf::Label* _labName;
    pf::ImageView* _ivDynamic;
    pf::ImageView* _ivChat;
    pf::View* _mask;
    pf::ActivityIndicatorView* _spinner;
    pf::Button* _button;
    QString _chatMark;
    bool _needsDownload = false;
    pf::Clock::TimerId _timer = 0;
    QObject* _load = nullptr;
};
