#pragma once

#include "circlemodels/GXCircleMemberModel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// One page of a member list reply: the rows, the next page's path and the member count.
struct GXCircleMemberPage {
    QList<std::shared_ptr<GXCircleMemberModel>> members;
    QString nextPage;  // path on the main host; empty: the last page
    int numMember = 0;

    static GXCircleMemberPage fromData(const QVariant& data);
};

// The rows of a member list in one mode, without widgets: which request fills it, its title, the
// owner on top, who may act on whom, and operation results found by the member's user code (never by
// a row position that may have moved since the operation started).
class GXCircleMemberRoster final {
public:
    enum class Mode { Members = 0, Manager = 1, BlackList = 2 };

    // The first-page URL of a mode; empty for an unknown mode.
    static QString firstPageURL(int listType, bool isOnline);
    // The title before any reply, and after one with the member count.
    static QString title(int listType, bool isOnline);
    static QString titleWithCount(int listType, bool isOnline, int numMember);
    // In a manager list: the owner acts on everyone but the owner, a vice-owner on ordinary members.
    static bool mayAct(bool viewerIsViceOwner, const GXCircleMemberModel& member);

    using Members = QList<std::shared_ptr<GXCircleMemberModel>>;
    // Places a page's members: the owner on top, the others in reply order after the rows (a first
    // page first empties the rows); an empty page keeps the rows.
    static void placePage(Members& rows, const Members& page, bool append);
    // The member with this user code in rows, or null.
    static std::shared_ptr<GXCircleMemberModel> findMember(const Members& rows, const QString& code);
    // Takes the member with this code out of rows (true when it was there).
    static bool takeMember(Members& rows, const QString& code);

    // A request of the list starts; its reply is applied with the token it returns, and dropped when
    // a newer load of the list overtook it.
    int beginLoad() { return ++_latestLoad; }
    // An empty page keeps the rows but takes its count and next page. False when overtaken.
    bool applyPage(int token, const GXCircleMemberPage& page, bool append);

    const QList<std::shared_ptr<GXCircleMemberModel>>& members() const { return _members; }
    // Full URL of the next page on mainHost, or empty.
    QString nextPageURL(const QString& mainHost) const;
    int numberOfMember() const { return _numMember; }

    // The member with this user code now, or null when it left the list.
    std::shared_ptr<GXCircleMemberModel> memberWithCode(const QString& code) const;
    // Takes the member with this code out of the list (true when it was there).
    bool removeMember(const QString& code);

private:
    QList<std::shared_ptr<GXCircleMemberModel>> _members;
    QString _nextPage;
    int _numMember = 0;
    int _latestLoad = 0;
};
