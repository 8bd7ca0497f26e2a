#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <utility>

// The kinds of chat message a student's client sends: their types, where they go, their fields and
// the bounds of those. One table, resources/chat/message-kinds.json, read here and by the chat
// server's filter and message log (peers/prosody/campus_reading.lib.lua), so the server passes on
// and keeps of a student exactly what the client reads. A body is read by this table once, where it
// arrives; what it does not read as is neither stored nor counted.
class GXChatKinds final {
public:
    enum class To { Person, Room };

    // The program's table, read once from its resources; a table that does not read reads nothing
    // as a kind (and says why in the log).
    static const GXChatKinds& shared();
    // A table of that JSON text; one that reads nothing when the text is not such a table.
    static GXChatKinds fromJson(const QByteArray& text);

    bool isLoaded() const { return _loaded; }
    // Whether code is one of the campus's own accounts (no student: its word is the campus's).
    bool isCampusAccount(const QString& code) const { return _campus.contains(code); }
    // Whether a student's body reads as one of the kinds sent to a person or to the room: its type
    // and where it goes name a kind, it holds every field the kind requires, none blank, and only
    // fields the kind or every kind allows, each a text within its bound or one of its list.
    bool reads(const QVariantMap& body, To to) const;
    // Whether a body of one of the campus's accounts is drawn as a message: its type names a kind
    // sent to a person, and the fields the kind requires are there and not blank.
    bool drawsAsAPersonsKind(const QVariantMap& body) const;
    // The most characters a text to a person holds.
    int textLimit() const { return _textLimit; }
    // Whether every character of text is one of the table's blank ones (an empty text is blank).
    bool isBlank(const QString& text) const;
    // The characters (code points) of text, as the table bounds them.
    static qsizetype characters(const QString& text);

private:
    // A field's rule: a bound in characters, or the values it takes.
    struct Rule {
        int bound = -1;
        QStringList values;
    };
    struct Kind {
        QString type;
        To to = To::Person;
        QHash<QString, Rule> requires_;
        QHash<QString, Rule> allows;
    };
    bool takes(const Rule& rule, const QVariant& value) const;

    bool _loaded = false;
    QSet<QString> _campus;
    QList<std::pair<char32_t, char32_t>> _blank;
    QHash<QString, Rule> _everyKindAllows;
    QList<Kind> _kinds;
    int _textLimit = 0;
};
