#pragma once

#include "activities/GXActivityCommonViewController.h"
#include "activities/GXActivityParticipantModel.h"
#include "platform/AlertViewDelegate.h"
#include "platform/TextFieldDelegate.h"

#include <QPointer>

#include <functional>

#include "activities/GXActivityConfirmView.h"

// The join form of an activity that asks for personal data: true name, mobile number and address,
// prefilled from the user's previous sign-up, with the fee when the activity is paid. A successful
// sign-up calls the opener back once and closes the form a second later.
class GXActivityConfirmViewController final : public GXActivityCommonViewController,
                                              public pf::TextFieldDelegate,
                                              public pf::AlertViewDelegate {
    Q_OBJECT
public:
    explicit GXActivityConfirmViewController(QObject* parent = nullptr);
    ~GXActivityConfirmViewController() override;

    void setActivityId(const QString& id) { _activityId = id; }
    QString activityId() const { return _activityId; }
    void setModelParticipant(const GXActivityParticipantModel& model) { _modelParticipant = model; }
    void setMoneyCosts(const QString& cost) { _moneyCosts = cost; }
    QString moneyCosts() const { return _moneyCosts; }
    // Called once after a successful sign-up, before the form closes.
    void setCallBack(std::function<void()> callBack) { _callBack = std::move(callBack); }
    GXActivityConfirmView* viewConfirm() const { return _viewConfirm; }
    // Whether the fee is above 0.
    bool isPaid() const;

    void confirm();
    void cancel();
    void close();

    bool textFieldShouldReturn(pf::TextField* textField) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // The keyboard: the form grows by its height and scrolls the field being edited above it.
    void keyboardWillShow(double height);
    void keyboardWillHide();
    void makeWayForEditedField();

    QString _activityId;
    GXActivityParticipantModel _modelParticipant;
    QString _moneyCosts;
    std::function<void()> _callBack;
    QPointer<GXActivityConfirmView> _viewConfirm;
    int _contactWay = 0;  // always the mobile number
    int _progressShown = 0;
    double _keyboardHeight = 0;
};
