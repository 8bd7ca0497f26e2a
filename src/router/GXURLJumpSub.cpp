/*
 * Reads the same positions as GXURLJump, except that the third part is the sub-module and the
 * fourth the code.
 */
#include "router/GXURLJumpSub.h"

GXURLJumpSub::GXURLJumpSub(const QString& string) {
    QString head;
    const QStringList parts = pathParts(string, &head);
    setHead(head);
    if (parts.size() > 0) setDomain(parts.at(0));
    if (parts.size() > 1) setModule(parts.at(1));
    if (parts.size() > 2) _subModule = parts.at(2);
    if (parts.size() > 3) setCode(parts.at(3));
}
