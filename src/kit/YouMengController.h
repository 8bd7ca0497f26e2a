#pragma once

#include "platform/View.h"
#include "platform/ViewController.h"

// The base of every screen: logs its page name to the usage-analytics client on each appearance
// and disappearance, stays in portrait and answers the back-swipe guard's text-view question.
class YouMengController : public pf::ViewController {
    Q_OBJECT
public:
    explicit YouMengController(QObject* parent = nullptr);

    // The page name reported to the analytics client; empty until a screen sets it.
    QString strPageName() const { return _strPageName; }
    void setStrPageName(const QString& name) { _strPageName = name; }
    // A screen holding a multi-line text entry answers yes, which stops the back swipe on it.
    virtual bool haveTextView() const { return _haveTextView; }
    void setHaveTextView(bool have) { _haveTextView = have; }

    // Only portrait (orientation 1).
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::BlackOpaque; }
    bool shouldAutorotate() const override { return false; }

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString _strPageName;
    bool _haveTextView = false;
};
