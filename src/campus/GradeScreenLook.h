#pragma once

#include "grades/GradeReport.h"
#include "sharing/ShareObj.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

class GXController;
class ServiceFailure;
namespace pf {
class Button;
}

// What the three grade screens share: the grade colour on the status strip and the bar, the bar's
// share button and the share itself, and how a failed score call is told.
namespace GradeScreenLook {

// The grade screens' colour ("279ff3").
QColor themeColor();
void applyGradeColour(GXController* screen);
// A 44 x 44 share button as the bar's right view.
pf::Button* placeShareButton(GXController* screen);

QString iconForShare();
QString linkForShare();
// The share of the grade screens (kind 6); the grades are not read.
ShareObj objForShareWith(const GradeReport::Ptr& report);

// The toast of a refused grade login (codes 3601 to 3608); nothing for other codes.
void showWithGradeLoginErrorCode(int code);

// The retry rule of the grade screens for a failed score call. On code 202 with a delegate the
// delegate logs in again and then runs `repeat`, once per user action: `retried` says whether
// this action has already been repeated, and a second 202 shows "登录失败" instead. Without a
// delegate 202 shows "登录失败". Returns true when it handled the failure (code 202).
bool retryOnExpiredSession(const ServiceFailure& failure, bool retried, std::function<void()> repeat);
// The same for a screen's own repeat: the login may take minutes (its retries wait), and a screen
// gone by then repeats nothing.
bool retryOnExpiredSession(const ServiceFailure& failure, bool retried, QObject* owner,
                           std::function<void()> repeat);

}  // namespace GradeScreenLook
