#pragma once

#include <QString>
#include <QtGlobal>

namespace commerce {

// A customer of the shops as the shops show them beside a comment: the name, the picture and the
// department, and the number of the first certificate shown as a badge.
struct Customer {
    qint64 id = 0;
    QString nickname;
    QString realname;
    qint64 avatarId = 0;
    QString departmentName;
    bool hasCertificate = false;
    QString certificate;

    bool operator==(const Customer&) const = default;
};

}  // namespace commerce
