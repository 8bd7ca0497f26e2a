#pragma once

#include "services/ServiceCompletion.h"
#include "services/ServiceFailure.h"
#include "services/ServiceObject.h"

#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

// What a Thrift call without a result hands over.
using ThriftVoid = std::monostate;

// The completion of a hub call, typed: `done(result, failure)` runs once on the main thread, and
// never after `owner` is destroyed. `failure` is empty when the hub's success rule for the call
// accepted the result; the result is then the call's data as T. On a failure the result is the
// call's data when it still has one of type T (a refused batch order carries its problems), else T{}.
//
//     hub.getCart(thriftResult<std::shared_ptr<CartTCart>>(this, [this](auto cart, const ServiceFailure&
//     failure) {
//         if (failure) return showError(failure);
//         showCart(cart);
//     }));
template <class T, class F>
ServiceCompletion thriftResult(const QObject* owner, F done) {
    static_assert(std::is_invocable_v<F&, T, const ServiceFailure&>, "done(T, const ServiceFailure&)");
    return ServiceCompletion(owner, [done = std::move(done)](std::shared_ptr<ServiceObject> object) mutable {
        ServiceFailure failure = ServiceFailure::fromServiceObject(object.get());
        if constexpr (std::is_same_v<T, ThriftVoid>) {
            done(ThriftVoid{}, failure);
        } else {
            const T* value = object ? object->dataAs<T>() : nullptr;
            if (!failure && !value) failure = ServiceFailure::reply(QStringLiteral("unexpected result"));
            done(value ? *value : T{}, failure);
        }
    });
}
