#pragma once

#include "platform/TextFieldDelegate.h"
#include "platform/View.h"
#include "services/PendingCall.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class GXAlertBackgroundView;

namespace pf {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace pf

// "备注姓名": the popup in which the current user sets or clears the remark under which another
// user is listed for him. It saves the remark itself and tells its opener through the completion:
// (false, none) when there was nothing to save, (true, the text) after the server took it.
class GXRemarkView final : public pf::View, public pf::TextFieldDelegate {
    Q_OBJECT
public:
    using Completion = std::function<void(bool success, const std::optional<QString>& remark)>;

    // The counted length a remark must have (see NSStringExtend::countWithTheString), and the most
    // characters the field takes.
    static constexpr int kMinRemarkUnits = 4;
    static constexpr int kMaxRemarkUnits = 10;
    static constexpr int kMaxRemarkCharacters = 15;

    GXRemarkView();
    ~GXRemarkView() override;

    QString userCode() const { return _userCode; }
    void setUserCode(const QString& code) { _userCode = code; }
    QString lastRemark() const { return _lastRemark; }
    // Also puts the remark into the field.
    void setLastRemark(const QString& remark);
    void setCompletionBlock(Completion completion) { _completion = std::move(completion); }

    pf::View* container() const { return _container; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::TextField* tfRemark() const { return _tfRemark; }
    pf::Button* btnClear() const { return _btnClear; }
    pf::Label* labDesc() const { return _labDesc; }
    pf::Button* btnClose() const { return _btnClose; }
    pf::Button* btnDone() const { return _btnDone; }
    bool isSaving() const { return _request.isRunning(); }

    // Onto the first window, just below the progress indicator.
    void show();
    void hide();
    void clearText();
    void cancel();
    void done();

    void layoutSubviews() override;
    bool textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                         const QString& replacement) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    void textFieldDidEndEditing(pf::TextField* textField) override;

protected:
    void didMoveToSuperview() override;

private:
    void moveContainer(bool overKeyboard);

    QString _userCode;
    QString _lastRemark;
    Completion _completion;
    PendingCall _request;
    bool _progressShown = false;
    bool _hiding = false;
    pf::View* _container = nullptr;
    GXAlertBackgroundView* _bgView = nullptr;
    pf::Label* _labTitle = nullptr;
    pf::ImageView* _ivField = nullptr;
    pf::TextField* _tfRemark = nullptr;
    pf::Button* _btnClear = nullptr;
    pf::Label* _labDesc = nullptr;
    pf::Button* _btnClose = nullptr;
    pf::Button* _btnDone = nullptr;
};
