#pragma once

#include "services/ServiceError.h"

#include <QString>

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// The result of one Thrift call as the screens see it: a state, the call's result (or nothing) and
// an error (or nothing), and whether the call's success rule accepted it (`succeeded()`). The rule
// is written once, in the hub, for each call: most calls succeed with state 1, the news and
// announcement calls with state 0, and a result with an error never succeeds. Callers read the
// result through thriftResult<T>() (services/ThriftResult.h) instead of comparing states.
//
// The data is type-erased: it holds the generated client's result as is (a std::shared_ptr to a
// generated structure, a std::vector, an integer), except that text results are held as QString.
// Read it with dataAs<T>(), which answers nullptr for no data or another type.
class ServiceObject final {
public:
    ServiceObject() = default;

    static std::shared_ptr<ServiceObject> objectWithState(std::int32_t state, std::any data,
                                                          std::shared_ptr<ServiceError> error);
    // A typed result can describe its data in description().
    template <class T>
    static std::shared_ptr<ServiceObject> objectWithState(std::int32_t state, T data,
                                                          std::shared_ptr<ServiceError> error);
    // The failure result: state 0, no data, and an error with the platform exception's code and
    // message, or code 0 and the exception's reason for any other failure.
    static std::shared_ptr<ServiceObject> objectWithException(std::exception_ptr exception);
    static std::shared_ptr<ServiceObject> objectWithException(const std::exception& exception);

    std::int32_t state() const { return _state; }
    void setState(std::int32_t state) { _state = state; }
    // Set by the factories: true for a result without an error, unless the hub's rule for the
    // call says otherwise (setSucceeded).
    bool succeeded() const { return _succeeded; }
    void setSucceeded(bool succeeded) { _succeeded = succeeded; }
    const std::any& data() const { return _data; }
    bool hasData() const { return _data.has_value(); }
    template <class T>
    const T* dataAs() const {
        return std::any_cast<T>(&_data);
    }
    const std::shared_ptr<ServiceError>& error() const { return _error; }
    void setError(std::shared_ptr<ServiceError> error) { _error = std::move(error); }

    // "state:%d,  data:%@,  error:%@"
    QString description() const;

private:
    template <class T>
    static QString describe(const T& value);

    std::int32_t _state = 0;
    bool _succeeded = false;
    std::any _data;
    // Describes _data on demand; set by the typed factory, which knows the stored type.
    QString (*_describeData)(const std::any& data) = nullptr;
    std::shared_ptr<ServiceError> _error;
};

template <class T>
QString ServiceObject::describe(const T& value) {
    if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return QString::number(value);
    } else if constexpr (requires { value->description(); }) {
        return value ? QString::fromStdString(value->description()) : QStringLiteral("(null)");
    } else {
        return QStringLiteral("(object)");
    }
}

template <class T>
std::shared_ptr<ServiceObject> ServiceObject::objectWithState(std::int32_t state, T data,
                                                              std::shared_ptr<ServiceError> error) {
    auto object = std::make_shared<ServiceObject>();
    object->_state = state;
    object->_succeeded = error == nullptr;
    object->_describeData = [](const std::any& stored) { return describe(*std::any_cast<T>(&stored)); };
    object->_data = std::move(data);
    object->_error = std::move(error);
    return object;
}
