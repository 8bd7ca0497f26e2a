#pragma once

#include "platform/TextViewDelegate.h"
#include "platform/ViewController.h"
#include "sharing/ShareObj.h"
#include "sharing/shareImageView.h"

#include <QPointer>

#include <functional>

namespace pf {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class ScrollView;
class TextView;
class View;
}  // namespace pf

// The full-screen editor of a Sina Weibo or Renren share: the text prefilled from the share (the
// title in "【" "】", then the content), kept within 100 characters (UTF-16 units) with two
// counters, sent through the share module; success closes it, failure leaves it open with
// "分享失败", the back button cancels the share.
class contentViewController final : public pf::ViewController,
                                    public pf::TextViewDelegate,
                                    public shareImageDelegate {
    Q_OBJECT
public:
    static constexpr int kLimit = 100;
    static constexpr int kSendDelayMs = 300;

    contentViewController();
    ~contentViewController() override;

    // The language of the keyboard in use as a language tag ("zh-Hans" for simplified Chinese,
    // "zh-Hant" for traditional), as the platform's input method reports it.
    static QString inputLanguage();
    // Tests choose the keyboard's language; the empty text gives it back to the platform.
    static void setInputLanguageForTesting(const QString& language);

    int type() const { return _type; }
    void setType(int type) { _type = type; }
    const ShareObj& shareObj() const { return _shareObj; }
    void setShareObj(const ShareObj& object) { _shareObj = object; }
    // Hears the share's result besides the editor itself.
    void setDone(std::function<void(const ShareObj&)> done) { _done = std::move(done); }

    pf::View* navBar() const { return _navBar; }
    pf::Label* titleLab() const { return _titleLab; }
    pf::TextView* textView() const { return _text; }
    pf::Button* backButton() const { return _back; }
    pf::Button* sendButton() const { return _send; }
    pf::View* textNumView() const { return _textNumView; }
    pf::View* textNumViewDown() const { return _textNumViewDown; }
    pf::View* keyboardBar() const { return _keyboardBar; }
    // The counters' texts: upper (keyboard bar) and lower.
    QString counterText(bool keyboardBar) const;
    bool isSending() const { return _sending; }
    bool isBusy() const;

    void back();
    void sendPost();
    void deleteInput();
    void showActivity(bool show);
    void showTip(const QString& text);

    // Splits the edited text into title and content: the title between the first "【" and the
    // first "】" after it, the content after that "】" (text before the "【" is dropped); without
    // both marks in that order the whole text is the content.
    static void splitText(const QString& text, QString* title, QString* content);

    // The thumbnail of the share's picture with its delete button, and that button's answer: kept
    // ready, not shown by the editor.
    void initImageView(pf::View* container);
    void ClickDeleBtn(int index) override;

    // pf::TextViewDelegate
    bool textViewShouldChangeText(pf::TextView* textView, pf::TextRange range,
                                  const QString& replacement) override;
    void textViewDidChange(pf::TextView* textView) override;
    void textViewDidBeginEditing(pf::TextView* textView) override;
    void textViewDidEndEditing(pf::TextView* textView) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    pf::View* makeCounter();
    void refreshCounters();
    void postToServer();

    int _type = 0;
    ShareObj _shareObj;
    std::function<void(const ShareObj&)> _done;
    bool _sending = false;

    pf::View* _navBar = nullptr;
    pf::Label* _titleLab = nullptr;
    pf::Button* _back = nullptr;
    pf::Button* _send = nullptr;
    pf::ScrollView* _imageScroll = nullptr;
    pf::TextView* _text = nullptr;
    pf::View* _keyboardBar = nullptr;
    pf::View* _textNumView = nullptr;
    pf::View* _textNumViewDown = nullptr;
    QPointer<pf::View> _activityView;
    QPointer<pf::View> _container;
};
