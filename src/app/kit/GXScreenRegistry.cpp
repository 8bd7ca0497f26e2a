/*
 * Lets callers open screens and run actions by name, without knowing the classes behind them.
 * Registration fills two tables in one shared Registry; createScreen and performAction look names
 * up there, and log a warning and report failure when nothing callable is found. applyValues
 * copies a map of values onto an existing screen.
 */
#include "app/kit/GXScreenRegistry.h"

#include "app/kit/GXStatisticController.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcRegistry, "campus.kit.screens")
}

GXScreenRegistry::Registry& GXScreenRegistry::registry() {
    // Built on the first call, so registering works even during static initialisation.
    static Registry instance;
    return instance;
}

void GXScreenRegistry::registerScreen(const QString& className, Factory factory) {
    registry().screens.insert(className, std::move(factory));
}

bool GXScreenRegistry::hasScreen(const QString& className) { return registry().screens.contains(className); }

pf::ViewController* GXScreenRegistry::createScreen(const QString& className, const QVariantMap& values) {
    const auto it = registry().screens.constFind(className);
    // A name can be present with an empty factory, which must not be called; hasScreen still
    // answers true for it.
    if (it == registry().screens.constEnd() || !*it) {
        qCWarning(lcRegistry) << "no screen registered for" << className;
        return nullptr;
    }
    return (*it)(values);
}

void GXScreenRegistry::registerAction(const QString& name, Action action) {
    registry().actions.insert(name, std::move(action));
}

bool GXScreenRegistry::hasAction(const QString& name) { return registry().actions.contains(name); }

bool GXScreenRegistry::performAction(const QString& name, pf::ViewController* from,
                                     const QVariantMap& values) {
    const auto it = registry().actions.constFind(name);
    if (it == registry().actions.constEnd() || !*it) {
        qCWarning(lcRegistry) << "no action registered for" << name;
        return false;
    }
    (*it)(from, values);
    return true;
}

void GXScreenRegistry::applyValues(pf::ViewController* screen, const QVariantMap& values) {
    if (!screen) return;
    auto* statistic = qobject_cast<GXStatisticController*>(screen);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // These two keys go through the statistic screen's own setters; every other key is tried
        // as a Qt property.
        if (statistic && it.key() == QLatin1String("source")) {
            statistic->setSource(it.value().toString());
        } else if (statistic && it.key() == QLatin1String("objectid")) {
            // setProperty returns false for an undeclared name, yet still stores the value as a
            // dynamic property, so the remaining values are applied and only a warning is logged.
            statistic->setObjectid(it.value().toString());
        } else if (!screen->setProperty(it.key().toUtf8().constData(), it.value())) {
            qCWarning(lcRegistry) << screen->metaObject()->className() << "has no property" << it.key();
        }
    }
}

void GXScreenRegistry::resetForTesting() {
    // Screens and actions must be registered again after this before any lookup succeeds.
    registry().screens.clear();
    registry().actions.clear();
}
