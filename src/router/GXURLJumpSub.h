#pragma once

#include "router/GXURLJump.h"

// A home-shortcut link, head "://" domain "/" module "/" sub-module "/" code, taken apart.
class GXURLJumpSub final : public GXURLJump {
public:
    GXURLJumpSub() = default;
    explicit GXURLJumpSub(const QString& string);

    static GXURLJumpSub urlWithString(const QString& string) { return GXURLJumpSub(string); }

    QString subModule() const { return _subModule; }
    void setSubModule(const QString& subModule) { _subModule = subModule; }

private:
    QString _subModule;
};
