/*
 * Both overloads pass only the text on to GXTipView, so they show the same toast.
 */
#include "kit/MessageAlert.h"

#include "kit/GXTipView.h"

void MessageAlert::Alert(const QString&, const QString& text) { GXTipView::showWithTitle(text); }

void MessageAlert::Alert(const QString&, const QString& text, double) { GXTipView::showWithTitle(text); }
