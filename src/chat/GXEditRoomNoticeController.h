/*
 * Declares a screen controller that receives the events of its own text view, alert and date
 * picker by implementing their delegate interfaces. The circle id, the details model and an
 * optional ready-made notice are handed in through setters that only store them, so a caller sets
 * them before the view loads. Two notice values are held side by side, the current one and the
 * original, and both can be read from outside.
 */
#pragma once

#include "chat/GXChatRoomNotice.h"
#include "circlemodels/GXCircleDetailModel.h"
#include "kit/GXController.h"
#include "kit/WQDatePicker.h"
#include "platform/AlertViewDelegate.h"
#include "platform/TextViewDelegate.h"

#include <memory>

namespace pf {
// Forward declarations are enough here because the header only holds and passes pointers to these
// views; a source file that calls into them includes their headers.
class Button;
class Label;
class ScrollView;
class TextView;
}  // namespace pf

// "聊天室公告": the owner's editor of a circle room's notice, its switch and its time span. It loads
// the notice, checks it (a text of 1 to 140 units, the end not before the begin) and saves it with
// one request; leaving with changes asks first.
class GXEditRoomNoticeController final : public GXController,
                                         public pf::TextViewDelegate,
                                         public pf::AlertViewDelegate,
                                         public WQDPDelegate {
    Q_OBJECT
    Q_PROPERTY(QString circleid READ circleid WRITE setCircleid)
    Q_PROPERTY(std::shared_ptr<GXCircleDetailModel> modelDetails READ modelDetails WRITE setModelDetails)
public:
    explicit GXEditRoomNoticeController(QObject* parent = nullptr);
    ~GXEditRoomNoticeController() override;

    QString circleid() const { return _circleid; }
    // Stores the id and nothing more: changing it on a loaded screen starts no download by itself.
    void setCircleid(const QString& id) { _circleid = id; }
    std::shared_ptr<GXCircleDetailModel> modelDetails() const { return _modelDetails; }
    void setModelDetails(const std::shared_ptr<GXCircleDetailModel>& model) { _modelDetails = model; }
    // A notice given before the screen loads is edited as it is; nothing is loaded.
    void setNotice(const GXChatRoomNotice& notice) { _given = notice; }

    // Both getters return references into the controller, so a caller that needs the value beyond
    // the controller's life, or unaffected by later changes, takes a copy.
    const GXChatRoomNotice& notice() const { return _notice; }
    const GXChatRoomNotice& originalNotice() const { return _originalNotice; }

    void downloadNotice();
    void uploadNotice();
    void refresh();
    void configViewWhenTextChanged();
    void configDateButtons();

    // Actions.
    void checkButtonClicked();
    void clearButtonClicked();
    void dateStartButtonClicked();
    void dateEndButtonClicked();
    void finishButtonClicked();
    void back(pf::Control* sender = nullptr) override;
    void showDatePickerWithDate(const QDateTime& date, const QDateTime& minDate, const QDateTime& maxDate);

    // The view getters return null until the views have been created and assigned.
    pf::Button* btnCheck() const { return _btnCheck; }
    pf::Button* btnClear() const { return _btnClear; }
    pf::Button* btnDateStart() const { return _btnDateStart; }
    pf::Button* btnDateEnd() const { return _btnDateEnd; }
    pf::TextView* tvNotice() const { return _tvNotice; }
    pf::Label* labTip() const { return _labTip; }
    WQDatePicker* datePicker() const { return _picker; }
    bool isTextFieldEditing() const override;

    // pf::TextViewDelegate
    void textViewDidChange(pf::TextView* textView) override;
    // pf::AlertViewDelegate
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;
    // WQDPDelegate
    void didFinishPicking(WQDatePicker* picker) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void keyboardChanged(bool showing, double keyboardHeight, double duration);

    QString _circleid;
    std::shared_ptr<GXCircleDetailModel> _modelDetails;
    // Optional, so that "no notice given" stays distinct from a given notice whose fields are all
    // at their defaults.
    std::optional<GXChatRoomNotice> _given;
    GXChatRoomNotice _notice;
    GXChatRoomNotice _originalNotice;
    int _keyboardObserver = 0;
    int _flagDatePicker = 0;
    int _flagAlert = 0;

    // Plain pointers: destroying the controller's members deletes none of these views, and a
    // pointer is not reset when its view is destroyed elsewhere.
    pf::ScrollView* _scroll = nullptr;
    pf::Button* _btnCheck = nullptr;
    pf::Label* _labNotice = nullptr;
    pf::TextView* _tvNotice = nullptr;
    pf::Label* _labTip = nullptr;
    pf::Button* _btnClear = nullptr;
    pf::Button* _btnDateStart = nullptr;
    pf::Button* _btnDateEnd = nullptr;
    // QPointer turns null by itself when the picker is destroyed, so datePicker() can return null
    // again after a picker was shown; test it before each use.
    QPointer<WQDatePicker> _picker;
};
