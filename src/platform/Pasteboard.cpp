/*
 * Holds the copied text in memory and passes it on to the desktop clipboard where allowed.
 */
#include "platform/Pasteboard.h"

#include "platform/StandInRecord.h"
#include "platform/TestMode.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pf {

Pasteboard& Pasteboard::general() {
    static Pasteboard pasteboard;
    return pasteboard;
}

void Pasteboard::resetForTesting() {
    general()._string.clear();
    general()._copied.clear();
}

void Pasteboard::setString(const QString& text) {
    _string = text;
    recordStandInEntry(_copied, text);
    // The clipboard needs a QGuiApplication; the cast gives null for a plain QCoreApplication or
    // none, and the text then stays in memory only.
    if (TestMode::isOn() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace pf
