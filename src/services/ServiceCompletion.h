#pragma once

#include "services/SessionGeneration.h"

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class ServiceObject;

// The completion of a Thrift hub call: a function, normally tied to the owner that waits for the
// result (a screen, a view, the shell). The hub hands the result over on the main thread; a
// completion whose owner has been destroyed by then is dropped, so a screen that goes away before
// its reply needs no clean-up of its own:
//
//     hub.getCart({this, [this](std::shared_ptr<ServiceObject> result) { showCart(result); }});
//
// A bare function (no owner) is for callers that outlive every call, such as the shell's hooks.
//
// Every completion also belongs to the session generation running when it was made: once that
// generation ends (a logout), it is dropped like one whose owner is gone, and the hub stops the
// call's exchange on the wire.
class ServiceCompletion final {
public:
    using Function = std::function<void(std::shared_ptr<ServiceObject>)>;

    ServiceCompletion() = default;
    ServiceCompletion(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, ServiceCompletion> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                std::is_constructible_v<Function, F>>>
    ServiceCompletion(F&& function)
        : _function(std::forward<F>(function)), _session(SessionGeneration::currentTicket()) {}
    ServiceCompletion(const QObject* owner, Function function)
        : _function(std::move(function)),
          _owner(const_cast<QObject*>(owner)),
          _owned(owner != nullptr),
          _session(SessionGeneration::currentTicket()) {}

    explicit operator bool() const { return bool(_function); }
    bool hasOwner() const { return _owned; }
    // On the main thread: there is a function, its owner, if it has one, is still alive and its
    // session generation still runs.
    bool isLive() const { return _function && (!_owned || !_owner.isNull()) && !sessionEnded(); }
    // The session generation the completion was made in (null: none).
    const std::shared_ptr<SessionTicket>& session() const { return _session; }
    bool sessionEnded() const { return _session && _session->isEnded(); }
    // Runs the function unless the owner is gone (main thread only).
    void operator()(std::shared_ptr<ServiceObject> object) const {
        if (isLive()) _function(std::move(object));
    }

private:
    Function _function;
    QPointer<QObject> _owner;
    bool _owned = false;
    std::shared_ptr<SessionTicket> _session;
};
