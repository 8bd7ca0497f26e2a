// The campus record's shopping: each person's takeaway cart, orders, receiving and what they ordered
// of each goods item, in the form the commerce services give it, and the shop's figures of the goods
// that orders moved.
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

void CampusRecord::setGoodsSales(const QString& goodsId, const QJsonObject& sales) {
    {
        std::lock_guard lock(_mutex);
        _goodsSales.insert(goodsId, sales);
    }
    changed();
}

QMap<QString, QJsonObject> CampusRecord::goodsSales() const {
    std::lock_guard lock(_mutex);
    return _goodsSales;
}

QJsonObject CampusRecord::goodsSalesJson() const {
    QJsonObject out;
    for (auto it = _goodsSales.begin(); it != _goodsSales.end(); ++it) out.insert(it.key(), it.value());
    return out;
}

void CampusRecord::goodsSalesFromJson(const QJsonObject& json) {
    _goodsSales.clear();
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!it.key().isEmpty() && it.value().isObject()) _goodsSales.insert(it.key(), it.value().toObject());
}

}  // namespace peers::demo
