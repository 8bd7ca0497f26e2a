/*
 * Builds the result objects of calls, successful or failed. Both exception factories end in the
 * untyped objectWithState with state 0 and empty data: the exception_ptr overload rethrows to get
 * at the exception, then passes it to the reference overload, which sorts it by its dynamic type.
 */
#include "services/ServiceObject.h"

#include "interfaces/identity/Type.h"

#include <thrift/TApplicationException.h>
#include <thrift/Thrift.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>

std::shared_ptr<ServiceObject> ServiceObject::objectWithState(std::int32_t state, std::any data,
                                                              std::shared_ptr<ServiceError> error) {
    auto object = std::make_shared<ServiceObject>();
    object->_state = state;
    // Tested before `error` is moved from below: a moved-from shared_ptr is null, so a later test
    // would call a failure a success.
    object->_succeeded = error == nullptr;
    object->_data = std::move(data);
    object->_error = std::move(error);
    return object;
}

std::shared_ptr<ServiceObject> ServiceObject::objectWithException(const std::exception& exception) {
    auto error = ServiceError::errorWithCode(0, QString());
    if (const auto* platform = dynamic_cast<const TypeTZulException*>(&exception)) {
        error->setCode(platform->code());
        error->setMessage(platform->msg() ? QString::fromStdString(*platform->msg()) : QString());
        error->setOrigin(ServiceError::Origin::Platform);
    } else {
        error->setMessage(QString::fromUtf8(exception.what()));
        // A std::exception of another type, such as std::runtime_error, keeps the origin
        // errorWithCode gave it.
        if (dynamic_cast<const apache::thrift::transport::TTransportException*>(&exception)) {
            error->setOrigin(ServiceError::Origin::Transport);
        } else if (dynamic_cast<const apache::thrift::protocol::TProtocolException*>(&exception) ||
                   dynamic_cast<const apache::thrift::TApplicationException*>(&exception)) {
            error->setOrigin(ServiceError::Origin::Protocol);
        }
    }
    return objectWithState(0, std::any(), std::move(error));
}

std::shared_ptr<ServiceObject> ServiceObject::objectWithException(std::exception_ptr exception) {
    try {
        // Rethrowing a null pointer is undefined, so null skips to the final return, as does a
        // thrown non-std::exception.
        if (exception) std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return objectWithException(e);
    } catch (...) {
    }
    return objectWithState(0, std::any(), ServiceError::errorWithCode(0, QStringLiteral("unknown failure")));
}

QString ServiceObject::description() const {
    QString data = QStringLiteral("(null)");
    if (_data.has_value()) data = _describeData ? _describeData(_data) : QStringLiteral("(object)");
    // Data and error go in through one arg() call, so a "%3" inside the data text is not taken for
    // a placeholder.
    return QStringLiteral("state:%1,  data:%2,  error:%3")
        .arg(_state)
        .arg(data, _error ? _error->description() : QStringLiteral("(null)"));
}
