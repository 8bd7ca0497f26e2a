#pragma once

#include "circlemodels/GXCircleClassification.h"
#include "circlemodels/GXCircleDetailModel.h"
#include "kit/GXController.h"
#include "platform/ActionSheet.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Image.h"
#include "platform/TextFieldDelegate.h"
#include "platform/TextViewDelegate.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace pf {
class ScrollView;
class Button;
class ImageView;
class Label;
class TextField;
class TextView;
}  // namespace pf

// Creates a circle or edits one: icon (picked, scaled, uploaded), name, visibility, category and
// description, checked before anything is sent. After a success the opener is told 0.5 s later and
// the form closes 1.6 s later; leaving with changes asks first.
class GXCircleCreateViewController : public GXController,
                                     public pf::TextFieldDelegate,
                                     public pf::TextViewDelegate,
                                     public pf::ActionSheetDelegate,
                                     public pf::AlertViewDelegate {
    Q_OBJECT
    Q_PROPERTY(int controllerType READ controllerType WRITE setControllerType)
    Q_PROPERTY(int userAuthStatus READ userAuthStatus WRITE setUserAuthStatus)
    Q_PROPERTY(int numCircle READ numCircle WRITE setNumCircle)
    Q_PROPERTY(QString strtip READ strtip WRITE setStrtip)
    Q_PROPERTY(QString instruction READ instruction WRITE setInstruction)
    Q_PROPERTY(bool showTipOnly READ showTipOnly WRITE setShowTipOnly)
    // For openers by name: the circle to edit (a shared GXCircleDetailModel), or at least its id.
    Q_PROPERTY(QVariant modelCircle READ modelCircleValue WRITE setModelCircleValue)
    Q_PROPERTY(QString circleId READ circleId WRITE setCircleId)
public:
    enum Type { Create = 0, Edit = 1 };
    static constexpr qint64 kCallbackDelayMs = 500;
    static constexpr qint64 kCloseDelayMs = 1600;

    explicit GXCircleCreateViewController(QObject* parent = nullptr);
    ~GXCircleCreateViewController() override;

    int controllerType() const { return _controllerType; }
    void setControllerType(int type) { _controllerType = type; }
    int userAuthStatus() const { return _userAuthStatus; }
    void setUserAuthStatus(int status) { _userAuthStatus = status; }
    // Circles the user may still create; with none left, leaving never asks.
    int numCircle() const { return _numCircle; }
    void setNumCircle(int n) { _numCircle = n; }
    QString strtip() const { return _strtip; }
    void setStrtip(const QString& tip) { _strtip = tip; }
    QString instruction() const { return _instruction; }
    void setInstruction(const QString& text) { _instruction = text; }
    // Create mode without circles left: only the tip row, no done button.
    bool showTipOnly() const { return _showTipOnly; }
    void setShowTipOnly(bool only) { _showTipOnly = only; }
    // Edit mode: the page's model, written back after a successful edit.
    void setModelCircle(const std::shared_ptr<GXCircleDetailModel>& model) { _modelCircle = model; }
    const std::shared_ptr<GXCircleDetailModel>& modelCircle() const { return _modelCircle; }
    QVariant modelCircleValue() const { return QVariant::fromValue(_modelCircle); }
    void setModelCircleValue(const QVariant& value) {
        _modelCircle = value.value<std::shared_ptr<GXCircleDetailModel>>();
    }
    // Edit mode without a model: the id the edit is sent for.
    QString circleId() const { return _circleId; }
    void setCircleId(const QString& id) { _circleId = id; }
    // Told 0.5 s after a success (create: no model; edit: the edited model).
    void setCallback(std::function<void(const std::shared_ptr<GXCircleDetailModel>&)> callback) {
        _callback = std::move(callback);
    }

    QStringList choices() const { return _choices; }
    bool hasChanges() const { return _hasChanges; }
    bool hadEditedIcon() const { return _hadEditedIcon; }
    pf::TextField* nameField() const { return _nameField; }
    pf::Label* rangeLabel() const { return _rangeLabel; }
    pf::Label* categoryLabel() const { return _categoryLabel; }
    pf::TextView* descriptionView() const { return _description; }
    pf::Label* counterLabel() const { return _counter; }
    pf::ImageView* iconView() const { return _icon; }
    pf::Button* doneButton() const { return _done; }
    pf::View* choiceList() const { return _choiceList; }
    // The form's rows, scrolled out of the keyboard's way.
    pf::ScrollView* tblCreate() const { return _form; }
    pf::AlertView* discardAlert() const { return _discardAlert; }

    // The user's actions.
    void openVisibilityChoice();
    void chooseVisibility(const QString& choice);
    // Also a tap on the backdrop beside the list.
    void closeVisibilityChoice();
    void setClassification(const GXCircleClassification& category);
    void descriptionChanged();
    void clearDescription();
    void chooseIcon();
    void resetCircleIcon(const pf::Image& image);
    void submit();
    void backHandling();

    void textViewDidChange(pf::TextView* textView) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;
    void back(pf::Control* sender = nullptr) override;

signals:
    // A create or edit succeeded; sent with the callback, 0.5 s after the reply (for openers that
    // opened the form by name).
    void circleSaved();

protected:
    void loadView() override;
    void viewDidLoad() override;
    // The keyboard is observed while the form is on screen.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The form grows by the keyboard's height (and the status strip's) while it is up; writing
    // the description alone scrolls it into view. As the keyboard goes the form scrolls back to
    // its top over 0.3 s and takes its own size again.
    void keyboardWillShow(double keyboardHeight);
    void keyboardWillHide();
    void showProgress();
    void hideProgress();
    void sendForm(const QString& imageId);
    void succeeded();
    void closeForm();
    void openCategoryList();

    int _controllerType = Create;
    int _userAuthStatus = 1;
    int _numCircle = 0;
    QString _circleId;
    bool _showTipOnly = false;
    QString _strtip;
    QString _instruction;
    std::shared_ptr<GXCircleDetailModel> _modelCircle;
    std::function<void(const std::shared_ptr<GXCircleDetailModel>&)> _callback;
    std::optional<GXCircleClassification> _classification;
    QStringList _choices;
    bool _hasChanges = false;
    bool _hadEditedIcon = false;
    QString _placeName;
    QString _placeId;
    pf::Image _iconImage;

    pf::ScrollView* _form = nullptr;
    // The form's size when first laid out; the keyboard adds to it.
    QSizeF _baseContentSize;
    int _keyboardObserver = 0;
    pf::ImageView* _icon = nullptr;
    pf::TextField* _nameField = nullptr;
    pf::Label* _rangeLabel = nullptr;
    pf::Label* _categoryLabel = nullptr;
    pf::TextView* _description = nullptr;
    pf::Label* _placeholder = nullptr;
    pf::Label* _counter = nullptr;
    pf::Button* _done = nullptr;
    QPointer<pf::View> _choiceList;
    QPointer<pf::ActionSheet> _iconSheet;
    QPointer<pf::ActionSheet> _clearSheet;
    QPointer<pf::AlertView> _discardAlert;
    int _progressShown = 0;
};
