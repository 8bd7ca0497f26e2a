/*
 * Reads a JSON settings object and answers the application's configuration lookups from it. The
 * static getters go to the current context's instance, turn its stored mode numbers into key names
 * where a setting depends on a mode, and end in one lookup that accepts plain strings or per-mode
 * objects. The getters keep no copies of their own, so replacing the shared instance changes what
 * the next call returns. A setting that is absent or of another type comes back as empty text, as
 * 0 from the integer getters and as the built-in default from the byte limits.
 */
#include "services/GXBuildManager.h"

#include "services/ApplicationContext.h"
#include "services/ServiceResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>
#include <limits>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcBuild, "campus.services.build")

namespace {
// The position in the list is the mode number, so the order of each list below must follow the
// numbering in Options. An index outside the list gives an empty key instead of reading past its
// end: of the two network keys, 0 and 1 are found and 2 gives empty text.
QString keyAt(std::initializer_list<const char*> keys, qint32 index) {
    if (index < 0 || index >= qint32(keys.size())) return {};
    return QString::fromLatin1(*(keys.begin() + index));
}
}  // namespace

GXBuildManager::GXBuildManager(QVariantMap dictionary, Options options)
    : _dictionary(std::move(dictionary)), _options(options) {}

// Returns a manager whatever happens to the file: an empty path, a file that will not open, broken
// JSON or a top-level array each leave the dictionary empty and the default options in place.
std::unique_ptr<GXBuildManager> GXBuildManager::fromFile(const QString& path) {
    QVariantMap dictionary;
    Options options;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        if (doc.isObject()) dictionary = doc.object().toVariantMap();
    }
    if (dictionary.isEmpty()) qCDebug(lcBuild) << "no build configuration at" << path;
    const QVariantMap chosen = dictionary.value("GXBuildOptions").toMap();
    // Each selector falls back on its own, so a configuration may set just some of them. An absent
    // or non-numeric entry keeps the default, while a number outside the known range is taken as
    // it is and later yields an empty mode key: with service 7, a lookup through serviceKey() can
    // find plain strings but no per-mode entry.
    auto pick = [&chosen](const char* name, qint32 fallback) {
        bool ok = false;
        const int value = chosen.value(name).toInt(&ok);
        return ok ? qint32(value) : fallback;
    };
    options.service = pick("service", options.service);
    options.network = pick("network", options.network);
    options.channel = pick("channel", options.channel);
    options.account = pick("account", options.account);
    return std::make_unique<GXBuildManager>(std::move(dictionary), options);
}

GXBuildManager& GXBuildManager::sharedManager() { return ApplicationContext::current().configuration(); }

void GXBuildManager::setSharedManager(std::unique_ptr<GXBuildManager> manager) {
    ApplicationContext::current().setConfiguration(std::move(manager));
}

QString GXBuildManager::serviceKeyFor(qint32 service) {
    return keyAt({"GXBuildServiceFormal", "GXBuildServiceTest", "GXBuildServiceDeveloper"}, service);
}
QString GXBuildManager::networkKeyFor(qint32 network) {
    return keyAt({"GXBuildNetworkExternal", "GXBuildNetworkInternal"}, network);
}
QString GXBuildManager::channelKeyFor(qint32 channel) {
    return keyAt({"GXPublishChannelAppStore", "GXPublishChannelOfficial", "GXPublishChannel91",
                  "GXPublishChannelTong", "GXPublishChannelWeiphone", "GXPublishChannelOther"},
                 channel);
}
QString GXBuildManager::accountKeyFor(qint32 account) {
    return keyAt({"GXPublishAccountPersonal", "GXPublishAccountEnterprise"}, account);
}
QString GXBuildManager::serviceKey() { return serviceKeyFor(sharedManager()._options.service); }
QString GXBuildManager::networkKey() { return networkKeyFor(sharedManager()._options.network); }
QString GXBuildManager::channelKey() { return channelKeyFor(sharedManager()._options.channel); }
QString GXBuildManager::accountKey() { return accountKeyFor(sharedManager()._options.account); }
// The network selector counts in test mode alone. Service 1 with network 1 gives
// GXBuildNetworkInternal; service 2 with network 1 gives GXBuildServiceDeveloper. A per-mode
// object read through this key therefore needs its test values under the two network keys, as an
// entry under GXBuildServiceTest is not consulted.
QString GXBuildManager::hostKey() {
    return sharedManager()._options.service == 1 ? networkKey() : serviceKey();
}

QString GXBuildManager::parameter(const QString& key, const QString& subKey) const {
    const auto it = _dictionary.constFind(key);
    if (it == _dictionary.constEnd()) return {};
    const QVariant& value = *it;
    if (value.typeId() == QMetaType::QString) return value.toString();
    if (value.typeId() == QMetaType::QVariantMap && !subKey.isEmpty()) {
        const QVariant entry = value.toMap().value(subKey);
        if (entry.typeId() == QMetaType::QString) return entry.toString();
    }
    // Numbers, booleans and arrays end here too. A port written in the JSON as 5222 without quotes
    // is not a string, so chatPort() would give 0; it has to be written as "5222".
    return {};
}

QString GXBuildManager::parameterForKey(const QString& key, const QString& subKey) {
    return sharedManager().parameter(key, subKey);
}
// With an empty sub-key only a plain string can answer, so a setting read this way turns into
// empty text if the resource makes it a per-mode object.
QString GXBuildManager::parameterForKey(const QString& key) { return parameterForKey(key, QString()); }

// clang-format off
QString GXBuildManager::mainHost() { return parameterForKey("mainservicehost", hostKey()); }
// Getters that use serviceKey() ignore the network selector even in test mode, unlike those that
// use hostKey().
QString GXBuildManager::pushHost() { return parameterForKey("pushservicehost", serviceKey()); }
QString GXBuildManager::snsHost() { return parameterForKey("snsservicehost", serviceKey()); }
QString GXBuildManager::announceHost() { return parameterForKey("announceservicehost", serviceKey()); }
QString GXBuildManager::shareHost() { return parameterForKey("sharehost", serviceKey()); }
QString GXBuildManager::chatDomain() { return parameterForKey("chatdomain", serviceKey()); }
QString GXBuildManager::chatServer() { return parameterForKey("chatserver", serviceKey()); }
int GXBuildManager::chatPort() { return parameterForKey("chatport", serviceKey()).toInt(); }
QString GXBuildManager::umengAppID() { return parameterForKey("umengappid", serviceKey()); }
QString GXBuildManager::umengChannelID() { return parameterForKey("umengchannelid", channelKey()); }
QString GXBuildManager::tarvelPushClientKey() { return parameterForKey("tarvelpushclientkey", serviceKey()); }
QString GXBuildManager::tarvelProductCode() { return parameterForKey("tarvelproductcode"); }
QString GXBuildManager::schoolCode() { return parameterForKey("schoolcode"); }
QString GXBuildManager::ZULATKey() { return parameterForKey("zul_at"); }
QString GXBuildManager::ZULServiceIP() { return parameterForKey("zulserviceip", hostKey()); }
QString GXBuildManager::ZULFileServerIP() { return parameterForKey("zulfileserverip", hostKey()); }
QString GXBuildManager::ecomServiceIP() { return parameterForKey("ecomserviceip", hostKey()); }
QString GXBuildManager::ecomFileServerIP() { return parameterForKey("ecomfileserverip", hostKey()); }
QString GXBuildManager::heraldHost() { return parameterForKey("heraldhost", hostKey()); }
QString GXBuildManager::heraldAppID() { return parameterForKey("heraldappid"); }
int GXBuildManager::heraldMaxCount() { return parameterForKey("heraldmaxcount").toInt(); }
QString GXBuildManager::sinaAppKey() { return parameterForKey("sinappkey", accountKey()); }
QString GXBuildManager::sinaAPIHost() { return parameterForKey("sinaapihost", hostKey()); }
QString GXBuildManager::sinaAppSecret() { return parameterForKey("sinaappsecret", accountKey()); }
QString GXBuildManager::sinaRedirectURI() { return parameterForKey("sinaredirecturi", accountKey()); }
QString GXBuildManager::renrenAppID() { return parameterForKey("renrenappid"); }
QString GXBuildManager::renrenAppKey() { return parameterForKey("renrenappkey"); }
QString GXBuildManager::renrenAppSecretKey() { return parameterForKey("renrenappsecretkey"); }
QString GXBuildManager::tencentAppID() { return parameterForKey("tencentappid"); }
QString GXBuildManager::tencentAppKey() { return parameterForKey("tencentappkey"); }
QString GXBuildManager::tencentRedirectURI() { return parameterForKey("tencentredirecturi"); }
QString GXBuildManager::weixinAppID() { return parameterForKey("weixinappid"); }
QString GXBuildManager::weixinAppDesc() { return parameterForKey("weixinappdesc"); }
QString GXBuildManager::passwordAESKey() { return parameterForKey("passwordaeskey"); }
// clang-format on

QString GXBuildManager::temporaryFile(const QString& name) { return QDir(QDir::tempPath()).filePath(name); }

QString GXBuildManager::chatCaFile() {
    const QString value = parameterForKey(QStringLiteral("chatcafile"), serviceKey()).trimmed();
    if (value.isEmpty()) return {};
    const QString path = QDir::isAbsolutePath(value) ? value : temporaryFile(value);
    const QFileInfo file(path);
    // exists() follows links, so a link whose target is gone leaves here without a warning, and a
    // link to an existing file is refused further down.
    if (!file.exists()) return {};
    // Trusting a CA lets its holder speak for the chat server: only a file of the user's own that
    // nobody else may change (a shared temporary folder lets anyone create files there).
    const bool ownFile = file.ownerId() == static_cast<uint>(::getuid());
    // Either write bit is enough to refuse the file: mode 0664 fails on the group bit, mode 0644
    // passes this test.
    const bool othersWrite = file.permissions() & (QFile::WriteGroup | QFile::WriteOther);
    if (file.isSymLink() || !file.isFile() || !ownFile || othersWrite) {
        qCWarning(lcBuild) << "chat CA file not trusted (a link, not our own or writable by others):" << path;
        return {};
    }
    return path;
}

// The length is counted in UTF-8 bytes of the key as given, surrounding spaces included: ten
// three-byte characters make 30 and pass, eleven make 33 and fail. GXCrypto drops whatever lies
// beyond byte 32.
bool GXBuildManager::isPasswordAESKeyValid(const QString& key) {
    return !key.trimmed().isEmpty() && key.toUtf8().size() <= 32;
}

namespace {

// Looks the key up without a mode, so a limit has to be a plain string of digits. "64MB" does not
// parse, "0" is not positive and a number beyond 64 bits overflows: all three give the fallback.
// With largest at 2147483647, "3000000000" comes back as 2147483647.
qint64 sizeSetting(const char* key, qint64 fallback, qint64 largest) {
    bool ok = false;
    const qint64 value = GXBuildManager::parameterForKey(QString::fromLatin1(key)).trimmed().toLongLong(&ok);
    if (!ok || value <= 0) return fallback;
    return std::min(value, largest);
}

}  // namespace

// The upper bound keeps the result within a signed 32-bit integer, however large the setting.
qint64 GXBuildManager::thriftReplyMaxBytes() {
    return sizeSetting("thriftreplymaxbytes", kDefaultThriftReplyMaxBytes,
                       std::numeric_limits<qint32>::max());
}
// The bound is the type's own maximum, so a positive setting that parses is used unchanged.
qint64 GXBuildManager::jsonReplyMaxBytes() {
    return sizeSetting("jsonreplymaxbytes", kDefaultJSONReplyMaxBytes, std::numeric_limits<qint64>::max());
}
qint64 GXBuildManager::downloadMaxBytes() {
    return sizeSetting("downloadmaxbytes", kDefaultDownloadMaxBytes, std::numeric_limits<qint64>::max());
}
// The limit applies to each cache folder separately: at the default of 200 MiB, two folders may
// hold 400 MiB together.
qint64 GXBuildManager::pictureCacheMaxBytes() {
    return sizeSetting("picturecachemaxbytes", kDefaultPictureCacheMaxBytes,
                       std::numeric_limits<qint64>::max());
}
