#pragma once

#include <QString>
#include <QVariantMap>

// The student began or ended following a person (a follow, an unfollow, or the blacklist, which
// ends a follow both ways): the person's page, its follow button and fan count, and the follows
// lists show it. Told through GXChangeNotice<GXFollowChanged>.
struct GXFollowChanged {
    static inline const QString kNotice = QStringLiteral("followchanged");

    QString userCode;
    bool following = false;

    QVariantMap toInfo() const {
        return {{QStringLiteral("code"), userCode}, {QStringLiteral("following"), following}};
    }
    static GXFollowChanged fromInfo(const QVariantMap& info) {
        return {info.value(QStringLiteral("code")).toString(),
                info.value(QStringLiteral("following")).toBool()};
    }
};
