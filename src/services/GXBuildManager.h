#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

// The build configuration: hosts, chat server, product and school codes and the keys of outside
// services, read once from the resource "configurations" (see resources/configurations.md).
//
// A value in the resource is either one string for every build mode or an object from mode key to
// string. Four mode selectors, fixed when the manager is made, choose the entry every getter uses.
class GXBuildManager final {
public:
    struct Options {
        qint32 service = 0;  // 0 formal, 1 test, 2 developer
        qint32 network = 0;  // 0 external, 1 internal
        qint32 channel = 1;  // 0 to 5, the distribution channel
        qint32 account = 0;  // 0 personal, 1 enterprise
    };

    GXBuildManager(QVariantMap dictionary, Options options);

    // The application context's configuration, read on first use from the "configurations"
    // resource unless the context was given one.
    static GXBuildManager& sharedManager();
    // Reads a configuration file; a missing or unreadable file gives an empty dictionary. The
    // resource's optional "GXBuildOptions" object ({"service", "network", "channel", "account"})
    // replaces the default options of the shared instance.
    static std::unique_ptr<GXBuildManager> fromFile(const QString& path);
    // Replaces the current context's configuration (a tool pointing the services elsewhere);
    // nullptr makes the next sharedManager() read the resource again.
    static void setSharedManager(std::unique_ptr<GXBuildManager> manager);

    const QVariantMap& dictionary() const { return _dictionary; }
    const Options& options() const { return _options; }

    // Mode keys of the shared instance's options; empty for a value out of range.
    static QString serviceKey();
    static QString networkKey();
    static QString channelKey();
    static QString accountKey();
    static QString serviceKeyFor(qint32 service);
    static QString networkKeyFor(qint32 network);
    static QString channelKeyFor(qint32 channel);
    static QString accountKeyFor(qint32 account);

    // A plain string whatever the sub-key; an object's entry for a non-empty sub-key; else empty.
    static QString parameterForKey(const QString& key, const QString& subKey);
    static QString parameterForKey(const QString& key);
    QString parameter(const QString& key, const QString& subKey) const;

    static QString mainHost();
    static QString pushHost();
    static QString snsHost();
    static QString announceHost();
    static QString shareHost();
    static QString chatDomain();
    static QString chatServer();
    static int chatPort();
    // The CA certificate file the chat server's certificate may also chain to ("chatcafile"), or
    // empty. A name without a folder is in the temporary folder (temporaryFile()). A file that is
    // a symbolic link, is not the user's own or that others may write is not trusted: empty.
    static QString chatCaFile();
    // name in the temporary folder ($TMPDIR, else /tmp): the local peers publish their test CA
    // there and the developer build finds it the same way.
    static QString temporaryFile(const QString& name);
    static QString umengAppID();
    static QString umengChannelID();
    static QString tarvelPushClientKey();
    static QString tarvelProductCode();
    static QString schoolCode();
    static QString ZULATKey();
    static QString ZULServiceIP();
    static QString ZULFileServerIP();
    static QString ecomServiceIP();
    static QString ecomFileServerIP();
    static QString heraldHost();
    static QString heraldAppID();
    static int heraldMaxCount();
    static QString sinaAppKey();
    // "sinaapihost": the Sina Weibo web API's host (its user-profile request).
    static QString sinaAPIHost();
    static QString sinaAppSecret();
    static QString sinaRedirectURI();
    static QString renrenAppID();
    static QString renrenAppKey();
    static QString renrenAppSecretKey();
    static QString tencentAppID();
    static QString tencentAppKey();
    static QString tencentRedirectURI();
    static QString weixinAppID();
    static QString weixinAppDesc();
    // Key of the stored login password's encryption ("passwordaeskey", one value for all modes).
    static QString passwordAESKey();
    // The key is usable: one string, not blank, of at most 32 UTF-8 bytes. Anything else (missing,
    // per mode, empty, or longer and so cut) would silently give a zero or weakened key.
    static bool isPasswordAESKeyValid(const QString& key);

    // Size caps on what the network hands back, in bytes; a missing, malformed or non-positive
    // setting gives the default.
    static constexpr qint64 kDefaultThriftReplyMaxBytes = 16 * 1024 * 1024;
    static constexpr qint64 kDefaultJSONReplyMaxBytes = 16 * 1024 * 1024;
    static constexpr qint64 kDefaultDownloadMaxBytes = 64 * 1024 * 1024;
    static constexpr qint64 kDefaultPictureCacheMaxBytes = 200 * 1024 * 1024;
    // "thriftreplymaxbytes": the largest Thrift reply (at most 2 GiB - 1).
    static qint64 thriftReplyMaxBytes();
    // "jsonreplymaxbytes": the largest reply body of a request that is not a download.
    static qint64 jsonReplyMaxBytes();
    // "downloadmaxbytes": the largest downloaded file.
    static qint64 downloadMaxBytes();
    // "picturecachemaxbytes": the most the file cache and the avatar cache may each hold.
    static qint64 pictureCacheMaxBytes();

private:
    // The network key in test mode, else the service key.
    static QString hostKey();

    QVariantMap _dictionary;
    Options _options;
};
