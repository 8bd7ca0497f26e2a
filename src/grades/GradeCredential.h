#pragma once

#include <QMap>
#include <QString>

#include <QtGlobal>

// A credential of the identity service: ids are 64-bit as on the wire. Its value is a password or
// a token: never logged.
struct GradeCredential {
    qint64 id = 0;
    qint64 accountId = 0;
    qint32 type = 0;
    QString name;
    QString value;
    QMap<QString, QString> attributes;
};
