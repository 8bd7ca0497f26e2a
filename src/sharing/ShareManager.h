#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class ShareManagerDelegate;

// The share module: the social platforms registered with their keys from the build configuration,
// and the hand-over of addresses the platforms open the application with.
class ShareManager final {
public:
    static ShareManager& instance();

    // Registers the share service (service address and product code) and the platforms' keys;
    // the delegate is not owned.
    static void registerShareServiceWithDelegate(ShareManagerDelegate* delegate);

    // Offers an opened address to each platform in turn; true when one took it.
    bool handleOpenURL(const QUrl& url);

    bool isRegistered() const { return _registered; }
    ShareManagerDelegate* delegate() const { return _delegate; }
    QString serviceHost() const { return _serviceHost; }
    // Addresses handed over so far, oldest first.
    QList<QUrl> openedURLs() const { return _opened; }

    void resetForTesting();

private:
    ShareManager() = default;
    bool _registered = false;
    ShareManagerDelegate* _delegate = nullptr;
    QString _serviceHost;
    QString _productCode;
    QList<QUrl> _opened;
};
