/*
 * Pairs two strings that nothing validates; both start out null after default construction.
 */
#pragma once

#include <QString>

// A plain model of an object's id and name.
class GXObject {
public:
    GXObject() = default;
    GXObject(QString objectid, QString name) : _objectid(std::move(objectid)), _name(std::move(name)) {}
    // Virtual, so deleting a derived model through a GXObject pointer is well defined.
    virtual ~GXObject() = default;

    QString objectid() const { return _objectid; }
    void setObjectid(const QString& objectid) { _objectid = objectid; }
    QString name() const { return _name; }
    void setName(const QString& name) { _name = name; }

private:
    QString _objectid;
    QString _name;
};
