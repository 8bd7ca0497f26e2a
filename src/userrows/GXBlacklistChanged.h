#pragma once

#include <QString>
#include <QVariantMap>

// The student put a person on their blacklist, or took them off it. The blacklist ends a follow
// both ways: the student's of the person (told as a GXFollowChanged too) and the person's of the
// student, so the student's own fans list lets the person go. Told through
// GXChangeNotice<GXBlacklistChanged>.
struct GXBlacklistChanged {
    static inline const QString kNotice = QStringLiteral("blacklistchanged");

    QString userCode;
    bool blacklisted = false;

    QVariantMap toInfo() const {
        return {{QStringLiteral("code"), userCode}, {QStringLiteral("blacklisted"), blacklisted}};
    }
    static GXBlacklistChanged fromInfo(const QVariantMap& info) {
        return {info.value(QStringLiteral("code")).toString(),
                info.value(QStringLiteral("blacklisted")).toBool()};
    }
};
