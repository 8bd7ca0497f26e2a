#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class WQJSON;

// The user's notice settings the community service keeps: who may send private messages, and
// which reminders arrive. The two lists are read by different rules: the message permissions take
// a value's boolean reading (1, "1", "true" are on), the reminders count only the text "1".
class GXNoticeSettings final {
public:
    // "哪些人可以给我发私信".
    struct MessagePermissions {
        bool attention = false;  // "flagAttention": people the user follows
        bool fan = false;        // "flagFan": the user's followers
        bool stranger = false;   // "flagStranger"
        bool operator==(const MessagePermissions&) const = default;
    };
    // The reminders, in the order of the reminder page's rows.
    struct Reminders {
        bool comment = false;     // "flagComment"
        bool at = false;          // "flagAt"
        bool circleFeed = false;  // "flagCircleFeed"
        bool newPost = false;     // "flagNewPost"
        bool newVisitor = false;  // "flagNewVisitor"
        bool operator==(const Reminders&) const = default;
    };
    using Fields = QList<QPair<QString, QString>>;

    // The permissions of an accepted reply's data; a missing value reads as off.
    static std::optional<MessagePermissions> permissionsFromEnvelope(const WQJSON& envelope);
    // The reminders of an accepted reply; none when its data is missing or null.
    static std::optional<Reminders> remindersFromEnvelope(const WQJSON& envelope);

    // The save forms, in wire order; a flag goes as "1" or "0".
    static Fields permissionFields(const MessagePermissions& permissions);
    // Forwards and circle announcements are always sent on: no row sets them.
    static Fields reminderFields(const Reminders& reminders);
};
