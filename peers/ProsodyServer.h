#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace peers {

// A prosody chat server of our own: its configuration, data, pid file and log live in a temporary
// folder, it listens for clients on one loopback port and is stopped (and the folder removed) by
// stop() or the destructor. Bandwidth limits are off so chat traffic is not throttled.
//
// The server ends with the process that started it however that ends (a kill included). A start
// in a kept folder first ends a server of that folder still running (one left by an earlier run:
// its process names this folder's configuration), which would hold the port and the data.
class ProsodyServer final {
public:
    struct Options {
        QString host = QStringLiteral("localhost");  // the VirtualHost (domain of the accounts)
        quint16 clientPort = 0;                      // 0 picks a free loopback port
        // With clientPort 0: picks the port of each try instead (a test's port another program
        // holds); a try whose port is taken is followed by another on a new one, in the same folder.
        std::function<quint16()> choosePort;
        bool tls = false;  // require TLS with a test CA and server certificate made at start
        // A multi-user chat component "conference.<host>" where anyone may make a room and invite
        // anyone: the campus's circle rooms go through its room relay instead, so it runs none.
        bool rooms = false;
        // Stream management with resumption (acknowledged stanzas, streams resumed after a cut).
        bool streamManagement = true;
        // Empty: a new temporary folder, removed at stop. Given: kept, and a later start finds what
        // the server stored there (accounts, messages waiting for a user, the message log, its
        // certificates, made anew when they end within a day).
        QString folder;
        // With tls: the server's certificate and key (PEM files) instead of the ones made at start.
        QString certificate;
        QString key;
    };

    explicit ProsodyServer(Options options);
    ProsodyServer();
    ~ProsodyServer();
    ProsodyServer(const ProsodyServer&) = delete;
    ProsodyServer& operator=(const ProsodyServer&) = delete;

    // True when the prosody binary is installed.
    static bool available();

    // Writes the configuration, starts prosody and waits until the client port accepts
    // connections (at most timeoutMs). False with errorString() set when it does not come up.
    bool start(int timeoutMs = 60000);
    void stop();
    bool isRunning() const;

    // Creates or replaces an account, kept as the server keeps a password it sets (salted SCRAM-SHA-1
    // keys, never the password itself); works before and while the server runs. The account file
    // is replaced whole: false (the file as it was, the reason in errorString()) when it cannot be.
    bool addAccount(const QString& user, const QString& password);
    // Whether the folder holds a whole account file of the user (without checking its password).
    bool hasAccount(const QString& user) const;
    // Whether the user's stored keys take this password.
    bool acceptsPassword(const QString& user, const QString& password) const;
    // Removes the user's account file; true when none is left.
    bool removeAccount(const QString& user);

    // From the next start on, every chat message between two users of the host that shows a text
    // (of type chat, read as the client reads it: the character data of its one body, a body in the
    // client's namespace, without attributes, holding character data alone; peers/prosody/
    // campus_reading.lib.lua) is appended to messageLogPath() before the server routes it on, one
    // JSON object a line: "from" and "to" (the users), "id" (the stanza's), "at" (the server's
    // time, milliseconds since 1970, as text) and "body" (that text); one from a student whose text
    // says none of the kinds of message a student sends (resources/chat/message-kinds.json, the
    // client's table) is no line, nor one to a user the host has no account of (the server bounces it, nobody
    // reads it). Beside them, who has a live client connection: {"presence": "start", "at"} as the server
    // starts (nobody is connected), then {"presence": "on" or "off", "user", "at"} when a user's first live
    // connection comes up or their last goes (a stream hibernating for its resumption is not live). Off
    // unless asked for.
    void keepMessageLog();
    QString messageLogPath() const;  // empty until keepMessageLog()

    // From the next start on, a private message between two users of the host is refused when the
    // rules at privateRulesPath() (written by whoever keeps them with replacePrivateRules()) say its
    // receiver does not take it from its sender, and any message with a text while no rules were
    // read yet: the sender gets an error reply under the message's id (not-acceptable, with the
    // refusal's words) and, once rules were read, a notice from the rules' notice user (type "16",
    // the words, the receiver's code), and the message goes nowhere (nor into the message log). A
    // user writes another only in the forms the campus's clients send (a chat message with its text,
    // read as the message log reads it, at most a receipt request beside it; or a chat message with
    // one receipt alone), and a student's text says one of the kinds of the client's table of them
    // (resources/chat/message-kinds.json: the kinds, their fields and bounds; the campus's own
    // accounts are no students): any other form is refused the same way, with words of its own, whatever
    // the rules say, and an error a user writes goes nowhere. The rules are decoded once a version
    // and looked at for every message, so a version replaced before a change is answered holds for
    // the next message; a version that does not read keeps the one before it. Their form: {"people":
    // {receiver: {"senders": {sender: words}, "others": words}}, "notice": code}, where words are
    // the refusal's ("" for none) and "others" holds for any sender not listed. The server's modules
    // are the Lua files of peers/prosody/, built into the peers and written into the folder.
    void filterPrivateMessages();
    QString privateRulesPath() const;  // empty until filterPrivateMessages() and a folder
    // Replaces the rules at path (a privateRulesPath()) with rules, whole: the version is written
    // and synced under a name of its own beside it (in "<path>.versions/"), then the link at path
    // is turned to it in one rename and the folder synced; the versions before the previous one
    // go. False (the rules as they were, the reason in *error) when any step fails.
    static bool replacePrivateRules(const QString& path, QByteArrayView rules, QString* error = nullptr);

    // From the next start on, the user carrier (empty: nobody) may send a chat message as any user
    // of the host to another, without a login of theirs (peers/prosody/mod_campus_carrier.lua): it
    // goes on as a message their client sent would (judged by the filter, kept by the message log,
    // handed over or kept for its receiver) and nobody's presence changes. ChatRelayBot::carryAs
    // sends one.
    void carryMessagesFrom(const QString& carrier);

    QString host() const;
    QString roomHost() const;  // "conference.<host>"
    quint16 clientPort() const;
    QString folder() const;
    QString logPath() const;
    QString caCertificatePath() const;  // only with tls
    QString errorString() const;

private:
    // One try on the chosen port (start() tries again on another when that port was taken).
    bool startOnce(int timeoutMs);
    struct Impl;
    std::unique_ptr<Impl> _d;
};

}  // namespace peers
