#pragma once

#include "app/GXVersion.h"
#include "services/PendingCall.h"

#include <QObject>

#include <memory>
#include <optional>

// The silent version check: asks the community service whether a newer version exists and offers
// it in a dialog. An optional upgrade postponed with "稍后再说" is not offered again until a newer
// name comes; a forced upgrade is offered at every check.
class GXUpgrade final : public QObject {
    Q_OBJECT
public:
    static constexpr char kLastVersionKey[] = "lastversion";
    static constexpr char kSkippedKey[] = "upgradeskipped";

    static GXUpgrade& sharedInstance();
    // Starts a check with the shared instance.
    static void check();

    // GET of the version-check URL with the build version as its last segment. Checks may
    // overlap; each reply is read from its own request.
    void checkNewVersionCompare();
    // The most recently started request while it runs.
    const PendingCall& request() const { return _request; }

    // The user-defaults record of a postponed offer.
    static void forgetPostponedVersion();
    static void postponeVersion(const GXVersion& version);
    // The settings page's check: offers any version the reply's data holds (also one the user
    // ignored), remembering it under "lastversion"; without one, forgets "lastversion". Either
    // way "upgradeskipped" becomes NO. Answers whether a dialog was shown.
    static bool offerCheckedVersion(const QVariant& data);
    // Whether an offer of version is held back by the postponed one.
    static bool isSuppressed(const GXVersion& version);

private:
    GXUpgrade() = default;
    void offer(const std::optional<GXVersion>& version);

    PendingCall _request;
    quint64 _serial = 0;
};
