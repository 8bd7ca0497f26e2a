#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What is shared: the kind and id of the object, the texts, the picture and the link.
struct ShareObj {
    enum Type { Post = 1, Activity = 2, Subject = 3 };

    int type = 0;
    QString owner;  // the shared object's id
    QString title;
    QString content;
    QString imgUrl;
    QByteArray imgData;
    QString shareLink;
    QString userId;
    // Set on the result of a share: empty when it went out, else the platform's code (1 cancelled,
    // 2 a kind the platform does not take).
    std::optional<int> responseErr;
};
