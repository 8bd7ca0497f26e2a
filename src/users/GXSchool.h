#pragma once

#include <QImage>
#include <QString>

class KeyedArchive;

// A school as an attribute of a user. Only the social-user parser fills code and name; the icon
// address and district code come back from archives alone, and the icon picture is never set.
class GXSchool {
public:
    const QString& code() const { return _code; }
    void setCode(const QString& code) { _code = code; }
    const QString& name() const { return _name; }
    void setName(const QString& name) { _name = name; }
    const QString& strURLIcon() const { return _strURLIcon; }
    void setStrURLIcon(const QString& url) { _strURLIcon = url; }
    const QImage& icon() const { return _icon; }  // not archived
    void setIcon(const QImage& icon) { _icon = icon; }
    const QString& districtCode() const { return _districtCode; }
    void setDistrictCode(const QString& code) { _districtCode = code; }

    // Keys "code", "name", "strURLIcon", "districtCode".
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXSchool initWithCoder(const KeyedArchive& coder);

private:
    QString _code;
    QString _name;
    QString _strURLIcon;
    QImage _icon;
    QString _districtCode;
};
