/*
 * Copies the wire user into the plain struct the account code keeps, field by field, turning
 * optional standard strings into QString.
 */
#include "account/PlatformUser.h"

#include "interfaces/identity/Identity.h"

namespace {

QString platformText(const std::optional<std::string>& value) {
    // A text that was sent but is empty gives an empty, non-null QString, so isNull() still tells
    // it from an absent one.
    return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

PlatformUser PlatformUser::fromWire(const IdentityOUser& wire) {
    PlatformUser user;
    user.id = wire.id0();
    user.idsNo = platformText(wire.idsNo());
    user.nickname = platformText(wire.nickname());
    user.realname = platformText(wire.realname());
    user.avatar = wire.avatar();
    user.gender = wire.gender();
    user.enterDate = wire.enterDate();
    user.specialtyName = platformText(wire.specialtyName());
    user.qq = platformText(wire.qq());
    user.email = platformText(wire.email());
    user.birthday = wire.birthday();
    // The region itself is optional; without it the code stays null.
    if (wire.birthRegion()) user.birthRegionCode = platformText(wire.birthRegion()->code());
    return user;
}
