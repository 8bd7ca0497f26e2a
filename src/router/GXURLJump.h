#pragma once

#include <QString>
#include <QStringList>

// An in-app link, head "://" domain "/" module "/" code, taken apart. The head and the domain
// are not interpreted; parts that are not present stay null.
class GXURLJump {
public:
    GXURLJump() = default;
    explicit GXURLJump(const QString& string);
    virtual ~GXURLJump() = default;

    static GXURLJump urlWithString(const QString& string) { return GXURLJump(string); }

    QString head() const { return _head; }
    void setHead(const QString& head) { _head = head; }
    QString domain() const { return _domain; }
    void setDomain(const QString& domain) { _domain = domain; }
    QString module() const { return _module; }
    void setModule(const QString& module) { _module = module; }
    QString code() const { return _code; }
    void setCode(const QString& code) { _code = code; }

    // The text after the first "://" (the whole text without one), with slashes and spaces trimmed
    // at both ends, split at "/" (empty parts kept).
    static QStringList pathParts(const QString& string, QString* head = nullptr);

private:
    QString _head;
    QString _domain;
    QString _module;
    QString _code;
};
