#pragma once

#include <QString>

#include <cstdint>
#include <memory>

// Why a Thrift call failed: the platform's code and message, or code 0 and the failure's
// description.
class ServiceError final {
public:
    ServiceError() = default;
    ServiceError(std::int32_t code, QString message) : _code(code), _message(std::move(message)) {}
    static std::shared_ptr<ServiceError> errorWithCode(std::int32_t code, const QString& message);

    std::int32_t code() const { return _code; }
    void setCode(std::int32_t code) { _code = code; }
    const QString& message() const { return _message; }
    void setMessage(const QString& message) { _message = message; }

    // "code:%d,  message:%@"
    QString description() const;

private:
    std::int32_t _code = 0;
    QString _message;
};
