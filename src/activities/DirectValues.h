#pragma once

#include <QVariant>
#include <QVariantMap>

// How the live-service models read a reply dictionary: each value directly by its key.
namespace DirectValues {

// A text as received, a number as its decimal text; missing or null: empty.
QString text(const QVariantMap& dic, const char* key);
// A number, or a text that begins with a decimal number; anything else 0.
int integer(const QVariantMap& dic, const char* key);
double number(const QVariantMap& dic, const char* key);

}  // namespace DirectValues
