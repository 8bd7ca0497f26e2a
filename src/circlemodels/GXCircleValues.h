#pragma once

#include "interfaces/KeyedArchive.h"

#include <QString>
#include <QVariant>

// Reply values kept as they come (number or text) and their archive form.
namespace GXCircleValues {

// The integer value of a kept reply value (numeric texts read up to the first other character).
int intValue(const QVariant& value);

// A number stays a number, a text stays a text, anything else is archived as null.
KeyedArchive::Value archiveValue(const QVariant& value);
QVariant variantFromArchive(const KeyedArchive::Value& value);

}  // namespace GXCircleValues
