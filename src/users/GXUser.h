#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class KeyedArchive;

// The user reference of every community reply that names a person: code, nickname, sex, avatar
// and certification badge. Screens tell the current user from others by comparing code with the
// stored "username".
class GXUser {
public:
    // The key under which the avatar picture is archived as PNG data (the coder's unkeyed data).
    static constexpr const char* kHeadDataKey = "$data";

    // A user from a reply dictionary; none for anything that is not a dictionary (nil, null).
    // A dictionary without "codeUser" gives a user without a code.
    static std::optional<GXUser> userFromDic(const QVariant& dic);
    static GXUser userFromDic(const QVariantMap& dic);

    const QString& code() const { return _code; }
    void setCode(const QString& code) { _code = code; }
    const QString& name() const { return _name; }
    void setName(const QString& name) { _name = name; }
    // 2 = female; every other value shows as male. Never above 2: larger values are stored as 2.
    int sex() const { return _sex; }
    void setSex(int sex) { _sex = sex >= 2 ? 2 : sex; }
    // The avatar picture once a view has loaded it; never parsed.
    const QImage& head() const { return _head; }
    void setHead(const QImage& head) { _head = head; }
    const QUrl& urlHead() const { return _urlHead; }
    void setUrlHead(const QUrl& url) { _urlHead = url; }
    // Empty for a user without a certification badge.
    const QString& urlAuthIcon() const { return _urlAuthIcon; }
    void setUrlAuthIcon(const QString& url) { _urlAuthIcon = url; }

    // Image resource names: the avatar shown while none is loaded, and the sex symbol beside a name.
    static QString defaultHeadForSex(int sex);
    QString defaultHead() const { return defaultHeadForSex(_sex); }
    static QString symbolImageForSex(int sex);
    static QString friendImageForSex(int sex) { return symbolImageForSex(sex); }
    QString symbolImage() const { return symbolImageForSex(_sex); }

    // "code:…, \n name:…, \n urlhead:…, \n sex:…" for debugging.
    QString description() const;

    // Keys "code", "name", "sex", "urlhead", "urlauthicon", and the avatar as PNG data.
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXUser initWithCoder(const KeyedArchive& coder);

protected:
    void decodeUserFields(const KeyedArchive& coder);

private:
    QString _code;
    QString _name;
    int _sex = 0;
    QImage _head;
    QUrl _urlHead;
    QString _urlAuthIcon;
};

// Reply value readers shared by the user parsers, following the platform's text conversions.
namespace GXUserValues {
// The integer value: leading blanks and a sign allowed, digits up to the first other character,
// no digits 0; numbers give their integer value; anything else 0.
int integerValue(const QVariant& value);
// The boolean value: text is true when, after leading blanks, a sign and leading zeros, it starts
// with Y, y, T, t or a digit 1 to 9; numbers and booleans when not zero; anything else false.
bool boolValue(const QVariant& value);
}  // namespace GXUserValues
