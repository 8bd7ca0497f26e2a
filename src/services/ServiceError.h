#pragma once

#include <QString>

#include <cstdint>
#include <memory>

// Why a Thrift call failed: the platform's code and message, or code 0 and the failure's
// description.
class ServiceError final {
public:
    // Where the failure came from: the platform's declared exception, the transport (no reply),
    // the protocol (a reply that does not read), or anything else.
    enum class Origin { Platform, Transport, Protocol, Other };

    ServiceError() = default;
    ServiceError(std::int32_t code, QString message) : _code(code), _message(std::move(message)) {}
    static std::shared_ptr<ServiceError> errorWithCode(std::int32_t code, const QString& message);

    std::int32_t code() const { return _code; }
    void setCode(std::int32_t code) { _code = code; }
    const QString& message() const { return _message; }
    void setMessage(const QString& message) { _message = message; }
    Origin origin() const { return _origin; }
    void setOrigin(Origin origin) { _origin = origin; }

    // "code:%d,  message:%@"
    QString description() const;

private:
    std::int32_t _code = 0;
    QString _message;
    Origin _origin = Origin::Other;
};
