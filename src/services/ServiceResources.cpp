/*
 * Forwards both lookups unchanged to pf::Bundle; no folder list or result is kept here.
 */
#include "services/ServiceResources.h"

#include "platform/Bundle.h"

#include <QStringList>

QStringList ServiceResources::searchFolders() { return pf::Bundle::resourceFolders(); }

QString ServiceResources::pathForResource(const QString& name, const QString& type) {
    return pf::Bundle::pathForResource(name, type);
}
