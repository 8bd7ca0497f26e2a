/*
 * Shows only the text, as a tip; both overloads ignore their other arguments.
 */
#include "app/kit/MessageAlert.h"

#include "app/kit/GXTipView.h"

void MessageAlert::Alert(const QString&, const QString& text) { GXTipView::showWithTitle(text); }

void MessageAlert::Alert(const QString&, const QString& text, double) { GXTipView::showWithTitle(text); }
