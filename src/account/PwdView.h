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

    // Adds the dialog to the key window.
    void show();
    void hide();
    void done();
    void cancel();
    // Shows the tip and answers no when the input may not be sent.
    bool canCommit(bool showTip);
    void hideKeyBoard();

    bool textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                         const QString& replacement) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;

protected:
    void layoutSubviews() override;

private:
    void showProgress();
    void hideProgress();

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
};
