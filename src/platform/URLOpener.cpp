/*
 * Decides whether an address can be opened and passes web addresses to the desktop; one
 * process-wide object holds the set answers and the record of requests, and opening goes through
 * the same check as asking.
 */
#include "platform/URLOpener.h"

#include "platform/StandInRecord.h"
#include "platform/TestMode.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace pf {

Q_LOGGING_CATEGORY(lcUrlOpener, "campus.platform.urlopener")

namespace {

bool isWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

URLOpener& URLOpener::shared() {
    static URLOpener* opener = new URLOpener();  // lives for the whole process
    return *opener;
}

void URLOpener::resetForTesting() {
    URLOpener& o = shared();
    o._answers.clear();
    o._opened.clear();
}

bool URLOpener::canOpenURL(const QUrl& url) const {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    auto it = _answers.constFind(scheme);
    // A set answer wins over the web default: after setCanOpenScheme("https", false), https
    // addresses are refused.
    if (it != _answers.constEnd()) return it.value();
    return isWebScheme(scheme);
}

bool URLOpener::openURL(const QUrl& url) {
    recordStandInEntry(_opened, url);
    if (!canOpenURL(url)) return false;
    // Only web addresses ever leave the application: other schemes could start anything.
    if (isWebScheme(url.scheme().toLower()) && !TestMode::isOn()) {
        if (!QDesktopServices::openUrl(url)) {
            qCInfo(lcUrlOpener) << "the desktop could not open a web address";
            return false;
        }
    }
    // Also reached with nothing launched: in test mode, or for a non-web scheme whose set answer
    // is yes.
    return true;
}

void URLOpener::setCanOpenScheme(const QString& scheme, bool canOpen) {
    // Lower case matches the lookup in canOpenURL(), so "TEL" and "tel" share one answer.
    _answers.insert(scheme.toLower(), canOpen);
}

}  // namespace pf
