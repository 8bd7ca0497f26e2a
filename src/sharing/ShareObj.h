#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What is shared: the kind and id of the object, the texts, the picture and the link.
struct ShareObj {
    // Kinds of shared objects.
    enum Type { Post = 1, Activity = 2, Subject = 3, Goods = 4, RunningCount = 5, Grades = 6 };

    int shareto = 0;  // the target platform, set when the share is sent
    int type = 0;
    QString owner;  // the shared object's id
    QString title;
    QString content;
    QString imgUrl;
    QByteArray imgData;  // the picture itself (encoded), or empty
    QString shareLink;
    QString userId;
    // Set on the result of a share: empty when it went out, else the code in the "ShareSDK" domain
    // (1 cancelled, 2 a kind the platform does not take, 3 failed).
    std::optional<int> responseErr;
    // The error's "msg" when the platform refused a kind of share.
    QString responseMsg;

    // The share text: the title in "【" "】" when there is one, followed by the content.
    QString getMessage() const {
        QString message;
        if (!title.isEmpty()) message += QStringLiteral("【") + title + QStringLiteral("】");
        if (!content.isEmpty()) message += content;
        return message;
    }
};
