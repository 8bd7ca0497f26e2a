#pragma once

#include "kit/GXNavigationBar.h"
#include "kit/YouMengController.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace pf {
class Control;
}

// The base of the circle screens that draw their own navigation bar (a 50-point bar in the theme
// colour, with a back button unless the screen is the root of its stack). It also sends the
// participation notice ("joinquitcircle") through which every circle screen learns that the user
// joined, applied to or left a circle.
class GXCircleCommonViewController : public YouMengController {
    Q_OBJECT
    Q_PROPERTY(bool isTextFieldEditing READ isTextFieldEditing)
public:
    explicit GXCircleCommonViewController(QObject* parent = nullptr);

    GXNavigationBar* nvbNavigationBar() const { return _nvbNavigationBar; }
    // A subclass editing a one-line entry answers yes; the back swipe then does not start.
    virtual bool isTextFieldEditing() const { return _isTextFieldEditing; }
    void setIsTextFieldEditing(bool editing) { _isTextFieldEditing = editing; }

    virtual void back(pf::Control* sender = nullptr);

    // {"circleid": id, "relation": "%d"}; nothing for an empty id.
    static void postCircleParticipationNotification(const QString& circleId, int relation);
    static void postCircleParticipationNotification(const QVariantMap& userInfo);

protected:
    void viewDidLoad() override;
    // Builds the bar; called once by viewDidLoad().
    virtual void configure();

private:
    QPointer<GXNavigationBar> _nvbNavigationBar;
    bool _isTextFieldEditing = false;
};
