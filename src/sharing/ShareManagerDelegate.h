#pragma once

struct CredentialObj;
struct ShareObj;

// What the share module tells the application about finished authorisations and shares, after
// the asker's own block (nothing is required).
class ShareManagerDelegate {
public:
    virtual ~ShareManagerDelegate() = default;
    // An authorisation ended: the credential obtained, or its error (code 0: the user cancelled).
    virtual void shareManagerAuthorizeResp(const CredentialObj& credential) {}
    // A share ended: `responseErr` empty on success, else the platform's code.
    virtual void shareManagerShareResp(const ShareObj& share) {}
};
