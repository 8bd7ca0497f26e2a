#pragma once

#include "kit/GXController.h"
#include "platform/ActionSheet.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Image.h"
#include "platform/ImagePicker.h"
#include "platform/TextFieldDelegate.h"

#include <QPointer>

#include <optional>

namespace pf {
class ActionSheet;
class AlertView;
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
class View;
}  // namespace pf

// "完善个人信息", the step after a registration: a nickname, a sex and an avatar for the new
// account. What was entered is saved, the Thrift session is opened with the session the save went
// out under, and the recommended users follow. Skip goes on without saving.
class GXCompleteController final : public GXController,
                                   public pf::TextFieldDelegate,
                                   public pf::ActionSheetDelegate,
                                   public pf::AlertViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString userid READ userid WRITE setUserid)
public:
    explicit GXCompleteController(QObject* parent = nullptr);
    ~GXCompleteController() override;

    QString userid() const { return _userid; }
    void setUserid(const QString& code) { _userid = code; }
    const pf::Image& headImage() const { return _headImage; }
    QString filedId() const { return _filedId; }
    // "1" male, "2" female, empty after the chosen button was tapped again; none before any tap.
    std::optional<QString> gender() const { return _gender; }
    bool hasGender() const { return _gender && !_gender->isEmpty(); }
    bool isBusy() const { return _busy; }

    pf::ScrollView* scroll() const { return _scroll; }
    pf::View* viewContain() const { return _viewContain; }
    pf::Button* btnMale() const { return _btnMale; }
    pf::Button* btnFemale() const { return _btnFemale; }
    pf::Button* btnHead() const { return _btnHead; }
    pf::Label* labCode() const { return _labCode; }
    pf::TextField* txdNickname() const { return _txdNickname; }
    pf::Button* btnNext() const { return _btnNext; }
    pf::Button* btnSkip() const { return _btnSkip; }
    pf::ActionSheet* headSheet() const { return _headSheet; }
    pf::AlertView* skipAlert() const { return _skipAlert; }

    void maleButtonClicked();
    void femaleButtonClicked();
    void headButtonClicked();
    void cameraButtonClicked();
    void albumButtonClicked();
    void skipButtonClicked();
    void nextButtonClicked();
    void uploadIcon();
    void commitSuplementInfo();
    void navigateToRecommend();
    // The picker's answer (nothing when cancelled): shrunk for the upload and shown.
    void imagePicked(const std::optional<pf::PickedImage>& picked);

    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

    void textFieldDidBeginEditing(pf::TextField* field) override;
    void textFieldDidEndEditing(pf::TextField* field) override;
    bool textFieldShouldReturn(pf::TextField* field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showProgress();
    void hideProgress(bool animated);
    void pick(pf::ImageSourceType type);

    pf::Image _headImage;
    QString _filedId;
    std::optional<QString> _gender;
    QString _userid;
    QPointer<pf::ScrollView> _scroll;
    QPointer<pf::View> _viewContain;
    QPointer<pf::Button> _btnMale;
    QPointer<pf::Button> _btnFemale;
    QPointer<pf::Button> _btnHead;
    QPointer<pf::Label> _labCode;
    QPointer<pf::View> _ivbgtxd;
    QPointer<pf::TextField> _txdNickname;
    QPointer<pf::Button> _btnNext;
    QPointer<pf::Button> _btnSkip;
    QPointer<pf::ActionSheet> _headSheet;
    QPointer<pf::AlertView> _skipAlert;
    bool _busy = false;
    int _progressShown = 0;
};
