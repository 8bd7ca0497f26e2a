/*
 * Builds a vote item from one map of a reply, field by field under the reply's own keys; image
 * stays null until a cell has loaded the picture.
 */
#include "activities/GXDirectVoteModel.h"

#include "activities/DirectValues.h"

GXDirectVoteModel GXDirectVoteModel::voteFromDic(const QVariantMap& dic) {
    using namespace DirectValues;
    GXDirectVoteModel model;
    model.index = integer(dic, "rank");
    model.name = text(dic, "nameLiveCell");
    model.voteId = text(dic, "idLiveCell");
    model.academy = text(dic, "source");
    model.voteNum = text(dic, "numPull");
    model.voteState = integer(dic, "isPull");
    model.imageURL = text(dic, "posterLiveCell");
    model.jumpType = text(dic, "typeJump");
    model.jumpURL = text(dic, "url");
    return model;
}
