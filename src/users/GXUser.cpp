/*
 * Builds a user from a community reply dictionary and carries it through a keyed archive. Parsing
 * pulls values out through the WQJSON helpers; the sex additionally passes through integerValue,
 * which takes numbers as well as text, and then setSex, which caps it at 2. encodeWithCoder and
 * decodeUserFields mirror each other, so their keys and the PNG form of the avatar have to change
 * together. decodeUserFields fills an existing object, which lets a subclass load its base part
 * from the same coder. The readers in GXUserValues keep no state and fall back to 0 or false.
 */
#include "users/GXUser.h"

#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

#include <QBuffer>

#include <limits>

namespace GXUserValues {

// Text, floating-point and integer input beyond the range of int ends at the nearest limit instead
// of wrapping. For text, " -12ab" skips the blank, notes the sign, collects 12, stops at the "a"
// and gives -12.
int integerValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    switch (value.typeId()) {
        case QMetaType::QString: {
            const QString text = value.toString();
            qsizetype i = 0;
            while (i < text.size() && text.at(i).isSpace()) ++i;
            bool negative = false;
            if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
                negative = text.at(i) == u'-';
                ++i;
            }
            qint64 result = 0;
            for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
                result = result * 10 + (text.at(i).unicode() - u'0');
                // The bound is one above the int maximum because 2147483648 is still needed as the
                // magnitude of the minimum. Stopping at the first larger value keeps a long run of
                // digits from overflowing the qint64, and the clamps below still see it as out of
                // range.
                if (result > qint64(std::numeric_limits<int>::max()) + 1) break;
            }
            result = negative ? -result : result;
            if (result > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
            if (result < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
            return int(result);
        }
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = value.toDouble();
            // Only NaN is unequal to itself. It has to leave before the cast, since converting it
            // to int is undefined.
            if (!(d == d)) return 0;
            // With both limits handled first, the cast only meets values that fit and cuts towards
            // zero: -2.9 gives -2.
            if (d >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
            if (d <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
            return int(d);
        }
        default: {
            bool ok = false;
            const qlonglong n = value.toLongLong(&ok);
            // A type without a conversion to an integer, such as a map, ends here as 0.
            if (!ok) return 0;
            if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
            if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
            return int(n);
        }
    }
}

bool boolValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace()) ++i;
        if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) ++i;
        while (i < text.size() && text.at(i) == u'0') ++i;
        // Nothing follows the zeros, as in "000" or a lone "-". By contrast "-01" stops at its 1
        // and is true, and the text "0.5" stops at the point and is false, although the number 0.5
        // is true.
        if (i >= text.size()) return false;
        const QChar c = text.at(i);
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && d != 0.0;
}

}  // namespace GXUserValues

std::optional<GXUser> GXUser::userFromDic(const QVariant& dic) {
    // The type is tested because toMap() turns text, for example, into an empty map, which would
    // give a user with empty fields instead of none.
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return userFromDic(dic.toMap());
}

GXUser GXUser::userFromDic(const QVariantMap& dic) {
    GXUser user;
    user._code = WQStringForKey(dic, QStringLiteral("codeUser"));
    user._name = WQStringForKey(dic, QStringLiteral("nameUser"));
    user.setSex(GXUserValues::integerValue(WQValueForKey(dic, QStringLiteral("codeSex"))));
    const QVariant icon = WQValueForKey(dic, QStringLiteral("iconUser"));
    // An address that is not text, is empty or fails strict parsing, for instance because of a raw
    // space, leaves _urlHead empty.
    if (icon.typeId() == QMetaType::QString && !icon.toString().isEmpty()) {
        const QUrl url(icon.toString(), QUrl::StrictMode);
        if (url.isValid()) user._urlHead = url;
    }
    user._urlAuthIcon = WQStringForKey(dic, QStringLiteral("userCertifyUrl"));
    return user;
}

QString GXUser::defaultHeadForSex(int sex) {
    return sex == 2 ? QStringLiteral("com_ic_defaultavatar_girl")
                    : QStringLiteral("com_ic_defaultavatar_boy");
}

QString GXUser::symbolImageForSex(int sex) {
    return sex == 2 ? QStringLiteral("friend_ic_girl") : QStringLiteral("friend_ic_boy");
}

QString GXUser::description() const {
    return QStringLiteral("code:%1, \n name:%2, \n urlhead:%3, \n sex:%4")
        .arg(_code, _name, _urlHead.toString())
        .arg(_sex);
}

void GXUser::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeString("code", _code);
    coder.encodeString("name", _name);
    coder.encodeInt32("sex", _sex);
    coder.encodeString("urlhead", _urlHead.isEmpty() ? QString() : _urlHead.toString());
    coder.encodeString("urlauthicon", _urlAuthIcon);
    if (!_head.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The PNG bytes go in as a text value, the kind decodeUserFields looks for. Without a
        // picture, or when saving it fails, the key is left out.
        if (_head.save(&buffer, "PNG"))
            coder.encodeObject(kHeadDataKey, KeyedArchive::Value::fromText(png.toStdString()));
    }
}

void GXUser::decodeUserFields(const KeyedArchive& coder) {
    _code = coder.decodeString("code");
    _name = coder.decodeString("name");
    // The setter applies the cap of 2 to archived numbers as well.
    setSex(coder.decodeInt32("sex"));
    const QString url = coder.decodeString("urlhead");
    _urlHead = url.isEmpty() ? QUrl() : QUrl(url);
    _urlAuthIcon = coder.decodeString("urlauthicon");
    // Cleared first, so that a missing or unreadable picture leaves a null image and not the one
    // the object held before.
    _head = QImage();
    const KeyedArchive::Value& data = coder.decodeObject(kHeadDataKey);
    if (data.kind() == KeyedArchive::Value::Kind::Text) {
        const std::string bytes = data.toText();
        QImage image;
        // The size is passed along because PNG data contains zero bytes, at which a plain C string
        // would end.
        if (image.loadFromData(QByteArray(bytes.data(), qsizetype(bytes.size())), "PNG")) _head = image;
    }
}

GXUser GXUser::initWithCoder(const KeyedArchive& coder) {
    GXUser user;
    user.decodeUserFields(coder);
    return user;
}
