#pragma once

#include "chat/GXChatInputBar.h"
#include "chat/GXChatRoomMessages.h"
#include "chat/GXChatRoomService.h"
#include "chat/HeaderClicking.h"
#include "circlemodels/GXCircleDetailModel.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXRefreshTable.h"
#include "platform/AlertViewDelegate.h"
#include "platform/LocationManager.h"

#include <QPointer>
#include <QSet>

#include <memory>

class GXChatRoomModerationMenu;
class ChatRoomNoticeCell;

namespace pf {
class Button;
class TableView;
}  // namespace pf

// The live chat room of one circle, opened from the circle page with the page's own detail model.
// Members write through the chat input bar; others watch, with a join button in the bar, and send
// the room relay a join packet while they watch and a quit packet when the room goes. The owner and
// the vice-owners moderate from a long press on an avatar. The circle's notice heads the list.
class GXCircleChatroomController final : public GXController,
                                         public GXPullRefreshTableViewDelegate,
                                         public GXChatInputBarDelegate,
                                         public HeaderClicking,
                                         public TextCellDelegate,
                                         public cellImageClicked,
                                         public pf::AlertViewDelegate,
                                         public pf::LocationManagerDelegate {
    Q_OBJECT
    Q_PROPERTY(QString circleId READ circleId WRITE setCircleId)
    Q_PROPERTY(QString circleName READ circleName WRITE setCircleName)
    Q_PROPERTY(bool isManager READ isManager WRITE setIsManager)
    Q_PROPERTY(bool enableHeaderLongPress READ enableHeaderLongPress WRITE setEnableHeaderLongPress)
    Q_PROPERTY(std::shared_ptr<GXCircleDetailModel> modelDetails READ modelDetails WRITE setModelDetails)
public:
    using History = GXRefreshTable<ChatMsg>;

    explicit GXCircleChatroomController(QObject* parent = nullptr);
    ~GXCircleChatroomController() override;

    QString circleId() const { return _circleId; }
    void setCircleId(const QString& id) { _circleId = id; }
    QString circleName() const { return _circleName; }
    void setCircleName(const QString& name) { _circleName = name; }
    bool isManager() const { return _isManager; }
    void setIsManager(bool manager) { _isManager = manager; }
    bool enableHeaderLongPress() const { return _enableHeaderLongPress; }
    void setEnableHeaderLongPress(bool enable) { _enableHeaderLongPress = enable; }
    std::shared_ptr<GXCircleDetailModel> modelDetails() const { return _modelDetails; }
    void setModelDetails(const std::shared_ptr<GXCircleDetailModel>& model) { _modelDetails = model; }

    // The member state of the detail model (4 without one).
    int memberState() const;
    // Sets the join button and the send controls for the member state; states 3 and 4 send the join
    // packet.
    void configureMemberAndOperationButtons();
    void joinCircleChat();
    void quitCircleChat();

    // Actions.
    void back(pf::Control* sender = nullptr) override;
    void jumpToCircleMember();
    void btnJoinClick();
    void dismissKeybord();
    void dismissContentNotice();
    void scrollToButtonClick();
    // Sends the input box's text unless it is empty or the last text went less than 5 s ago.
    void sendMessage();
    bool isTextFieldEditing() const override;

    // Moderation.
    void onHeaderLongPressed(const QString& userCode) override;
    void shutupButtonClick();
    // The mute request itself, once the record said the member is not as asked (the progress
    // indicator shown by the tap is hidden when it answers).
    void sendShutup(const QString& user, bool mute);
    // The menu's mute button: "取消禁言" for a member muted as far as the room knows, else "禁言".
    QString shutupTitle(const QString& userCode) const;
    void blackButtonClick();
    void cancelButtonClick();
    QString currentShutupUserId() const { return _currentShutupUserId; }
    GXChatRoomModerationMenu* maskView() const { return _maskView; }
    // The long-press flag the list gives a message's row.
    bool longPressEnabledFor(const ChatMsg& message) const;

    // The banner's height: 0 without a notice to show, 16 folded, else the measured height.
    double noticeHeight() const;
    bool isNoticeExpand() const { return _isNoticeExpand; }

    GXChatRoomMessages* messages() const { return _messages.get(); }
    GXChatInputBar* inputBar() const { return _bar; }
    pf::Button* btnJoin() const { return _btnJoin; }
    pf::Button* btnScrolltoBottom() const { return _btnScrolltoBottom; }
    // The pull-down of the message list (older messages from the store).
    History* list() const { return _list; }
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }
    bool shouldAutoScrollToBottom() const { return _shouldAutoScrollToBottom; }

    // GXChatInputBarDelegate
    bool inputBarShouldSendText(const QString& text) override;
    void inputBarSendText(const QString& text) override;
    void inputBarSendImage(const QString& address) override;
    void inputBarSendAudio(const QString& address, const QString& duration) override;
    // HeaderClicking
    void onHeaderClicked(const QString& userCode) override;
    // TextCellDelegate
    void didClickLink(const QString& link) override;
    // cellImageClicked
    void cellImageClick(ImageCell* cell) override;
    void didGetImage(const ChatMsg& message) override;
    // pf::AlertViewDelegate
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;
    // pf::LocationManagerDelegate
    void didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& newLocation,
                             const pf::Coordinate& oldLocation) override;
    void didFailWithError(pf::LocationManager* manager, const QString& error) override;

    // The message list's layout
    void pullRefreshTableViewDidScroll(pf::TableView* table) override;
    void pullRefreshTableViewDidEndDragging(pf::TableView* table, bool willDecelerate) override;
    int numberOfSections(pf::TableView* tableView) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

    static double heightForMessage(const ChatMsg& message);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void observeRoomMessages(bool observe);
    void onMessageComing(const ChatMsg& message);
    void onStateChanged(qint64 rowId, int state);
    void downloadUserInfo(const std::shared_ptr<Chatter>& sender);
    void scrollToLast(bool animated);
    void placeJumpButton();
    double distanceToBottom() const;
    void insertMedia(const QString& type, const QString& address, const QString& duration);
    void sendRequestJoinCircle();
    void parseJoinReply(const GXChatRoomService::Reply& reply, const ServiceFailure& failure);
    void resetMemberStateAfterJoinOrQuit();
    void keyboardChanged(bool showing, double keyboardHeight, double duration);
    void layoutForInput(double duration);
    void sendPacket(const QVariantMap& body);

    QString _circleId;
    QString _circleName;
    bool _isManager = false;
    bool _enableHeaderLongPress = false;
    std::shared_ptr<GXCircleDetailModel> _modelDetails;

    std::unique_ptr<GXChatRoomMessages> _messages;
    bool _isNoticeExpand = true;
    bool _shouldAutoScrollToBottom = true;
    bool _keyboardRaised = false;
    double _keyboardHeight = 0;  // while raised for the input field
    double _latitude = 0;
    double _longitude = 0;
    QString _currentShutupUserId;
    QSet<QString> _profilesAsked;
    int _alertTag = 0;
    int _keyboardObserver = 0;

    QPointer<History> _list;
    GXChatInputBar* _bar = nullptr;
    pf::Button* _btnJoin = nullptr;
    pf::Button* _btnScrolltoBottom = nullptr;
    GXChatRoomModerationMenu* _maskView = nullptr;
    std::unique_ptr<pf::LocationManager> _locManager;
};
