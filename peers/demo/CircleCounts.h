#pragma once

#include <QString>

// A circle's counts as its lists have them now, for every module that tells a circle: its members
// (the demo's, less the blacklisted, with those who joined or were let in while the peers run) and
// its posts (the demo's with those published in it while the peers run).
namespace peers::demo {

int circleMemberCount(const QString& circleId);
int circlePostCount(const QString& circleId);

}  // namespace peers::demo
