#pragma once

#include <QString>

// A linked object: what a typed link inside content points at.
class ObjectLink {
public:
    enum Type : qint32 {
        Post = 1,
        Activity = 2,
        Subject = 3,
        Album = 4,
        Circle = 5,
        User = 6,
        Live = 7,
        WebPage = 9,
    };

    ObjectLink() = default;
    ObjectLink(QString code, qint32 objtype, QString objid)
        : _code(std::move(code)), _linkedObjid(std::move(objid)), _linkedObjtype(objtype) {}
    virtual ~ObjectLink() = default;

    static ObjectLink objectWithCode(const QString& code, qint32 objtype, const QString& objid) {
        return ObjectLink(code, objtype, objid);
    }
    // The prefix of in-app object links inside content, "sns://" + the configured link host
    // ("objectlinkhost", "campus" when unset) + "/"; a link is the prefix, the object id, "/" and
    // the object type.
    static QString linkPrefix();

    // Handed on to the opened screen as its object id (links the application makes leave it empty).
    QString code() const { return _code; }
    void setCode(const QString& code) { _code = code; }
    // The id of the linked object, or the whole address of a web link.
    QString linkedObjid() const { return _linkedObjid; }
    void setLinkedObjid(const QString& objid) { _linkedObjid = objid; }
    qint32 linkedObjtype() const { return _linkedObjtype; }
    void setLinkedObjtype(qint32 objtype) { _linkedObjtype = objtype; }

private:
    QString _code;
    QString _linkedObjid;
    qint32 _linkedObjtype = 0;
};
