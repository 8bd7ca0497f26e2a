#pragma once

#include "kit/GXAlertBackgroundView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "platform/TextFieldDelegate.h"
#include "platform/View.h"

#include <QPointer>

// The password dialog of the account settings: the old password (when the account has one), the
// new one twice. "确定" saves it and stores it for the next login; "取消" closes the dialog.
class PwdView final : public pf::View, public pf::TextFieldDelegate {
    Q_OBJECT
public:
    PwdView();
    ~PwdView() override;

    bool hasOldPwd() const { return _hasOldPwd; }
    void setHasOldPwd(bool hasOld);
    pf::TextField* tfOld() const { return _tfOld; }
    pf::TextField* tfNew() const { return _tfNew; }
    pf::TextField* tfNewConfirm() const { return _tfNewConfirm; }
    pf::View* container() const { return _container; }
    pf::Button* btnDone() const { return _btnDone; }
    pf::Button* btnCancel() const { return _btnCancel; }

    // Adds the dialog to the key window, fading in.
    void show();
    // Fades out, then removes and deletes the dialog.
    void hide();
    bool isHiding() const { return _hiding; }
    // Whether the panel sits above the keyboard.
    bool isRaised() const { return _raised; }
    void done();
    void cancel();
    // Shows the tip and answers no when the input may not be sent.
    bool canCommit(bool showTip);
    void hideKeyBoard();

    bool textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                         const QString& replacement) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;

protected:
    void layoutSubviews() override;

private:
    void showProgress();
    void hideProgress();
    bool ownsFirstResponder() const;
    // Moves the panel above a keyboard of that height, or back to the middle (animated).
    void raisePanel(bool raised, double keyboardHeight, double seconds);
    QRectF panelFrame() const;

    QPointer<pf::View> _container;
    QPointer<GXAlertBackgroundView> _bgview;
    QPointer<pf::Label> _labTitle;
    QPointer<pf::TextField> _tfOld;
    QPointer<pf::TextField> _tfNew;
    QPointer<pf::TextField> _tfNewConfirm;
    QPointer<pf::Label> _labDesc;
    QPointer<pf::Button> _btnDone;
    QPointer<pf::Button> _btnCancel;
    bool _hasOldPwd = true;
    QObject* _request = nullptr;  // the owner of the running save; replaced by the next tap
    int _progressShown = 0;
    bool _hiding = false;
    bool _raised = false;
    double _keyboardHeight = 0;
};
