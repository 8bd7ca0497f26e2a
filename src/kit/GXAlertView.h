#pragma once

#include "platform/View.h"

#include <QVariant>

namespace pf {
class Button;
class Label;
}  // namespace pf
class GXAlertBackgroundView;
class GXAlertView;

// What a confirmation dialog tells its screen.
class GXAlertViewDelegate {
public:
    virtual ~GXAlertViewDelegate() = default;
    // "是" was tapped.
    virtual void didClickDoneButton(GXAlertView* alert) {}
    // "否" was tapped.
    virtual void didClickCancelButton(GXAlertView* alert) {}
};

// The two-button confirmation dialog (是 / 否) over a dimmed first window. It stays until a
// button is tapped, then fades out and removes (and releases) itself.
class GXAlertView : public pf::View {
    Q_OBJECT
public:
    explicit GXAlertView(const QRectF& frame = {}, QWidget* parent = nullptr);
    // (0, 0, 320, screen height) with the texts and the delegate.
    GXAlertView(const QString& title, const QString& content, GXAlertViewDelegate* delegate);

    // A dialog button: the title over the named normal and pressed pictures, stretched around
    // their middle (the card buttons of every dialog).
    static pf::Button* dialogButton(const QString& title, const char* normal, const char* pressed);

    pf::View* container() const { return _container; }
    GXAlertBackgroundView* bgView() const { return _bgView; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labContent() const { return _labContent; }
    pf::Button* btnDone() const { return _btnDone; }
    pf::Button* btnCancel() const { return _btnCancel; }

    QString title() const { return _title; }
    void setTitle(const QString& title);
    QString content() const { return _content; }
    void setContent(const QString& content);
    // Not owned.
    GXAlertViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GXAlertViewDelegate* delegate) { _delegate = delegate; }
    // The caller's context; the dialog never reads it.
    QVariant object() const { return _object; }
    void setObject(const QVariant& object) { _object = object; }

    void show();
    void hide();
    void doneButtonClicked();
    void cancelButtonClicked();

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    pf::View* _container;
    GXAlertBackgroundView* _bgView;
    pf::Label* _labTitle;
    pf::Label* _labContent;
    pf::Button* _btnDone;
    pf::Button* _btnCancel;
    QString _title;
    QString _content;
    GXAlertViewDelegate* _delegate = nullptr;
    QVariant _object;
    bool _hiding = false;
};
