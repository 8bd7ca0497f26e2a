#pragma once

#include "kit/GXController.h"
#include "platform/AlertViewDelegate.h"
#include "platform/TextFieldDelegate.h"
#include "posts/VoteEdit.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace pf {
class ActionSheet;
class AlertView;
class Button;
class Label;
class ScrollView;
class TextField;
}  // namespace pf

class VoteEditItemView;
class GXViewsGoneGuard;

// Told when a row's delete button is tapped.
class VoteItemEditing {
public:
    virtual ~VoteItemEditing() = default;
    virtual void voteItemDidClickDelete(VoteEditItemView* row) = 0;
};

// One option row of the vote editor: "选项%d", the text field (at most 15 characters) and the
// delete button. Each change of the text goes into the option at once.
class VoteEditItemView final : public pf::View, public pf::TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxText = 15;
    VoteEditItemView(const QRectF& frame, std::shared_ptr<VoteEditItem> item, VoteItemEditing* delegate);

    pf::Label* labTitle() const { return _labTitle; }
    pf::TextField* txd() const { return _txd; }
    pf::Button* btnDelete() const { return _btnDelete; }
    const std::shared_ptr<VoteEditItem>& item() const { return _item; }
    // The label follows the option's ordinal.
    void refreshTitle();

    bool textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                         const QString& replacement) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;

private:
    std::shared_ptr<VoteEditItem> _item;
    VoteItemEditing* _delegate;
    pf::Label* _labTitle;
    pf::TextField* _txd;
    pf::Button* _btnDelete;
};

// The vote option editor: single or multiple choice, one row per option, rows added up to 20 and
// deleted down to 2. It edits the composer's vote in place; done drops empty options, a
// confirmed discard restores the vote as it was when the editor opened.
class GXVoteEditController : public GXController, public VoteItemEditing, public pf::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 30;
    static constexpr double kRowStep = 45;
    static constexpr double kFirstRow = 55;

    explicit GXVoteEditController(QObject* parent = nullptr);
    ~GXVoteEditController() override;

    std::shared_ptr<VoteEdit> vote() const { return _vote; }
    void setVote(std::shared_ptr<VoteEdit> vote) { _vote = std::move(vote); }
    std::shared_ptr<VoteEdit> voteOriginal() const { return _voteOriginal; }
    const QList<VoteEditItemView*>& arrViews() const { return _arrViews; }
    pf::Button* btnSingle() const { return _btnSingle; }
    pf::Button* btnMultiple() const { return _btnMultiple; }
    pf::Button* btnAddMore() const { return _btnAddMore; }
    pf::ScrollView* scroll() const { return _scroll; }

    void buttonSingleClicked();
    void buttonMultipleClicked();
    void buttonAddClicked();
    void buttonDoneClicked();
    void back(pf::Control* sender = nullptr) override;
    void voteItemDidClickDelete(VoteEditItemView* row) override;
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    VoteEditItemView* makeRow(const std::shared_ptr<VoteEditItem>& item, double y);
    void handleUI(bool animated);
    void leave();

    std::shared_ptr<VoteEdit> _vote;
    std::shared_ptr<VoteEdit> _voteOriginal;
    QList<VoteEditItemView*> _arrViews;
    bool _everin = false;
    pf::ScrollView* _scroll = nullptr;
    pf::Button* _btnSingle = nullptr;
    pf::Button* _btnMultiple = nullptr;
    pf::Button* _btnAddMore = nullptr;
    // The open question and picture sheet, whose delegate this screen is.
    QPointer<pf::AlertView> _alert;
    QPointer<pf::ActionSheet> _sheet;
    int _keyboardObserver = 0;
    bool _viewsGone = false;
    QPointer<GXViewsGoneGuard> _guard;
};
