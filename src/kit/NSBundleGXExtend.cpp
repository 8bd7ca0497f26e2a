/*
 * Reads both texts from the device's info values; only a null display name, not an empty one,
 * falls back to Qt's own.
 */
#include "kit/NSBundleGXExtend.h"

#include "platform/DeviceInfo.h"

#include <QGuiApplication>

QString NSBundleGXExtend::appName() {
    const QString name = pf::DeviceInfo::shared().infoValue(QStringLiteral("CFBundleDisplayName"));
    return name.isNull() ? QGuiApplication::applicationDisplayName() : name;
}

QString NSBundleGXExtend::appVersion() {
    return pf::DeviceInfo::shared().infoValue(QStringLiteral("CFBundleVersion"));
}
