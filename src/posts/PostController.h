/*
 * Ties the whole post form to one object, which is the delegate of its text inputs, alerts,
 * picture sheet, location manager, table and emoji input. Their answers come back as override
 * calls and are kept in the private fields, from which draft() gives the PostDraft that
 * PostsService turns into form fields. Several of these callbacks serve more than one purpose or
 * arrive late, so fields such as _alertFlag and _locating record what the screen is waiting for.
 * The widget pointers start as null and methods such as circleChosen use them unchecked, so the
 * views must be built before those methods run.
 */
#pragma once

#include <QVariantMap>

#include "emoji/ExpressionInputView.h"
#include "kit/YouMengController.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/AlertViewDelegate.h"
#include "platform/LocationManager.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TextFieldDelegate.h"
#include "platform/TextViewDelegate.h"
#include "posts/GXImage.h"
#include "posts/PostsService.h"
#include "posts/VoteEdit.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class GXMediaUploader;
class GXNavigationBar;
class GXVoiceNote;
class GXViewsGoneGuard;
class GXVoicePanel;

namespace pf {
class ActionSheet;
class AlertView;
class Button;
class Geocoder;
class Label;
class ScrollView;
class Switch;
class TableView;
class TextField;
class TextView;
class View;
}  // namespace pf

// The post composer: an optional title, the text with emoji and @-mentions, up to three pictures,
// a voice note, the place, the circle, a vote (on a vote post) and three share switches. Sending
// uploads the media first, then posts the form with their file ids and leaves.
class PostController : public YouMengController,
                       public pf::TextViewDelegate,
                       public pf::TextFieldDelegate,
                       public pf::AlertViewDelegate,
                       public pf::ActionSheetDelegate,
                       public pf::LocationManagerDelegate,
                       public pf::TableViewDataSource,
                       public pf::TableViewDelegate,
                       public ExpressionInputViewDelegate {
    Q_OBJECT
    Q_PROPERTY(bool isVotePost READ isVotePost WRITE setIsVotePost)
    Q_PROPERTY(QString circelid READ circelid WRITE setCircelid)
    Q_PROPERTY(QObject* circledc READ circledc WRITE setCircledc)
    Q_PROPERTY(QString idLive READ idLive WRITE setIdLive)
public:
    static constexpr int kMaxContent = 3000;
    static constexpr int kMaxTitle = 20;
    // Also the length of _btnImg and _btnDel. Slot arguments count from 1 up to this number, while
    // the arrays count from 0.
    static constexpr int kSlots = 3;
    static constexpr double kPanelHeight = 216;
    static constexpr double kToolbarHeight = 36;
    // Five values, the same number as the entries in _panels, so a new panel needs a longer array
    // as well.
    enum Panel { PanelLocation, PanelEmoji, PanelImage, PanelRecord, PanelShare };
    // Names the question an open alert is asking. Alerts with this screen as delegate report to
    // the same clickedButtonAtIndex, and the button index alone does not tell which question was
    // answered.
    enum Alert { AlertNone = 0, AlertLeave = 1, AlertPlace = 2, AlertClear = 3 };

    explicit PostController(QObject* parent = nullptr);
    // Has to be defined in a source file that includes the uploader, location manager and geocoder
    // headers: the unique_ptr members hold types that are only declared here, and deleting them
    // needs the full types.
    ~PostController() override;

    bool isVotePost() const { return _isVotePost; }
    void setIsVotePost(bool vote) { _isVotePost = vote; }
    // Qt finds a property by its exact text, so a caller must use the spelling "circelid". With
    // setProperty any other spelling makes a dynamic property and never reaches setCircelid.
    QString circelid() const { return _circelid; }
    // Stores the id only and leaves the circle button's title as it was. circleChosen changes both
    // together.
    void setCircelid(const QString& id) { _circelid = id; }
    // The circle page to update after posting; not owned.
    QObject* circledc() const { return _circledc; }
    void setCircledc(QObject* page) { _circledc = page; }
    QString idLive() const { return _idLive; }
    void setIdLive(const QString& id) { _idLive = id; }

    // --- actions ---
    void back();
    void commitButtonClicked();
    void selectCircle();
    void editVote();
    void delLocation();
    void clear();
    void atButtonCliced();
    void showEmoji();
    void showPanel(Panel panel);
    // The form's background was touched: the keyboard and the panel go down.
    void backgroundTouched();
    bool isPanelRaised() const { return _showPanel; }
    pf::View* viewToolbar() const { return _viewToolbar; }
    pf::View* viewPanel() const { return _viewPanel; }
    void addImage(int slot);  // 1 to 3
    void delImage(int slot);
    void search();
    void switchChanged(int platform);  // 0 Sina, 1 Tencent, 2 Renren
    // The circle picker's answer: the chosen circle's id and name.
    void circleChosen(const QString& circleid, const QString& name);
    // The same as the picker tells it: "idCircle", "nameCircle".
    Q_INVOKABLE void circlePicked(const QVariantMap& circle);

    // The first tip that stops a send, or none; shows it when asked.
    bool canCommit(bool showTip);
    bool hasUnsavedContent() const;
    void sendAudioAndImage();
    // The form as it would be posted now.
    PostDraft draft() const;
    // The @ list: the local filter and the server search.
    void filterATListWithKeyword(const QString& keyword);
    void getATList(const QString& keyword, bool tip);

    // --- state for tests and the panels ---
    std::shared_ptr<VoteEdit> vote() const { return _vote; }
    // Hands out the list itself, not a copy. Changes made through it take effect at once in the
    // form's state, but nothing here redraws the picture slots for them.
    QList<GXImage>& arrImage() { return _arrImage; }
    GXVoiceNote* voice() const { return _voice; }
    int locating() const { return _locating; }
    // Invalid until a position arrives. It stays valid when the position is found but has no name,
    // so a valid coordinate does not mean that strAddress holds a place.
    pf::Coordinate coordinate() const { return _coordinate; }
    QString strAddress() const { return _strAddress; }
    QStringList arrATAll() const { return _arrATAll; }
    QStringList arrATSearched() const { return _arrATSearched; }
    int atSearchFlag() const { return _atSearchFlag; }
    // The number indexes the array directly, so it must be 0 to 2, in the order given at
    // switchChanged. shareSwitch has the same limit.
    bool isBound(int platform) const { return _bound[platform]; }
    Panel visiblePanel() const { return _panel; }
    bool isEmojiShowing() const { return _isEmojiShowing; }
    pf::TextField* tfTitle() const { return _tfTitle; }
    pf::TextView* tvContent() const { return _tvContent; }
    pf::Button* btnCircle() const { return _btnCircle; }
    pf::Button* btnLocID() const { return _btnLocID; }
    pf::Button* btnClear() const { return _btnClear; }
    pf::Button* btnImageCount() const { return _btnImageCount; }
    pf::Button* btnCommit() const { return _btnCommit; }
    pf::Label* labVoteInfo() const { return _labVoteInfo; }
    pf::View* vATContainer() const { return _vATContainer; }
    pf::TextField* txdAT() const { return _txdAT; }
    pf::TableView* table() const { return _table; }
    pf::Switch* shareSwitch(int platform) const { return _switches[platform]; }
    GXVoicePanel* voicePanel() const { return _voicePanel; }
    ExpressionInputView* emojiKeyboard() const { return _emojiKeyboard; }
    // Slot 1 is element 0 and slot 3 is element 2. There is no range check, so 0 or 4 would read
    // outside the array; slotDeleteButton works the same way.
    pf::Button* slotButton(int slot) const { return _btnImg[slot - 1]; }
    pf::Button* slotDeleteButton(int slot) const { return _btnDel[slot - 1]; }

    // ExpressionInputViewDelegate
    void expressionSelected(const QString& code) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // TextViewDelegate
    void textViewDidBeginEditing(pf::TextView* textView) override;
    bool textViewShouldChangeText(pf::TextView* textView, pf::TextRange range,
                                  const QString& replacement) override;
    void textViewDidChange(pf::TextView* textView) override;
    // TextFieldDelegate
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    void textFieldDidEndEditing(pf::TextField* textField) override;
    bool textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                         const QString& replacement) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;
    // AlertViewDelegate
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;
    // ActionSheetDelegate: 0 camera, 1 photo library
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    // LocationManagerDelegate
    void didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& newLocation,
                             const pf::Coordinate& oldLocation) override;
    void didFailWithError(pf::LocationManager* manager, const QString& error) override;
    // Table
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

private:
    void buildForm(pf::View* content);
    void buildToolbarAndPanels(pf::View* content);
    void buildATPanel(pf::View* content);
    // Changes only the place button's title and icon, not _locating. The two can differ: after a
    // failed locating _locating is 3 while the button shows state 0.
    void setPlaceState(int state);
    void layoutPanelArea(double height);
    void refreshCounter();
    void refreshSlots();
    void closeATPanel();
    void sendPost();
    void leave();
    void insertIntoContent(const QString& text);
    void getBingList();
    void addBound(int platform, const QString& accountId, const QString& token, const QString& expiresIn);
    void showTip(const QString& text);
    // Why a locating gave no place, shown long enough to read.
    void showPlaceTip(const QString& text);
    void pickImage(int slot, int source);
    void tfTextChanged();

    bool _isVotePost = false;
    QString _circelid;
    // A guarded pointer, because the circle page may be destroyed while this screen is open. It
    // then becomes null, so test it before each use.
    QPointer<QObject> _circledc;
    QString _idLive;

    // Shared ownership: editVote passes this pointer to the vote editor, and whoever keeps a copy
    // of it keeps the vote alive after this screen is gone.
    std::shared_ptr<VoteEdit> _vote;
    QList<GXImage> _arrImage;
    // Has no default value, unlike the other raw pointers here, so the constructor must set it
    // before voice() is called.
    GXVoiceNote* _voice;
    std::unique_ptr<GXMediaUploader> _uploader;
    // delLocation calls this without a null test, so it must exist before the place button can be
    // pressed. The same holds for _geocoder once a position comes in.
    std::unique_ptr<pf::LocationManager> _locManager;
    std::unique_ptr<pf::Geocoder> _geocoder;
    pf::Coordinate _coordinate = pf::Coordinate::invalid();
    // 0 is at rest or stopped by the button, 1 is waiting for a position, 2 means the name lookup
    // has answered, with or without a name, and 3 means that locating failed. Only at 2 may
    // PostsService::postFields send a place name.
    int _locating = 0;
    QString _strAddress;
    QStringList _arrATAll;
    QStringList _arrATSearched;
    int _atSearchFlag = 0;
    bool _bound[3] = {false, false, false};
    bool _isEmojiShowing = false;
    bool _showPanel = false;
    Panel _panel = PanelLocation;
    // Holds an Alert value. Set it before the alert is shown, as delLocation does, so that the
    // answer is matched to the right question.
    int _alertFlag = AlertNone;
    int _flag = 1;
    bool _sending = false;

    pf::ScrollView* _scroll = nullptr;
    pf::ScrollView* _vcnt = nullptr;
    pf::TextField* _tfTitle = nullptr;
    pf::Button* _btnCircle = nullptr;
    pf::View* _viewVote = nullptr;
    pf::Label* _labVoteInfo = nullptr;
    pf::TextView* _tvContent = nullptr;
    pf::Label* _labPlaceHolder = nullptr;
    pf::Button* _btnLocID = nullptr;
    pf::Button* _btnClear = nullptr;
    pf::Button* _btnCommit = nullptr;
    pf::View* _viewToolbar = nullptr;
    pf::View* _viewPanel = nullptr;
    QList<pf::Button*> _toolButtons;
    pf::Button* _btnImageCount = nullptr;
    pf::View* _panels[5] = {};
    pf::Button* _btnImg[kSlots] = {};
    pf::Button* _btnDel[kSlots] = {};
    GXVoicePanel* _voicePanel = nullptr;
    pf::Switch* _switches[3] = {};
    ExpressionInputView* _emojiKeyboard = nullptr;
    pf::View* _vATContainer = nullptr;
    pf::TextField* _txdAT = nullptr;
    pf::TableView* _table = nullptr;
    // The open question and picture sheet, whose delegate this screen is.
    QPointer<pf::AlertView> _alert;
    // Like _alert, this turns null by itself when the object is destroyed, so a pointer that is
    // not null still has its sheet.
    QPointer<pf::ActionSheet> _sheet;
    int _keyboardObserver = 0;
    bool _viewsGone = false;
    QPointer<GXViewsGoneGuard> _guard;
};
