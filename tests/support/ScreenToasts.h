#pragma once
// For screen tests linking the kit: the toasts a window shows, taken off it.
#include "kit/GXTipView.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QStringList>

namespace testing_support {

// The titles of the toasts on the window, in order; they are taken off and deleted.
inline QStringList takeToasts(pf::Window& window) {
    QStringList titles;
    for (pf::View* v : window.subviews())
        if (auto* tip = qobject_cast<GXTipView*>(v)) {
            titles << tip->title();
            v->removeFromSuperview();
            v->deleteLater();
        }
    spin();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return titles;
}

}  // namespace testing_support
