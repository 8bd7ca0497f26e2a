#include "circles/GXCircleMemberRoster.h"

#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleValues.h"
#include "services/GXServiceURLs.h"

GXCircleMemberPage GXCircleMemberPage::fromData(const QVariant& data) {
    GXCircleMemberPage page;
    if (data.typeId() != QMetaType::QVariantMap) return page;
    const QVariantMap map = data.toMap();
    const QVariant list = map.value(QStringLiteral("list"));
    if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant& row : list.toList())
            if (row.typeId() == QMetaType::QVariantMap)
                page.members.append(
                    std::make_shared<GXCircleMemberModel>(GXCircleMemberModel::modelFromDic(row.toMap())));
    }
    const QVariant next = map.value(QStringLiteral("nextPage"));
    if (next.typeId() == QMetaType::QString) page.nextPage = next.toString();
    page.numMember = GXCircleValues::intValue(map.value(QStringLiteral("numMember")));
    return page;
}

QString GXCircleMemberRoster::firstPageURL(int listType, bool isOnline) {
    switch (listType) {
        case int(Mode::Members):
        case int(Mode::Manager):
            return isOnline ? GXServiceURLs::circleOnlieMembers() : GXServiceURLs::circleMembers();
        case int(Mode::BlackList):
            return GXServiceURLs::circleBlackList();
        default:
            return {};
    }
}

QString GXCircleMemberRoster::title(int listType, bool isOnline) {
    switch (listType) {
        case int(Mode::BlackList):
            return QStringLiteral("%1黑名单").arg(QStringLiteral("圈子"));
        case int(Mode::Manager):
            return QStringLiteral("在线成员");
        case int(Mode::Members):
            return isOnline ? QStringLiteral("在线成员") : QStringLiteral("成员");
        default:
            return QStringLiteral("");
    }
}

QString GXCircleMemberRoster::titleWithCount(int listType, bool isOnline, int numMember) {
    if (listType != int(Mode::Members) && listType != int(Mode::Manager)) return title(listType, isOnline);
    return (isOnline ? QStringLiteral("在线成员 %1 人") : QStringLiteral("成员 %1 人")).arg(numMember);
}

bool GXCircleMemberRoster::mayAct(bool viewerIsViceOwner, const GXCircleMemberModel& member) {
    const int role = member.role();
    if (role == int(GXCircleMemberRole::Owner)) return false;
    if (viewerIsViceOwner) return role != int(GXCircleMemberRole::ViceOwner);
    return true;
}

bool GXCircleMemberRoster::applyPage(int token, const GXCircleMemberPage& page, bool append) {
    if (token != _latestLoad) return false;
    _nextPage = page.nextPage;
    _numMember = page.numMember;
    placePage(_members, page.members, append);
    return true;
}

void GXCircleMemberRoster::placePage(Members& rows, const Members& page, bool append) {
    if (page.isEmpty()) return;
    if (!append) rows.clear();
    for (const auto& member : page) {
        if (member->role() == int(GXCircleMemberRole::Owner))
            rows.prepend(member);
        else
            rows.append(member);
    }
}

QString GXCircleMemberRoster::nextPageURL(const QString& mainHost) const {
    return _nextPage.isEmpty() ? QString() : mainHost + _nextPage;
}

std::shared_ptr<GXCircleMemberModel> GXCircleMemberRoster::memberWithCode(const QString& code) const {
    return findMember(_members, code);
}

bool GXCircleMemberRoster::removeMember(const QString& code) { return takeMember(_members, code); }

std::shared_ptr<GXCircleMemberModel> GXCircleMemberRoster::findMember(const Members& rows,
                                                                      const QString& code) {
    for (const auto& member : rows)
        if (member->mdlCode == code) return member;
    return nullptr;
}

bool GXCircleMemberRoster::takeMember(Members& rows, const QString& code) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i]->mdlCode == code) {
            rows.removeAt(i);
            return true;
        }
    }
    return false;
}
