/*
 * Turns the reply for the shake screen into the item open for voting and its list of performers.
 */
#include "activities/GXDirectShakeModel.h"

#include "activities/DirectValues.h"

GXDirectShakeModel GXDirectShakeModel::shakeFromDic(const QVariantMap& dic) {
    using namespace DirectValues;
    GXDirectShakeModel model;
    model.idLiveCell = text(dic, "idLiveCell");
    model.nameLiveCell = text(dic, "nameLiveCell");
    model.imageURL = text(dic, "posterLiveCell");
    model.source = text(dic, "source");
    model.numPull = text(dic, "numPull");
    model.voteState = integer(dic, "isPull");
    model.typeJump = text(dic, "typeJump");
    model.url = text(dic, "url");
    model.maxNum = text(dic, "numMax");
    const QVariant actors = dic.value(QStringLiteral("actorsList"));
    // A reply with an empty list gives a present but empty actorList; a missing or differently
    // typed value leaves it unset.
    if (actors.typeId() == QMetaType::QVariantList) {
        QList<GXUser> users;
        for (const QVariant& entry : actors.toList()) {
            const QVariantMap actor = entry.toMap();
            GXUser user;
            const QString code = text(actor, "codeUser");
            const QString name = text(actor, "nameUser");
            user.setCode(code);
            // With the code "7" the name "Li" becomes "@Li"; without a code it stays "Li". The
            // people cell uses this name both in its text and as the mention, so the two agree.
            user.setName(code.isEmpty() ? name : QStringLiteral("@%1").arg(name));
            users.append(user);
        }
        model.actorList = users;
    }
    return model;
}
