#pragma once

class GXSplashController;

// What the splash screen tells its delegate when it is done. Both are optional.
class SplashDelegate {
public:
    virtual ~SplashDelegate() = default;
    virtual void splashWillFinish(GXSplashController* splash) {}
    virtual void splashDidFinish(GXSplashController* splash) {}
};
