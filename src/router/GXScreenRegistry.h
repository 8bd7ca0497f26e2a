#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace pf {
class NavigationController;
class ViewController;
}  // namespace pf

// A completion handed to a screen opened by name: a screen that reports back (an application
// accepted, a choice made) takes one as a Qt property of this type, so the opener passes it among
// the screen's values without including the screen. The opener ties what the block reaches to its
// own views (QPointer), as the screen may outlive them.
using GXScreenBlock = std::function<void()>;
Q_DECLARE_METATYPE(GXScreenBlock)

// Screens of the feature folders by class name, for the kit's link router, which sits below them.
//
// Each feature folder registers its screens once at start-up (a register...Screens() function of
// the folder); the router asks for a screen by class name with the values to set on it. A factory
// creates the screen and sets its values; `propertyFactory<T>()` does that through T's Qt
// properties. Operations of a folder that open their own screens from a given one are registered
// as actions.
class GXScreenRegistry final {
public:
    using Factory = std::function<pf::ViewController*(const QVariantMap& values)>;
    using Action = std::function<void(pf::ViewController* from, const QVariantMap& values)>;

    static void registerScreen(const QString& className, Factory factory);
    // Registers each class under its own name with propertyFactory.
    template <class... T>
    static void registerScreens() {
        (registerScreen(QString::fromLatin1(T::staticMetaObject.className()), propertyFactory<T>()), ...);
    }
    // A new screen without a parent, or nullptr when no folder registered the class.
    static pf::ViewController* createScreen(const QString& className, const QVariantMap& values = {});
    // Creates the screen and pushes it, animated; without a navigation controller or a registered
    // class nothing is pushed. Returns the pushed screen.
    static pf::ViewController* pushScreen(pf::NavigationController* nav, const QString& className,
                                          const QVariantMap& values = {});

    static void registerAction(const QString& name, Action action);
    // False when nothing is registered under the name.
    static bool performAction(const QString& name, pf::ViewController* from, const QVariantMap& values = {});

    // Sets every value as a Qt property of the screen.
    static void applyValues(pf::ViewController* screen, const QVariantMap& values);

    template <class T>
    static Factory propertyFactory() {
        return [](const QVariantMap& values) -> pf::ViewController* {
            auto* screen = new T();
            applyValues(screen, values);
            return screen;
        };
    }

    // A link or a screen that opened nothing (no folder registered the class, no navigation
    // controller to push onto, a link no module answers): logged, and told to the observer, by
    // which tests see a dead road.
    using UnresolvedObserver = std::function<void(const QString& what)>;
    static void setUnresolvedObserver(UnresolvedObserver observer);
    static void reportUnresolved(const QString& what);

    // Forgets every registration (tests).
    static void resetForTesting();

private:
    struct Registry {
        QHash<QString, Factory> screens;
        QHash<QString, Action> actions;
        UnresolvedObserver unresolved;
    };
    static Registry& registry();
};
