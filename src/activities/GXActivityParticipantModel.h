#pragma once

#include <QString>

// The current user's sign-up data for one activity, prefilling the join form.
struct GXActivityParticipantModel {
    QString mdlRealName = QStringLiteral("");
    QString mdlEmail = QStringLiteral("");
    QString mdlQQ = QStringLiteral("");
    QString mdlTel = QStringLiteral("");
    QString mdlAddress = QStringLiteral("");
};
