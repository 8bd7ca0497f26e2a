#pragma once

#include "chat/ChatMsg.h"
#include "chat/Chatter.h"
#include "chat/GXChatConversation.h"
#include "chat/GXChatInputBar.h"
#include "chat/HeaderClicking.h"
#include "kit/GXActionSheetView.h"
#include "kit/GXAlertView.h"
#include "kit/GXController.h"
#include "platform/LocationManager.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

#include <functional>
#include <memory>

// The one-to-one conversation: the stored messages (20 at first, the rest on a pull past the top),
// the history downloaded for an empty conversation, new messages as they arrive, text, pictures and
// voice going out with their state, greetings and, with the system user "100", cards that open what
// they name. Deleting one message or all, and leaving (unread reset, 100 kept), change the store.
class ChatingViewController final : public GXController,
                                    public pf::TableViewDataSource,
                                    public pf::TableViewDelegate,
                                    public GXChatInputBarDelegate,
                                    public HeaderClicking,
                                    public TextCellDelegate,
                                    public cellImageClicked,
                                    public GXActionSheetViewDelegate,
                                    public GXAlertViewDelegate,
                                    public pf::LocationManagerDelegate {
    Q_OBJECT
public:
    using MoveBlock = std::function<void(const ChatMsg& last)>;

    explicit ChatingViewController(QObject* parent = nullptr);
    ~ChatingViewController() override;

    // The partner and how the screen was opened.
    void setUser(const std::shared_ptr<Chatter>& user) { _user = user; }
    const std::shared_ptr<Chatter>& user() const { return _user; }
    void setFromChattingSection(bool from) { _fromChattingSection = from; }
    void setFromOtherData(bool from) { _fromOtherData = from; }
    bool fromOtherData() const { return _fromOtherData; }
    void setInChattingSection(bool in) { _inChattingSection = in; }
    bool inChattingSection() const { return _inChattingSection; }
    void setMoveBlock(MoveBlock block) { _moveBlock = std::move(block); }

    // Opens the conversation with the user code on nav: an existing one, or a new one that joins the
    // conversation list once a message was sent. Without a code a toast says so and nothing opens.
    static ChatingViewController* openChat(pf::NavigationController* nav, const QString& userCode);
    static constexpr char kNoPartnerText[] = "找不到聊天对象";

    GXChatConversation* conversation() const { return _conversation.get(); }
    pf::TableView* table() const { return _table; }
    GXChatInputBar* inputBar() const { return _bar; }
    bool needDownLoadDetail() const { return _needDownLoadDetail; }
    int historyRequests() const { return _historyRequests; }

    // While the input field is being edited no back swipe starts.
    bool isTextFieldEditing() const override;

    // Actions.
    void back(pf::Control* sender = nullptr) override;
    void clearData();
    void confirmClear();
    void askDeleteRow(int section);
    void deleteRow(int section);
    void pullOlder();
    // A tap on the row: the delete sheet, a card's screen, or nothing.
    void tapRow(int section);

    // GXChatInputBarDelegate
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
    // GXActionSheetViewDelegate
    void gxActionDidClickButtonIndex(int index) override;
    // GXAlertViewDelegate
    void didClickDoneButton(GXAlertView* alert) override;
    // pf::LocationManagerDelegate
    void didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& newLocation,
                             const pf::Coordinate& oldLocation) override;
    void didFailWithError(pf::LocationManager* manager, const QString& error) override;

    // pf::TableViewDataSource
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    // pf::TableViewDelegate
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;

    // The row height of a message, by its kind.
    static double heightForMessage(const ChatMsg& message);

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void downloadHistoryFromServer();
    void downloadUserInfo();
    void onMessageComing(qint64 rowId);
    void onStateChanged(qint64 rowId, int state);
    void reloadAndScroll(bool animated);
    // The list and the bar over the keyboard or the emoji panel, whichever stands higher.
    void layoutForInput(double duration);

    std::shared_ptr<Chatter> _user;
    std::unique_ptr<GXChatConversation> _conversation;
    bool _fromOtherData = false;
    bool _inChattingSection = false;
    bool _fromChattingSection = false;
    MoveBlock _moveBlock;
    bool _needDownLoadDetail = true;
    int _indexDeleting = -1;
    int _historyRequests = 0;
    bool _keyboardRaised = false;
    double _keyboardHeight = 0;  // while raised for the input field
    double _latitude = 0;
    double _longitude = 0;
    QPointer<pf::TableView> _table;
    GXChatInputBar* _bar = nullptr;
    std::unique_ptr<pf::LocationManager> _locManager;
};
