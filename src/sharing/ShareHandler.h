#pragma once

#include "sharing/ShareManagerDelegate.h"

// The application's answers to the share module.
class ShareHandler final : public ShareManagerDelegate {
public:
    static ShareHandler& sharedInstance();

private:
    ShareHandler() = default;
};
