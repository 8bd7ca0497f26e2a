/*
 * Translates between the service's reply data and the two settings structs, and back into form
 * fields. Reading turns the envelope's data into a map and picks out each flag by name; writing
 * lists the same names with "1" or "0". What is written for a reminder reads back as the same
 * value, since its reader accepts exactly the text "1".
 */
#include "account/GXNoticeSettings.h"

#include "services/WQJSON.h"
#include "users/GXUser.h"

#include <QVariantMap>

namespace {

QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The type is checked first because toString() would also turn the number 1 into "1". So the text
// "1" is on, while the number 1, the boolean true and a missing value are off.
bool isTextOne(const QVariant& value) {
    return value.typeId() == QMetaType::QString && value.toString() == QLatin1String("1");
}

}  // namespace

std::optional<GXNoticeSettings::MessagePermissions> GXNoticeSettings::permissionsFromEnvelope(
    const WQJSON& envelope) {
    // Missing data becomes an empty map, so all three permissions read as off. This reader always
    // returns a value, unlike remindersFromEnvelope().
    const QVariantMap data = envelope.data().toMap();
    MessagePermissions permissions;
    permissions.attention = GXUserValues::boolValue(data.value(QStringLiteral("flagAttention")));
    permissions.fan = GXUserValues::boolValue(data.value(QStringLiteral("flagFan")));
    permissions.stranger = GXUserValues::boolValue(data.value(QStringLiteral("flagStranger")));
    return permissions;
}

std::optional<GXNoticeSettings::Reminders> GXNoticeSettings::remindersFromEnvelope(const WQJSON& envelope) {
    // Keeps "no settings came" apart from "everything is off". Data that is present but is not a
    // map passes this test and gives reminders that are all off.
    if (!envelope.data().isValid() || envelope.data().isNull()) return std::nullopt;
    const QVariantMap data = envelope.data().toMap();
    Reminders reminders;
    reminders.comment = isTextOne(data.value(QStringLiteral("flagComment")));
    reminders.at = isTextOne(data.value(QStringLiteral("flagAt")));
    reminders.circleFeed = isTextOne(data.value(QStringLiteral("flagCircleFeed")));
    reminders.newPost = isTextOne(data.value(QStringLiteral("flagNewPost")));
    reminders.newVisitor = isTextOne(data.value(QStringLiteral("flagNewVisitor")));
    return reminders;
}

GXNoticeSettings::Fields GXNoticeSettings::permissionFields(const MessagePermissions& permissions) {
    return {{QStringLiteral("flagAttention"), flagText(permissions.attention)},
            {QStringLiteral("flagFan"), flagText(permissions.fan)},
            {QStringLiteral("flagStranger"), flagText(permissions.stranger)}};
}

// Seven fields for five reminders: flagForward and flagCircleAnnounce are fixed at "1" and have no
// member in the struct, so a change to them would not show up when reading.
GXNoticeSettings::Fields GXNoticeSettings::reminderFields(const Reminders& reminders) {
    return {{QStringLiteral("flagComment"), flagText(reminders.comment)},
            {QStringLiteral("flagAt"), flagText(reminders.at)},
            {QStringLiteral("flagForward"), QStringLiteral("1")},
            {QStringLiteral("flagCircleFeed"), flagText(reminders.circleFeed)},
            {QStringLiteral("flagCircleAnnounce"), QStringLiteral("1")},
            {QStringLiteral("flagNewPost"), flagText(reminders.newPost)},
            {QStringLiteral("flagNewVisitor"), flagText(reminders.newVisitor)}};
}
