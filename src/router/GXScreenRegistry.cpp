/*
 * Keeps one process-wide table of screen factories and one of actions, so callers can open screens
 * whose classes they do not include. A push runs from pushScreen through createScreen to the
 * registered factory, and a lookup that finds nothing ends in reportUnresolved. Registration has
 * to come before the first request for a name, as a miss is not retried.
 */
#include "router/GXScreenRegistry.h"

#include "platform/NavigationController.h"
#include "platform/ViewController.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcRegistry, "campus.kit.screens")
}

// Built on the first call, so registering works however early it happens in start-up.
GXScreenRegistry::Registry& GXScreenRegistry::registry() {
    static Registry instance;
    return instance;
}

// A second registration under the same name replaces the first.
void GXScreenRegistry::registerScreen(const QString& className, Factory factory) {
    registry().screens.insert(className, std::move(factory));
}

pf::ViewController* GXScreenRegistry::createScreen(const QString& className, const QVariantMap& values) {
    const auto it = registry().screens.constFind(className);
    // An empty factory counts as unregistered, since calling an empty std::function throws.
    if (it == registry().screens.constEnd() || !*it) {
        reportUnresolved(QStringLiteral("screen ") + className);
        return nullptr;
    }
    return (*it)(values);
}

void GXScreenRegistry::registerAction(const QString& name, Action action) {
    registry().actions.insert(name, std::move(action));
}

bool GXScreenRegistry::performAction(const QString& name, pf::ViewController* from,
                                     const QVariantMap& values) {
    const auto it = registry().actions.constFind(name);
    if (it == registry().actions.constEnd() || !*it) {
        reportUnresolved(QStringLiteral("action ") + name);
        return false;
    }
    (*it)(from, values);
    return true;
}

pf::ViewController* GXScreenRegistry::pushScreen(pf::NavigationController* nav, const QString& className,
                                                 const QVariantMap& values) {
    // Checked before creating, so no parentless screen is left without an owner.
    if (!nav) {
        reportUnresolved(QStringLiteral("screen ") + className +
                         QStringLiteral(" without a navigation controller"));
        return nullptr;
    }
    pf::ViewController* screen = createScreen(className, values);
    if (screen) nav->pushViewController(screen, true);
    return screen;
}

void GXScreenRegistry::applyValues(pf::ViewController* screen, const QVariantMap& values) {
    if (!screen) return;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // For an undeclared name Qt returns false but keeps the value as a dynamic property; the
        // remaining values are still set.
        if (!screen->setProperty(it.key().toUtf8().constData(), it.value())) {
            qCWarning(lcRegistry) << screen->metaObject()->className() << "has no property" << it.key();
        }
    }
}

void GXScreenRegistry::setUnresolvedObserver(UnresolvedObserver observer) {
    registry().unresolved = std::move(observer);
}

void GXScreenRegistry::reportUnresolved(const QString& what) {
    qCWarning(lcRegistry) << "opened nothing:" << what;
    if (registry().unresolved) registry().unresolved(what);
}

// The unresolved observer stays set.
void GXScreenRegistry::resetForTesting() {
    registry().screens.clear();
    registry().actions.clear();
}
