/*
 * Builds shared errors and their log text, where a null message prints as "(null)" and an empty
 * one stays blank.
 */
#include "services/ServiceError.h"

std::shared_ptr<ServiceError> ServiceError::errorWithCode(std::int32_t code, const QString& message) {
    return std::make_shared<ServiceError>(code, message);
}

QString ServiceError::description() const {
    return QStringLiteral("code:%1,  message:%2")
        .arg(_code)
        .arg(_message.isNull() ? QStringLiteral("(null)") : _message);
}
