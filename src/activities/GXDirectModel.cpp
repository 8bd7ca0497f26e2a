/*
 * Turns the live service's detail reply into an event. directFromDic first takes the plain fields
 * through refreshData, then adds the three times and derives the state from them.
 */
#include "activities/GXDirectModel.h"

#include "activities/DirectValues.h"

namespace {

QDateTime dateOf(double milliseconds) {
    return QDateTime::fromMSecsSinceEpoch(qint64(milliseconds), Qt::UTC);
}

}  // namespace

void GXDirectModel::refreshData(const QVariantMap& dic) {
    using namespace DirectValues;
    name = text(dic, "titleLive");
    zhuban = text(dic, "host");
    locationName = text(dic, "nameLocation");
    // Each coordinate travels as a 32-bit float.
    latitude = double(float(number(dic, "latitude")));
    longitude = double(float(number(dic, "longitude")));
    circleName = text(dic, "nameCircle");
    circleId = text(dic, "idCircle");
    desc = text(dic, "descLive");
    imageURL = text(dic, "posterLive");
    rangeCircle = integer(dic, "rangeCircle");
    memberState = integer(dic, "memberState");
    canJoin = integer(dic, "canJoin");
    hasCurrent = integer(dic, "isHasCurr") == 1;
    hasVote = integer(dic, "isVote") == 1;
    voteButtonTitle = text(dic, "msgStaus");  // the reply spells it so
}

GXDirectModel GXDirectModel::directFromDic(const QVariantMap& dic) {
    using namespace DirectValues;
    GXDirectModel model;
    model.refreshData(dic);
    // This and the start stay in the reply's milliseconds, the unit dateOf takes; leftSeconds
    // alone is divided down, so a start 90000 later gives 90.
    model.currentSeconds = number(dic, "timestamp");
    model.startSeconds = number(dic, "timeBegin");
    const double end = number(dic, "timeEnd");
    model.startDate = dateOf(model.startSeconds);
    model.currentDate = dateOf(model.currentSeconds);
    model.endDate = dateOf(end);
    model.leftSeconds = float((model.startSeconds - model.currentSeconds) / 1000.0);
    // The bounds fall to the later state: at the exact start nothing is left, so the event is
    // running, and at the exact end it has ended.
    if (model.leftSeconds > 0)
        model.state = 1;
    else if (model.currentSeconds - end < 0)
        model.state = 2;
    else
        model.state = 3;
    return model;
}
