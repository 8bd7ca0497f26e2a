#pragma once

#include "chat/ChatMsg.h"
#include "chat/Chatter.h"
#include "kit/GXCell.h"

#include <QPointer>

#include <memory>

class HeaderClicking;

namespace pf {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class View;
}  // namespace pf

// The base row of the chat screens: one message as a bubble beside the sender's avatar, with the
// name-and-time capsule, a spinner while it is on its way and a warning mark when it failed. Own
// messages stand on the right.
class GXChatCell : public GXCell {
    Q_OBJECT
public:
    enum CellStatus { Sending = 0, Failed = 1, Done = 2 };

    explicit GXChatCell(const QString& reuseIdentifier = {});
    ~GXChatCell() override;

    // "刚刚", "%d分钟前", "HH:mm" or "YY-MM-dd HH:mm" by calendar fields of the local time; a null
    // text for a negative time.
    static QString relativeTimeWithInterval(double secondsSince1970);
    // The capsule's name colour by the sender's rank in a room (1 owner, 2 manager).
    static QColor nameColorForManager(int isManager);

    const ChatMsg& msg() const { return _msg; }
    void setMsg(const ChatMsg& message);
    const std::shared_ptr<Chatter>& user() const { return _user; }
    void setUser(const std::shared_ptr<Chatter>& user);
    // Sets both and refreshes once.
    void setUser(const std::shared_ptr<Chatter>& user, const ChatMsg& message);
    QString senderId() const { return _senderId; }
    void setSenderId(const QString& senderId) { _senderId = senderId; }
    double latitude() const { return _latitude; }
    double longitude() const { return _longitude; }
    void setCoordinate(double latitude, double longitude) {
        _latitude = latitude;
        _longitude = longitude;
    }
    void setHeadDelegate(HeaderClicking* delegate) { _headDelegate = delegate; }
    void setEnableHeadLongPressed(bool enable) { _enableHeadLongPressed = enable; }
    int cellStatus() const { return _cellStatus; }
    void setCellStatus(int status);
    bool ismine() const { return _ismine; }

    virtual void refresh();
    void layoutSubviews() override;

    pf::Button* failedView() const { return _failedView; }
    pf::ActivityIndicatorView* loadingView() const { return _loadingView; }
    pf::Label* labName() const { return _labName; }
    pf::Label* labTime() const { return _labTime; }
    pf::View* ctnContent() const { return _ctnContent; }
    pf::View* ctnTimeName() const { return _ctnTimeName; }
    pf::ImageView* ivHead() const { return _ivHead; }
    pf::ImageView* ivCertification() const { return _ivCertification; }

    // The warning mark's action.
    virtual void btnClicked() {}

protected:
    // Places the warning mark and the spinner beside the bubble (spinner offset from the top).
    void placeMarks(double spinnerTop);
    void onTap();
    // Whether the long press acted (the delegate was told).
    bool onLongPress();
    QString tappedUserId() const;
    // The current user's photo from the chat cache, else the default for the user's gender while
    // the photo downloads.
    void showOwnAvatar();
    // The certification badge from the file cache (fetched once); hidden without an address.
    void showCertification(const QString& address);

    ChatMsg _msg;
    std::shared_ptr<Chatter> _user;
    QString _senderId;
    double _latitude = 0;
    double _longitude = 0;
    HeaderClicking* _headDelegate = nullptr;
    int _cellStatus = -1;
    bool _enableHeadLongPressed = false;
    // A long press on the head acted during the touch now lifting: its release is no tap.
    bool _headLongPressed = false;
    bool _ismine = false;

    pf::ImageView* _ivFrame = nullptr;
    pf::ImageView* _ivHead = nullptr;
    pf::ImageView* _ivCertification = nullptr;
    pf::View* _ctnTimeName = nullptr;
    pf::ImageView* _ivbgtn = nullptr;
    pf::Label* _labName = nullptr;
    pf::Label* _labTime = nullptr;
    pf::View* _ctnContent = nullptr;
    pf::ImageView* _ivbgctt = nullptr;
    pf::Button* _failedView = nullptr;
    pf::ActivityIndicatorView* _loadingView = nullptr;
};
