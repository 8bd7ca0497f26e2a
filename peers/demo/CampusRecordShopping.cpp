// The campus record's shopping: each person's takeaway cart, orders and receiving, in the form the
// commerce services give it.
#include "demo/CampusRecord.h"

namespace peers::demo {

void CampusRecord::setShopping(const QString& code, const QJsonObject& shopping) {
    {
        std::lock_guard lock(_mutex);
        _shoppings.insert(code, shopping);
    }
    changed();
}

QMap<QString, QJsonObject> CampusRecord::shoppings() const {
    std::lock_guard lock(_mutex);
    return _shoppings;
}

QJsonObject CampusRecord::shoppingsJson() const {
    QJsonObject out;
    for (auto it = _shoppings.begin(); it != _shoppings.end(); ++it) out.insert(it.key(), it.value());
    return out;
}

void CampusRecord::shoppingsFromJson(const QJsonObject& json) {
    _shoppings.clear();
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!it.key().isEmpty() && it.value().isObject()) _shoppings.insert(it.key(), it.value().toObject());
}

}  // namespace peers::demo
