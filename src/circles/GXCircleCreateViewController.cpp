/*
 * Runs the form that creates a circle or edits an existing one. loadView() builds the rows, and
 * viewDidLoad() fills them from the model when editing, so the model, mode and tip settings must
 * be in place before then. Edits set _hasChanges, which backHandling() reads to decide whether
 * leaving needs a question. submit() validates, uploads a newly picked icon if there is one, and
 * passes on to sendForm(); succeeded() then updates the model, tells other screens and schedules
 * the callback and the closing.
 */
#include "circles/GXCircleCreateViewController.h"

#include "circlemodels/GXCircleCreateForm.h"
#include "circlemodels/GXCircleEdited.h"
#include "circles/CirclesService.h"
#include "circles/GXCircleClassficationListController.h"
#include "kit/GXActivity.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXThemeManager.h"
#include "kit/GXTipView.h"
#include "kit/ScreenMetrics.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageScale.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/ImagePicker.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"

namespace {

const QString kCreateCircleWord = QStringLiteral("圈子");
constexpr double kCreateRowX = 4, kCreateRowW = 312, kCreateTop = 8, kCreateGap = 4;
constexpr double kCreateBasicH = 90, kCreateCategoryH = 44, kCreateDescH = 130, kCreateTipH = 80;
constexpr double kCreateIconSize = 70, kCreateIconRadius = 6, kCreateFieldX = 90, kCreateFieldW = 210,
                 kCreateFieldH = 34;
constexpr double kCreateChoiceH = 39;
constexpr double kCreateChoiceFade = 0.3;
constexpr double kCreateCounterW = 40, kCreateCounterH = 18;
// Writing the description scrolls the form this far; the keyboard leaves over this many seconds.
constexpr double kCreateDescriptionScroll = 100;
constexpr double kCreateKeyboardSlide = 0.3;

QColor createHex(const char* hex) { return UIColorHex::hexChangeFloat(QString::fromLatin1(hex)); }

// Adds a white rounded row to the parent at the given height. The caller moves y on itself: the
// rows start at 8, then 8 + 90 + 4 = 102, then 102 + 44 + 4 = 150, and what follows the
// description starts at 150 + 130 + 4 = 284.
pf::View* createRow(pf::View* parent, double y, double height) {
    auto* row = new pf::View(QRectF(kCreateRowX, y, kCreateRowW, height));
    row->setBackgroundColor(Qt::white);
    row->setCornerRadius(4);
    parent->addSubview(row);
    return row;
}

}  // namespace

GXCircleCreateViewController::GXCircleCreateViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("创建%1").arg(kCreateCircleWord));
}

// Takes back the progress shows still outstanding, since a request may be unanswered when the form
// goes away. The delegates are cleared so that the alert and the fields cannot call into a
// destroyed controller.
GXCircleCreateViewController::~GXCircleCreateViewController() {
    while (_progressShown > 0) hideProgress();
    if (_discardAlert) _discardAlert->setDelegate(nullptr);
    if (_nameField) _nameField->setDelegate(nullptr);
    if (_description) _description->setDelegate(nullptr);
}

// Counts this form's own shows, so the destructor knows how many it still has to take back.
void GXCircleCreateViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// The guard keeps shows and hides paired: a surplus call must not hide an indicator that another
// screen has put up.
void GXCircleCreateViewController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXCircleCreateViewController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    auto* form = new pf::ScrollView(content);
    form->setBackgroundColor(GXThemeManager::controllerBackgroundColor());
    form->setContentSize(content.size());
    view()->addSubview(form);
    _form = form;
    // Kept because keyboardWillShow() computes the enlarged size from this value and not from the
    // current one.
    _baseContentSize = content.size();
    double y = kCreateTop;

    pf::View* basic = createRow(form, y, kCreateBasicH);
    _icon = new pf::ImageView(QRectF(10, 10, kCreateIconSize, kCreateIconSize));
    _icon->setImage(pf::Image::namedWithoutCache(QStringLiteral("circle_ic_defaultavatar_140_1")));
    _icon->setCornerRadius(kCreateIconRadius);
    _icon->setClipsToBounds(true);
    _icon->setUserInteractionEnabled(true);
    // The actions and recognizers below hold a weak pointer, so a tap that arrives after the
    // controller is gone does nothing.
    QPointer<GXCircleCreateViewController> self(this);
    _icon->addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->chooseIcon();
    }));
    basic->addSubview(_icon);
    _nameField = new pf::TextField(QRectF(kCreateFieldX, 8, kCreateFieldW, kCreateFieldH));
    _nameField->setPlaceholder(QStringLiteral("%1名称").arg(kCreateCircleWord));
    _nameField->setClearButtonMode(pf::TextField::ViewMode::WhileEditing);
    // An empty view 10 points wide indents the text. The visibility label below starts at
    // kCreateFieldX + 10, so the two texts line up.
    _nameField->setLeftView(new pf::View(QRectF(0, 0, 10, kCreateFieldH)));
    _nameField->setLeftViewMode(pf::TextField::ViewMode::Always);
    _nameField->setDelegate(this);
    _nameField->addAction(pf::Control::EditingChanged, [self](pf::Control*) {
        if (self) self->_hasChanges = true;
    });
    basic->addSubview(_nameField);
    _rangeLabel = new pf::Label(QRectF(kCreateFieldX + 10, 48, kCreateFieldW - 10, kCreateFieldH));
    _rangeLabel->setUserInteractionEnabled(true);
    _rangeLabel->addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->openVisibilityChoice();
    }));
    basic->addSubview(_rangeLabel);
    y += kCreateBasicH + kCreateGap;

    pf::View* category = createRow(form, y, kCreateCategoryH);
    auto* categoryTitle = new pf::Label(QRectF(10, 0, kCreateFieldX - 10, kCreateCategoryH));
    categoryTitle->setText(QStringLiteral("%1分类").arg(kCreateCircleWord));
    categoryTitle->setTextColor(Qt::gray);
    category->addSubview(categoryTitle);
    auto* arrow = new pf::ImageView(QRectF(kCreateRowW - 22, (kCreateCategoryH - 16) / 2, 10, 16));
    arrow->setImage(pf::Image::named(QStringLiteral("com_arrows_right.png")));
    category->addSubview(arrow);
    _categoryLabel = new pf::Label(QRectF(kCreateFieldX, 0, kCreateFieldW - 20, kCreateCategoryH));
    _categoryLabel->setTextColor(createHex("545b5e"));
    // The whole row opens the category list.
    category->addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->openCategoryList();
    }));
    category->addSubview(_categoryLabel);
    y += kCreateCategoryH + kCreateGap;

    pf::View* desc = createRow(form, y, kCreateDescH);
    _description = new pf::TextView(QRectF(6, 4, kCreateRowW - 12, kCreateDescH - 28));
    _description->setFont(pf::Font::systemFont(16));
    _description->setDelegate(this);
    desc->addSubview(_description);
    _placeholder = new pf::Label(QRectF(12, 8, kCreateRowW - 24, 20));
    _placeholder->setFont(pf::Font::systemFont(16));
    _placeholder->setTextColor(Qt::lightGray);
    _placeholder->setText(QStringLiteral("请输入%1介绍").arg(kCreateCircleWord));
    // The placeholder lies over the text view; without interaction it lets the tap through, so
    // touching the hint starts the editing.
    _placeholder->setUserInteractionEnabled(false);
    desc->addSubview(_placeholder);
    _counter = new pf::Label(
        QRectF(kCreateRowW - kCreateCounterW - 40, kCreateDescH - 22, kCreateCounterW, kCreateCounterH));
    _counter->setFont(pf::Font::systemFont(12));
    _counter->setTextColor(createHex("798b94"));
    // An empty description has its full allowance left, so the counter starts at the limit.
    _counter->setText(QString::number(GXCircleCreateForm::kDescriptionLimit));
    desc->addSubview(_counter);
    auto* clear = new pf::Button(QRectF(kCreateRowW - 34, kCreateDescH - 26, 26, 24));
    clear->setImage(pf::Image::namedWithoutCache(QStringLiteral("logon_ic_close_normal")));
    clear->setImage(pf::Image::namedWithoutCache(QStringLiteral("logon_ic_close_pressed")),
                    pf::Control::Highlighted);
    clear->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->clearDescription();
    });
    desc->addSubview(clear);
    y += kCreateDescH + kCreateGap;

    if (_controllerType == Create) {
        // With the tip alone the row moves to the top, at 8; otherwise it goes below the
        // description, at 284.
        pf::View* tip = createRow(form, _showTipOnly ? kCreateTop : y, kCreateTipH);
        tip->setBackgroundColor(QColor(206, 219, 225));
        tip->setCornerRadius(5);
        auto* numTip = new pf::Label(QRectF(10, 8, kCreateRowW - 20, 20));
        numTip->setFont(pf::Font::systemFont(12));
        numTip->setTextColor(Qt::red);
        numTip->setText(_strtip);
        auto* power = new pf::Label(QRectF(10, 30, kCreateRowW - 20, 44));
        power->setFont(pf::Font::systemFont(11));
        power->setTextColor(Qt::gray);
        power->setNumberOfLines(0);
        power->setText(_instruction);
        tip->addSubview(numTip);
        tip->addSubview(power);
        // The other rows are built and then hidden, not left out, because viewDidLoad() and other
        // methods use their labels and fields without checking that they exist.
        if (_showTipOnly)
            for (pf::View* row : form->subviews())
                if (row != tip) row->setHidden(true);
    }
}

void GXCircleCreateViewController::viewDidLoad() {
    GXController::viewDidLoad();
    // The order of the choices matters: a choice's position plus 1 is its range value, so 公开 is 1
    // and 需申请 is 2. With any other status there is a single choice, and the list is never empty,
    // which first() and last() rely on.
    _choices = _userAuthStatus == 1 ? QStringList{QStringLiteral("公开"), QStringLiteral("需申请")}
                                    : QStringList{QStringLiteral("仅好友可见")};
    _rangeLabel->setText(_choices.first());
    const bool edit = _controllerType == Edit;
    if (navbar()) {
        navbar()->setTitle(
            (edit ? QStringLiteral("编辑%1") : QStringLiteral("创建%1")).arg(kCreateCircleWord));
        if (!_showTipOnly) {
            _done = new pf::Button(QRectF(0, 0, 44, 44));
            _done->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_normal")));
            _done->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_pressed")),
                                      pf::Control::Highlighted);
            QPointer<GXCircleCreateViewController> self(this);
            _done->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
                if (self) self->submit();
            });
            navbar()->setRighView(_done);
        }
    }
    // Guarantees a model from here on; the upload answer, sendForm() in edit mode and succeeded()
    // dereference it without a check. A new circle has nothing to fill in, so the method ends
    // here.
    if (!edit || !_modelCircle) {
        _modelCircle = std::make_shared<GXCircleDetailModel>();
        // Opened by id only: the edit goes for that circle.
        if (edit) _modelCircle->mdlId = _circleId;
        return;
    }
    // The circle as it is.
    const GXCircleDetailModel& m = *_modelCircle;
    _classification = m.classfication;
    if (!m.mdlImage.isNull()) _icon->setImage(pf::Image(m.mdlImage));
    _nameField->setText(m.mdlName);
    const int range = m.rangeValue();
    // With two choices the condition holds only for range 1, which shows 公开; any other value falls
    // to the last choice, 需申请. With one choice the upper bound is 0, so no range passes and that
    // single choice is shown.
    _rangeLabel->setText(range >= 1 && range <= _choices.size() - 1 ? _choices.at(range - 1)
                                                                    : _choices.last());
    _categoryLabel->setText(_classification ? _classification->name : QString());
    _placeName = m.mdlNameLocation;
    _placeId = m.mdlIdLocation;
    _description->setText(m.mdlDescription);
    // An existing description may leave no allowance at all; a count below 1 is shown as 0.
    const int left = GXCircleCreateForm::descriptionCounter(m.mdlDescription);
    _counter->setText(left >= 1 ? QString::number(left) : QStringLiteral("0"));
    _placeholder->setHidden(!m.mdlDescription.isEmpty());
}

void GXCircleCreateViewController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // Keeps a single observer even if the screen is told to appear twice in a row; a second one
    // would handle each keyboard event again.
    if (_keyboardObserver) return;
    _keyboardObserver = pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            if (event == pf::Keyboard::Event::WillShow) keyboardWillShow(info.endFrame.height());
            if (event == pf::Keyboard::Event::WillHide) keyboardWillHide();
        },
        this);
}

// Stops listening while another screen, such as the category list, is in front. Resetting the id
// to 0 is what lets viewWillAppear() register again on the way back.
void GXCircleCreateViewController::viewWillDisappear(bool animated) {
    GXController::viewWillDisappear(animated);
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
    _keyboardObserver = 0;
}

// Makes the form scrollable by the height the keyboard covers, plus the status strip on iOS 7. As
// the sum starts from _baseContentSize, repeated show events do not add up: a base of 400 with a
// keyboard of 200 gives 600 each time, before the strip.
void GXCircleCreateViewController::keyboardWillShow(double keyboardHeight) {
    // A keyboard that covers nothing (the desktop's) needs no room.
    if (!_form || keyboardHeight <= 0) return;
    const double strip = isIOS7() ? ScreenMetrics::kStatusStripHeight : 0;
    _form->setContentSize(
        QSizeF(_baseContentSize.width(), _baseContentSize.height() + keyboardHeight + strip));
    // The name field sits at the top and stays in view, so the form scrolls only for the
    // description, which lies lower.
    if (_description->isEditing() && !_nameField->isEditing())
        _form->setContentOffset(QPointF(0, kCreateDescriptionScroll), true);
}

void GXCircleCreateViewController::keyboardWillHide() {
    if (!_form) return;
    // The form may be destroyed while the animation runs, so both steps check a weak pointer. The
    // content size shrinks only after the scroll back has ended; shrinking it first would take
    // away the room the animation moves through.
    QPointer<pf::ScrollView> form(_form);
    pf::View::animate(
        kCreateKeyboardSlide,
        [form] {
            if (form) form->setContentOffset(QPointF(0, 0));
        },
        [form](bool) {
            if (form) form->setContentSize(form->frame().size());
        });
}

// Does nothing while a list is open, so there is one backdrop at most. The keyboard is sent away
// first, as it could cover the choices.
void GXCircleCreateViewController::openVisibilityChoice() {
    if (_choiceList) return;
    _nameField->resignFirstResponder();
    _description->resignFirstResponder();
    QPointer<GXCircleCreateViewController> self(this);
    // A clear backdrop over the form: a tap beside the list closes it.
    auto* backdrop = new pf::Button(view()->bounds());
    backdrop->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->closeVisibilityChoice();
    });
    // The label lies in a row inside the scrolling form while the list belongs to the backdrop
    // over the whole view, so its place is converted to the view's coordinates. The list starts 8
    // - 10 = -2 points from the label's bottom edge, overlapping it slightly, and is 39 * 2 = 78
    // high for two choices.
    const QRectF field = _rangeLabel->convertRectTo(_rangeLabel->bounds(), view());
    auto* list = new pf::View(
        QRectF(field.x(), field.bottom() + 8 - 10, field.width(), kCreateChoiceH * _choices.size()));
    list->setBackgroundColor(Qt::white);
    for (int i = 0; i < _choices.size(); ++i) {
        auto* row = new pf::Button(QRectF(0, kCreateChoiceH * i, field.width(), kCreateChoiceH));
        row->setTitle(_choices.at(i));
        row->setTitleColor(Qt::gray);
        row->setTitleColor(Qt::black, pf::Control::Highlighted);
        row->setSelected(_choices.at(i) == _rangeLabel->text());
        const QString choice = _choices.at(i);
        row->addAction(pf::Control::TouchUpInside, [self, choice](pf::Control*) {
            if (self) self->chooseVisibility(choice);
        });
        list->addSubview(row);
    }
    backdrop->addSubview(list);
    // Starts transparent, so that the animation below has something to fade in from.
    backdrop->setAlpha(0);
    view()->addSubview(backdrop);
    _choiceList = backdrop;
    QPointer<pf::View> shown(backdrop);
    pf::Animation::animate(kCreateChoiceFade, [shown] {
        if (shown) shown->setAlpha(1);
    });
}

// Picking the choice already shown closes the list without counting as a change. The comparison
// has to come before the label takes the new text.
void GXCircleCreateViewController::chooseVisibility(const QString& choice) {
    if (!_hasChanges && choice != _rangeLabel->text()) _hasChanges = true;
    _rangeLabel->setText(choice);
    closeVisibilityChoice();
}

// Forgets the list before the fade starts, so a second close finds nothing to do and a new list
// can open meanwhile. The local pointer carries the old one to the end of the animation, where
// deleteLater() puts off its destruction in case one of its own buttons is still handling the tap.
void GXCircleCreateViewController::closeVisibilityChoice() {
    QPointer<pf::View> list = _choiceList;
    _choiceList = nullptr;
    if (!list) return;
    pf::Animation::animate(
        kCreateChoiceFade,
        [list] {
            if (list) list->setAlpha(0);
        },
        [list](bool) {
            if (!list) return;
            list->removeFromSuperview();
            list->deleteLater();
        });
}

// Passes the current category along for the tick and gets the new one through the completion.
// Without a navigation controller nobody would take over the new list, so it is deleted at once.
void GXCircleCreateViewController::openCategoryList() {
    auto* list = new GXCircleClassficationListController();
    list->setInitCode(_classification ? _classification->code : QString());
    // The list pops itself after the choice.
    QPointer<GXCircleCreateViewController> self(this);
    list->setCompletionBlock([self](const GXCircleClassification& category) {
        if (self) self->setClassification(category);
    });
    if (pf::NavigationController* nav = navigationController())
        nav->pushViewController(list, true);
    else
        delete list;
}

// Codes decide whether this is a change, so choosing the same category again does not lead to the
// discard question. The comparison must precede the assignment.
void GXCircleCreateViewController::setClassification(const GXCircleClassification& category) {
    if (!_hasChanges && (!_classification || _classification->code != category.code)) _hasChanges = true;
    _classification = category;
    if (_categoryLabel) _categoryLabel->setText(category.name);
}

void GXCircleCreateViewController::textViewDidChange(pf::TextView*) { descriptionChanged(); }

// Brings the placeholder, the counter and the change flag in line with the text. It runs for
// typing through the delegate call and is called directly after the text has been cleared.
void GXCircleCreateViewController::descriptionChanged() {
    const QString text = _description->text();
    _placeholder->setHidden(!text.isEmpty());
    _counter->setText(QString::number(GXCircleCreateForm::descriptionCounter(text)));
    _hasChanges = true;
}

// Asks before deleting; an empty description needs no question. The sheet is kept in a member
// because clickedButtonAtIndex() tells the two sheets apart by pointer.
void GXCircleCreateViewController::clearDescription() {
    if (_description->text().isEmpty()) return;
    _clearSheet = new pf::ActionSheet(QStringLiteral("删除文本？"), this, QStringLiteral("取消"),
                                      QStringLiteral("删除"));
    _clearSheet->showInView(view());
}

bool GXCircleCreateViewController::textFieldShouldReturn(pf::TextField* textField) {
    textField->resignFirstResponder();
    return true;
}

void GXCircleCreateViewController::chooseIcon() {
    _iconSheet = new pf::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                     {QStringLiteral("拍照"), QStringLiteral("相册")});
    _iconSheet->showInView(view());
}

// Answers both sheets, the one for clearing the text and the one for the icon source. Cancel is
// handled first for both, and a sheet that is neither of them is ignored.
void GXCircleCreateViewController::clickedButtonAtIndex(pf::ActionSheet* sheet, int index) {
    if (!sheet || index == sheet->cancelButtonIndex()) return;
    if (sheet == _clearSheet) {
        if (index != sheet->destructiveButtonIndex()) return;
        _description->setText(QString());
        _counter->setText(QString::number(GXCircleCreateForm::kDescriptionLimit));
        // Called by hand, so the placeholder and the change flag follow without relying on the
        // text view to report a change made by code.
        descriptionChanged();
        return;
    }
    if (sheet != _iconSheet) return;
    // The source is chosen by the button's title, so the comparison below must match the text
    // given in chooseIcon(). The library is the default, and 拍照 switches to the camera if the
    // device has one.
    const QString title = sheet->buttonTitleAtIndex(index);
    auto& picker = pf::ImagePicker::shared();
    pf::ImageSourceType type = pf::ImageSourceType::PhotoLibrary;
    if (title == QLatin1String("拍照")) {
        if (!picker.isSourceTypeAvailable(pf::ImageSourceType::Camera)) {
            GXTipView::showWithTitle(QStringLiteral("该设备不能拍照"));
            return;
        }
        type = pf::ImageSourceType::Camera;
    } else if (!picker.isSourceTypeAvailable(pf::ImageSourceType::PhotoLibrary)) {
        return;
    }
    picker.pickImage(
        type,
        [this](std::optional<pf::PickedImage> picked) {
            // Without a usable picture the current icon stays. A picked one is scaled first, so
            // the upload later sends the scaled image.
            if (!picked || picked->image.isNull()) return;
            resetCircleIcon(UIImageScale::scaledImageInNSSS(pf::Image(picked->image), picked->byteSize));
        },
        this);
}

// Keeps the image for the upload and sets _hadEditedIcon, which makes submit() upload it and
// succeeded() include it in the notice.
void GXCircleCreateViewController::resetCircleIcon(const pf::Image& image) {
    if (image.isNull()) return;
    _iconImage = image;
    _icon->setImage(image);
    _hadEditedIcon = true;
}

// Checks the form locally before anything is sent; validate() returns the text to show, and an
// empty one means the input may go out. A new icon has to be uploaded first, because the form
// refers to it by the file id from that answer.
void GXCircleCreateViewController::submit() {
    _nameField->resignFirstResponder();
    _description->resignFirstResponder();
    const int counter = GXCircleCreateForm::descriptionCounter(_description->text());
    const QString problem = GXCircleCreateForm::validate(_nameField->text(), counter, _classification);
    if (!problem.isEmpty()) {
        GXTipView::showWithTitle(problem);
        return;
    }
    // No new icon was picked, so the upload is skipped and the form goes out with an empty image
    // id.
    if (!_hadEditedIcon) {
        sendForm(QString());
        return;
    }
    showProgress();
    CirclesService::uploadIcon(
        this, _iconImage.pngData(), [this](CirclesService::Upload upload, const ServiceFailure& failure) {
            // Comes before the checks so that each way out has ended the progress; sendForm()
            // starts its own for the second request.
            hideProgress();
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            // An answer can arrive and still be a refusal: either the body is missing or the
            // operation is not marked done. The server's own message is preferred to the general
            // one.
            if (!upload.result.hasBody || !upload.result.done) {
                GXTipView::showWithTitle(upload.result.msg.isEmpty() ? QStringLiteral("上传头像失败")
                                                                     : upload.result.msg);
                return;
            }
            // Accepted without a file: the user may submit again.
            if (upload.fileId.isEmpty()) return;
            // Stored before sendForm(), which hands the whole model to editFields() when editing.
            _modelCircle->mdlIdImage = upload.fileId;
            sendForm(upload.fileId);
        });
}

// Reads the fields as they are now, which after an upload means when its answer arrived, not when
// the button was touched. Editing also passes the model along, while creating works from the input
// alone.
void GXCircleCreateViewController::sendForm(const QString& imageId) {
    GXCircleCreateForm::Input input;
    input.name = _nameField->text();
    input.description = _description->text();
    input.range = GXCircleCreateForm::rangeValue(_choices, _rangeLabel->text());
    input.category = _classification;
    input.uploadedImageId = imageId;
    const bool edit = _controllerType == Edit;
    const auto fields =
        edit ? GXCircleCreateForm::editFields(input, *_modelCircle) : GXCircleCreateForm::createFields(input);
    showProgress();
    // The mode is captured with the request, so the failure text fits what was sent.
    auto done = [this, edit](CirclesService::Operation result, const ServiceFailure& failure) {
        hideProgress();
        if (failure) {
            GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
            return;
        }
        if (!result.hasBody || !result.done) {
            const QString fallback =
                (edit ? QStringLiteral("编辑%1失败") : QStringLiteral("创建%1失败")).arg(kCreateCircleWord);
            GXTipView::showWithTitle(result.msg.isEmpty() ? fallback : result.msg);
            return;
        }
        succeeded();
    };
    if (edit)
        CirclesService::editCircle(this, fields, std::move(done));
    else
        CirclesService::createCircle(this, fields, std::move(done));
}

// Shows the success tip, then brings the edited model up to date before the notice and the
// callback use it. A new circle has no model to update, so that part is left out.
void GXCircleCreateViewController::succeeded() {
    const bool edit = _controllerType == Edit;
    GXTipView::showWithTitle(
        (edit ? QStringLiteral("编辑%1成功") : QStringLiteral("创建%1成功")).arg(kCreateCircleWord));
    if (edit) {
        GXCircleDetailModel& m = *_modelCircle;
        m.mdlImage = _icon->image().pixels();
        m.mdlName = _nameField->text();
        m.mdlIdLocation = _placeId;
        m.mdlNameLocation = _placeName;
        m.mdlDescription = _description->text();
        // The position in the list becomes the range again: 公开 at index 0 gives 1, 需申请 at index 1
        // gives 2. With a single choice the user could not change anything, so the model keeps its
        // range.
        if (_choices.size() >= 2) m.mdlRange = int(_choices.indexOf(_rangeLabel->text())) + 1;
        m.classfication = _classification;
        // Every row of the circle still open beneath takes the new face; the page that lent the
        // model shows it already.
        GXChangeNotice<GXCircleEdited>::post(
            {m.mdlId, m.mdlName, m.mdlDescription, m.rangeValue(), _hadEditedIcon ? m.mdlImage : QImage()});
    }
    // Cleared before the scheduled backHandling(), which would otherwise ask whether to discard
    // what has just been saved.
    _hasChanges = false;
    // After creating, the callback gets a null model. After editing, the captured shared pointer
    // keeps the model alive until the callback has run.
    const auto model = edit ? _modelCircle : nullptr;
    pf::Clock::shared().schedule(
        kCallbackDelayMs,
        [this, model] {
            if (_callback) _callback(model);
            emit circleSaved();
        },
        this);
    pf::Clock::shared().schedule(
        kCloseDelayMs, [this] { backHandling(); }, this);
}

void GXCircleCreateViewController::back(pf::Control*) { backHandling(); }

// Editing asks whenever something has changed; creating also requires _numCircle above 0. So a
// changed new form with _numCircle 0 closes without a question, and one with 2 asks.
void GXCircleCreateViewController::backHandling() {
    const bool ask = _controllerType == Edit ? _hasChanges : (_hasChanges && _numCircle > 0);
    if (!ask) {
        closeForm();
        return;
    }
    _discardAlert = new pf::AlertView(QString(), QStringLiteral("是否放弃编辑？"), this, QString(),
                                      {QStringLiteral("确定"), QStringLiteral("取消")});
    _discardAlert->show();
}

// Ignores alerts other than the discard question. Index 0 is 确定, the first title given above, so
// reordering those titles would turn the answer around.
void GXCircleCreateViewController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    if (alert != _discardAlert) return;
    if (index == 0) closeForm();
}

// A form that is alone in its stack was presented with it, so the whole stack is dismissed;
// otherwise only the form is popped. Without a navigation controller nothing happens.
void GXCircleCreateViewController::closeForm() {
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    if (nav->viewControllers().size() < 2)
        nav->dismissViewController(true);
    else
        nav->popViewController(true);
}

#include "moc_GXCircleCreateViewController.cpp"
