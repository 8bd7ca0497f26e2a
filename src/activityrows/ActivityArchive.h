#pragma once

#include "interfaces/KeyedArchive.h"

#include <QImage>
#include <QVariant>

#include <string>

// How the activity models keep pictures and mixed text-or-number values in a keyed archive.
namespace ActivityArchive {

// A picture as PNG bytes; a null picture writes nothing.
void encodeImage(KeyedArchive& coder, const std::string& key, const QImage& image);
// The picture under key, or a null picture when absent or unreadable.
QImage decodeImage(const KeyedArchive& coder, const std::string& key);
// A text stays text, a number stays a number; an invalid value is archived as null.
KeyedArchive::Value valueFromVariant(const QVariant& value);
// The reverse: null gives an invalid QVariant.
QVariant variantFromValue(const KeyedArchive::Value& value);

}  // namespace ActivityArchive
