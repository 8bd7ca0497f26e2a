#pragma once

#include <QString>

// Opening the fixed places an in-app link can name. Every operation is optional.
class GXURLJumping {
public:
    virtual ~GXURLJumping() = default;
    virtual void jumpToZuzOra() {}
    virtual void jumpToHerald() {}
    virtual void jumpToActivity() {}
    virtual void jumpToCircleDetailWithID(const QString& circleId) {}
    virtual void jumpToDaRen() {}
    virtual void jumpToHotCircles() {}
    virtual void jumpToSearchPerson() {}
};
