#pragma once

#include "circles/GXCircleCommonViewController.h"
#include "platform/ActionSheet.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/TextViewDelegate.h"
#include "router/GXScreenRegistry.h"

#include <QPointer>

#include <functional>

namespace pf {
class Button;
class ImageView;
class Label;
class TextView;
class View;
}  // namespace pf

// "申请留言": the message of an application to join a circle that asks for one, at most 30 display
// units (a Latin-1 character 1, any other 2); a successful application runs the opener's block and
// the page pops itself 1.6 s later. The circle screens' own bar sits over the message panel.
class GXCircleApplyJoinViewController final : public GXCircleCommonViewController,
                                              public pf::TextViewDelegate,
                                              public pf::ActionSheetDelegate {
    Q_OBJECT
    Q_PROPERTY(QString circleId READ circleId WRITE setCircleId)
    // Set by openers that reach the page through the screen registry.
    Q_PROPERTY(GXScreenBlock successBlock READ successBlock WRITE setSuccessBlock)
public:
    static constexpr qint64 kPopDelayMs = 1600;

    explicit GXCircleApplyJoinViewController(QObject* parent = nullptr);
    ~GXCircleApplyJoinViewController() override;

    QString circleId() const { return _circleId; }
    void setCircleId(const QString& id) { _circleId = id; }
    GXScreenBlock successBlock() const { return _successBlock; }
    void setSuccessBlock(GXScreenBlock block) { _successBlock = std::move(block); }

    pf::View* viewApply() const { return _viewApply; }
    pf::View* imgvApplyBg() const { return _imgvApplyBg; }
    // The counter: its background, the units left and the clear button.
    pf::View* viewNum() const { return _viewNum; }
    pf::ImageView* imgvNum() const { return _imgvNum; }
    pf::TextView* txtvApply() const { return _txtvApply; }
    pf::Label* lblNum() const { return _lblNum; }
    pf::Label* lblPlaceholder() const { return _lblPlaceholder; }
    pf::Button* btnNum() const { return _btnNum; }
    pf::Button* btnSend() const { return _btnSend; }

    void didSendButtonTouched();
    void didClearButtonTouched();
    void didBackButtonTouched();
    void sendRequestApply();
    bool isTextFieldEditing() const override;

    void textViewDidChange(pf::TextView* textView) override;
    // "删除" (the first button) of the clearing question empties the message.
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    pf::ActionSheet* clearSheet() const { return _clearSheet; }

protected:
    void loadView() override;
    // The bar comes from the circle base; then the bar's title and buttons and the message panel.
    void configure() override;
    // The keyboard is observed while the page is on: the message box makes way for it.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void configureComponent();
    // The box, the input and the counter for a keyboard of this height (0: none), over 0.3 s.
    void layoutForKeyboard(double keyboardHeight);

    QString _circleId;
    GXScreenBlock _successBlock;
    pf::View* _viewApply = nullptr;
    pf::View* _imgvApplyBg = nullptr;
    pf::TextView* _txtvApply = nullptr;
    pf::Label* _lblPlaceholder = nullptr;
    pf::View* _viewNum = nullptr;
    pf::ImageView* _imgvNum = nullptr;
    pf::Label* _lblNum = nullptr;
    pf::Button* _btnNum = nullptr;
    pf::Button* _btnSend = nullptr;
    bool _running = false;
    QPointer<pf::ActionSheet> _clearSheet;
    int _keyboardObserver = 0;
};
