#pragma once

#include "platform/Clock.h"
#include "platform/View.h"

#include <QString>

class GXAlertBackgroundView;
namespace pf {
class Label;
}

// The "温馨提示" popup over the whole window that tells the user of a change of points: the
// server's text with its first "@" replaced by the points value (drawn as a link), and
// "继续努力吧!" under it. It fades in when it enters a window and closes by itself 3 s later.
class GXGradeTipView final : public pf::View {
    Q_OBJECT
public:
    // (0, 0, 320, 480).
    GXGradeTipView();
    explicit GXGradeTipView(const QRectF& frame);
    ~GXGradeTipView() override;

    // The server's text; "@" marks where the points go. A null text shows nothing.
    QString content() const { return _content; }
    void setContent(const QString& content);
    // The points value; null or "0" leaves the text as it came.
    QString grade() const { return _grade; }
    void setGrade(const QString& grade);

    // Puts the text together.
    void refresh();
    // Adds the tip to the key window.
    void show();
    // Fades out over 0.4 s, then leaves the window and goes.
    void hide();
    void done() { hide(); }

    // The text a content and grade give, and where the inserted grade lies in it (-1: nowhere).
    static QString textFor(const QString& content, const QString& grade, int* gradeStart = nullptr);

    pf::View* container() const { return _container; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labContent() const { return _labContent; }
    pf::Label* labComeon() const { return _labComeon; }

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    QString _content;
    QString _grade;
    pf::View* _container;
    GXAlertBackgroundView* _bgview;
    pf::Label* _labTitle;
    pf::Label* _labContent;
    pf::Label* _labComeon;
    pf::Clock::TimerId _hideTimer = 0;
    bool _hiding = false;
};
