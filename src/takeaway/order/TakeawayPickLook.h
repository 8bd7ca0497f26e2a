#pragma once

#include "kit/UIColorHex.h"
#include "platform/Image.h"

#include <QColor>
#include <QString>

#include <optional>
#include <string>

// Small helpers of the cart, receiving and delivery-time views.
namespace TakeawayPickLook {

// A colour from six hex digits.
inline QColor hex(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }
inline pf::Image named(const char* name) { return pf::Image::named(QString::fromLatin1(name)); }
// A button or panel picture stretched with caps of 5 on every side.
inline pf::Image stretched(const char* name) { return named(name).resizable(pf::EdgeInsets{5, 5, 5, 5}); }
// A record's optional text; empty when it has none.
inline QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

}  // namespace TakeawayPickLook
