#pragma once

#include <QString>

// Reports a post (obj 1), a comment (2), a circle (3) or a user (6) to the community service;
// type is the position of the chosen reason, counted from 1. The outcome is shown as a toast.
class GXAccuse final {
public:
    enum Item : qint32 { Post = 1, Comment = 2, Circle = 3, User = 6 };

    static GXAccuse& sharedAccuse();
    static void accuseWithType(qint32 type, qint32 obj, const QString& objID);

    // Sends nothing for an empty id.
    void accuse(qint32 type, qint32 obj, const QString& objID);

private:
    GXAccuse() = default;
};
