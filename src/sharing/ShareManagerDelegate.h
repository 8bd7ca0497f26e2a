#pragma once

// What the share module tells the application about finished shares (nothing is required).
class ShareManagerDelegate {
public:
    virtual ~ShareManagerDelegate() = default;
};
