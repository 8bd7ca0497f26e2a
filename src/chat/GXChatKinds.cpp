/*
 * Checks message bodies against a table of kinds parsed from JSON. shared() reads the resource and
 * passes its text to fromJson(), which turns each field's entry into a Rule; reads() and
 * drawsAsAPersonsKind() then search the parsed kinds for the body's type. The first matching kind
 * decides, and a table that failed to load has no kinds, so both answer false. reads() tests every
 * field of the body, while drawsAsAPersonsKind() looks only at the required ones.
 */
#include "chat/GXChatKinds.h"

#include "platform/Bundle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatKinds, "campus.chat.kinds")

namespace {

constexpr char kResource[] = "chat/message-kinds";

}  // namespace

const GXChatKinds& GXChatKinds::shared() {
    // Runs once, on first use, and its result stays for the life of the process: a missing or
    // unreadable table is not tried again.
    static const GXChatKinds table = [] {
        const QString path =
            pf::Bundle::pathForResource(QString::fromLatin1(kResource), QStringLiteral("json"));
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            qCCritical(lcChatKinds) << "the table of chat message kinds is missing: no message reads";
            return GXChatKinds();
        }
        GXChatKinds read = fromJson(file.readAll());
        if (!read.isLoaded())
            qCCritical(lcChatKinds) << "the table of chat message kinds does not read:" << path;
        return read;
    }();
    return table;
}

GXChatKinds GXChatKinds::fromJson(const QByteArray& text) {
    GXChatKinds table;
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    const auto rulesOf = [](const QJsonObject& fields) {
        QHash<QString, Rule> rules;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            Rule rule;
            if (it->isArray()) {
                for (const QJsonValue& value : it->toArray()) rule.values << value.toString();
            } else {
                // Anything but an integer gives -1, which takes() treats as a list of values. That
                // list is empty here, so such a field accepts no text.
                rule.bound = it->toInt(-1);
            }
            rules.insert(it.key(), rule);
        }
        return rules;
    };
    const QJsonArray kinds = root.value("kinds").toArray();
    const QJsonArray blank = root.value("blank").toArray();
    // Text that is no JSON gives an empty object and stops here too. Nothing has been filled in
    // yet, so a refused table holds no partial rules.
    if (kinds.isEmpty() || blank.isEmpty() || !root.value("roomAccount").isString()) return table;
    for (const QJsonValue& code : root.value("campusAccounts").toArray())
        table._campus.insert(code.toString());
    for (const QJsonValue& range : blank) {
        const QJsonArray ends = range.toArray();
        // Both ends belong to the range. A missing end reads as 0, so [32] becomes 32 to 0 and
        // matches no character.
        table._blank.append({char32_t(ends.at(0).toInt()), char32_t(ends.at(1).toInt())});
    }
    table._everyKindAllows = rulesOf(root.value("everyKindAllows").toObject());
    for (const QJsonValue& value : kinds) {
        const QJsonObject object = value.toObject();
        Kind kind;
        kind.type = object.value("type").toString();
        kind.to = object.value("to").toString() == QLatin1String("room") ? To::Room : To::Person;
        kind.requires_ = rulesOf(object.value("requires").toObject());
        kind.allows = rulesOf(object.value("allows").toObject());
        // Taken from the same rule that takes() enforces.
        if (kind.to == To::Person && kind.type == QLatin1String("1"))
            table._textLimit = kind.requires_.value(QStringLiteral("message")).bound;
        table._kinds.append(kind);
    }
    table._loaded = true;
    return table;
}

qsizetype GXChatKinds::characters(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair counts once: "a" and an emoji are three UTF-16 units but two
        // characters. A lone surrogate counts as one.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        ++count;
    }
    return count;
}

bool GXChatKinds::isBlank(const QString& text) const {
    for (const char32_t c : text.toUcs4()) {
        bool blank = false;
        for (const auto& [first, last] : _blank) blank = blank || (c >= first && c <= last);
        if (!blank) return false;
    }
    return true;
}

bool GXChatKinds::takes(const Rule& rule, const QVariant& value) const {
    // A number or a boolean is refused even where its text would fit the rule.
    if (value.typeId() != QMetaType::QString) return false;
    const QString text = value.toString();
    if (rule.bound < 0) return rule.values.contains(text);
    return characters(text) <= rule.bound;
}

bool GXChatKinds::reads(const QVariantMap& body, To to) const {
    const QVariant type = body.value(QStringLiteral("type"));
    if (type.typeId() != QMetaType::QString) return false;
    for (const Kind& kind : _kinds) {
        if (kind.type != type.toString() || kind.to != to) continue;
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (it.key() == QLatin1String("type")) continue;
            // The kind's own rule wins over the shared one. A field none of them names falls
            // through to _everyKindAllows, is not found there, and makes the whole body fail.
            const QHash<QString, Rule>& rules = kind.requires_.contains(it.key()) ? kind.requires_
                                                : kind.allows.contains(it.key())  ? kind.allows
                                                                                  : _everyKindAllows;
            const auto rule = rules.constFind(it.key());
            if (rule == rules.constEnd() || !takes(*rule, it.value())) return false;
        }
        // The loop above sees only the fields that are present, so missing ones are caught here. A
        // required text of blanks fits its bound and fails only at this point.
        for (auto it = kind.requires_.begin(); it != kind.requires_.end(); ++it)
            if (!body.contains(it.key()) || isBlank(body.value(it.key()).toString())) return false;
        return true;
    }
    return false;
}

bool GXChatKinds::drawsAsAPersonsKind(const QVariantMap& body) const {
    const QString type = body.value(QStringLiteral("type")).toString();
    for (const Kind& kind : _kinds) {
        if (kind.type != type || kind.to != To::Person) continue;
        // A missing field gives an empty text, which counts as blank. Bounds, value types and
        // extra fields are not looked at.
        for (auto it = kind.requires_.begin(); it != kind.requires_.end(); ++it)
            if (isBlank(body.value(it.key()).toString())) return false;
        return true;
    }
    return false;
}
