#pragma once

#include <QString>
#include <QVariantMap>

// A post taken away (by its author, or by a moderator of its circle): every list that shows it lets
// its row go. Told through GXChangeNotice<GXPostRemoved>.
struct GXPostRemoved {
    static inline const QString kNotice = QStringLiteral("postremoved");

    QString postId;

    QVariantMap toInfo() const { return {{QStringLiteral("postid"), postId}}; }
    static GXPostRemoved fromInfo(const QVariantMap& info) {
        return {info.value(QStringLiteral("postid")).toString()};
    }
};
