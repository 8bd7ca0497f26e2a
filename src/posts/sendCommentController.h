/*
 * Declares the comment composer and the state it keeps between typing, picking media, finding the
 * place and sending. An opener names the target through the Qt properties, and the text, dialog,
 * location, table and emoji objects answer through the delegate interfaces the class implements
 * itself, so their replies arrive as overrides on one object that share its private fields.
 * Ownership follows the member types: unique_ptr for helpers the screen owns, QPointer for objects
 * that may vanish first, raw pointers for the views. GXController has to stay the first base,
 * because moc expects the QObject side of a multiple inheritance there.
 */
#pragma once

#include "emoji/ExpressionInputView.h"
#include "kit/GXController.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/AlertViewDelegate.h"
#include "platform/LocationManager.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TextFieldDelegate.h"
#include "platform/TextViewDelegate.h"
#include "posts/GXImage.h"
#include "posts/PostsService.h"
#include "router/GXScreenRegistry.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class GXMediaUploader;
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
class TableView;
class TextField;
class TextView;
}  // namespace pf

// The comment composer: a comment on a post (module 0), an activity (1) or a subject (2), or an
// answer to one of their comments, with text, one picture, one voice note, the place and the wish
// to share it to the feed. Sending checks the session, uploads the media, then comments.
class sendCommentController : public GXController,
                              public pf::TextViewDelegate,
                              public pf::TextFieldDelegate,
                              public pf::AlertViewDelegate,
                              public pf::ActionSheetDelegate,
                              public pf::LocationManagerDelegate,
                              public pf::TableViewDataSource,
                              public pf::TableViewDelegate,
                              public ExpressionInputViewDelegate {
    Q_OBJECT
    Q_PROPERTY(int module READ module WRITE setModule)
    Q_PROPERTY(QString postID READ postID WRITE setPostID)
    Q_PROPERTY(QString commentID READ commentID WRITE setCommentID)
    Q_PROPERTY(bool everCommented READ everCommented WRITE setEverCommented)
    // The opener's answer, set among the screen's values (GXScreenRegistry::applyValues).
    Q_PROPERTY(GXScreenBlock onCommentFinishBlock READ onCommentFinishBlock WRITE setOnCommentFinishBlock)
public:
    static constexpr int kMaxText = 500;
    static constexpr double kPanelTop = 184;

    explicit sendCommentController(QObject* parent = nullptr);
    // Defined out of line because GXMediaUploader and pf::Geocoder are only forward declared here,
    // and unique_ptr needs the full type where it deletes. Defaulting it in this header would
    // break files that include the header alone.
    ~sendCommentController() override;

    int module() const { return _module; }
    // Like the setters below it, this only stores the value and refreshes nothing. A change made
    // after the views are built does not redraw them by itself.
    void setModule(int module) { _module = module; }
    QString postID() const { return _postID; }
    void setPostID(const QString& id) { _postID = id; }
    QString commentID() const { return _commentID; }
    void setCommentID(const QString& id) { _commentID = id; }
    bool everCommented() const { return _everCommented; }
    void setEverCommented(bool ever) { _everCommented = ever; }
    // Called once after a successful comment; openers pop the composer and reload their item.
    // Without one the composer pops itself.
    void setOnCommentFinishBlock(GXScreenBlock block) { _onCommentFinishBlock = std::move(block); }
    // Q_PROPERTY needs a READ accessor unless it names a MEMBER, so the block can be read back as
    // well as set. It comes back by value, which leaves the stored one in place.
    GXScreenBlock onCommentFinishBlock() const { return _onCommentFinishBlock; }

    // --- actions ---
    void back(pf::Control* sender = nullptr) override;
    void sendAudioAndImage();
    void atButtonCliced();
    void showEmoji();
    void showImage();
    void showRecord();
    void shareToDynamic();
    void btnWordCountClicked();
    void addImage1();
    void delImage1();
    void search();
    // A touch outside the controls: the panel sinks and the keyboard goes.
    void backgroundTouched();
    bool canCommit() const;
    CommentDraft draft() const;
    void filterATListWithKeyword(const QString& keyword);

    // --- state for tests ---
    QList<GXImage>& arrImage() { return _arrImage; }
    GXVoiceNote* voice() const { return _voice; }
    pf::TextView* textView() const { return _textView; }
    pf::Button* btnSend() const { return _btnSend; }
    pf::Button* btnWordCount() const { return _btnWordCount; }
    pf::Button* btnShare() const { return _btnShare; }
    pf::Button* btnImg() const { return _btnImg; }
    pf::Button* btnDelImg() const { return _btnDelImg; }
    pf::Button* btnImageCount() const { return _btnImageCount; }
    pf::View* vATContainer() const { return _vATContainer; }
    pf::TextField* txdAT() const { return _txdAT; }
    pf::TableView* table() const { return _table; }
    GXVoicePanel* voicePanel() const { return _voicePanel; }
    // Returned by value, so a caller may alter its list without touching the one behind the table.
    QStringList arrATSearched() const { return _arrATSearched; }
    pf::View* picturePanel() const { return _picturePanel; }
    pf::View* recordPanel() const { return _recordPanel; }
    // The toolbar and the panels under it; its top follows the keyboard or a raised panel.
    pf::View* panel() const { return _panel; }
    // A reference to the live list: it is valid only as long as the screen and shows later
    // changes.
    const QList<pf::Button*>& tools() const { return _tools; }
    bool isPanelRaised() const { return _showPanel; }
    bool isEmojiShowing() const { return _isEmojiShowing; }
    ExpressionInputView* emojiKeyboard() const { return _emojiKeyboard; }

    void expressionSelected(const QString& code) override;

signals:
    void commentFinished();

protected:
    void loadView() override;
    void viewDidLoad() override;

    // The overrides from here on are protected, which keeps them from code that holds a
    // sendCommentController. A call through a delegate base is checked against that base's access
    // instead, so the platform objects can still reach them.
    void textViewDidBeginEditing(pf::TextView* textView) override;
    void textViewDidChange(pf::TextView* textView) override;
    bool textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                         const QString& replacement) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;
    // Alert and sheet answers share a method name and are told apart only by the type of the first
    // argument. Changing either signature would stop it overriding its delegate's method, which
    // the override keyword turns into a compile error.
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    void didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& newLocation,
                             const pf::Coordinate& oldLocation) override;
    void didFailWithError(pf::LocationManager* manager, const QString& error) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

private:
    void refreshCounter();
    void refreshSendButton();
    void refreshSlot();
    void selectTool(pf::Button* button);
    void placePanel(double keyboardHeight);
    void animatePanel(double keyboardHeight, double seconds);
    void fadeMentionPanel(bool in);
    void closeATPanel();
    void getATList(const QString& keyword, bool tip);
    void insertText(const QString& text);
    void sendComment();
    void leave();
    void tfTextChanged();

    int _module = 0;
    QString _postID;
    QString _commentID;
    bool _everCommented = false;
    // Takes no arguments and returns nothing, so a GXScreenBlock has to convert to that shape. An
    // empty function throws std::bad_function_call when called, so test it first.
    std::function<void()> _onCommentFinishBlock;

    // arrImage() hands this list out as a mutable reference, so it can change without any method
    // of the screen running. After such a change the picture slot and counters need their own
    // refresh.
    QList<GXImage> _arrImage;
    // Has no default value, unlike the view pointers below, so the constructor has to set it
    // before voice() or anything else reads it.
    GXVoiceNote* _voice;
    std::unique_ptr<GXMediaUploader> _uploader;
    std::unique_ptr<pf::LocationManager> _locManager;
    std::unique_ptr<pf::Geocoder> _geocoder;
    // Starts as the explicit invalid coordinate, so a place not yet found can be told from a real
    // position such as 0, 0.
    pf::Coordinate _currentCoordinate = pf::Coordinate::invalid();
    QString _strAddress;
    QStringList _arrATAll;
    QStringList _arrATSearched;
    bool _isEmojiShowing = false;
    bool _showPanel = false;
    int _alertFlag = 0;
    bool _finished = false;
    bool _sending = false;

    // The view pointers start out null, so the accessors above return null until the views exist.
    // Code that may run earlier, such as a property setter, must not rely on them.
    pf::ScrollView* _scroll = nullptr;
    pf::TextView* _textView = nullptr;
    pf::Label* _labPlaceholder = nullptr;
    pf::Button* _btnWordCount = nullptr;
    pf::Button* _btnSend = nullptr;
    pf::View* _panel = nullptr;
    QList<pf::Button*> _tools;
    pf::Button* _btnImageCount = nullptr;
    pf::Button* _btnShare = nullptr;
    pf::View* _picturePanel = nullptr;
    pf::Button* _btnImg = nullptr;
    pf::Button* _btnDelImg = nullptr;
    pf::View* _recordPanel = nullptr;
    GXVoicePanel* _voicePanel = nullptr;
    ExpressionInputView* _emojiKeyboard = nullptr;
    pf::View* _vATContainer = nullptr;
    pf::TextField* _txdAT = nullptr;
    pf::TableView* _table = nullptr;
    // The open question and picture sheet, whose delegate this screen is.
    QPointer<pf::AlertView> _alert;
    // QPointer turns null when its object is deleted, so a dialog that has gone leaves no dangling
    // pointer. Check it before use.
    QPointer<pf::ActionSheet> _sheet;
    int _keyboardObserver = 0;
    bool _viewsGone = false;
    // Held weakly as well: this pointer does not keep the guard alive and reads null once it is
    // gone.
    QPointer<GXViewsGoneGuard> _guard;
};
