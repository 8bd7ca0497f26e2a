#include "router/ObjectLink.h"

#include "services/GXBuildManager.h"

QString ObjectLink::linkPrefix() {
    QString host = GXBuildManager::parameterForKey(QStringLiteral("objectlinkhost"));
    if (host.isEmpty()) host = QStringLiteral("campus");
    return QStringLiteral("sns://") + host + QLatin1Char('/');
}
