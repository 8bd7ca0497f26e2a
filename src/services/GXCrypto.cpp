#include "services/GXCrypto.h"

#include "platform/Bundle.h"
#include "services/cipher/CipherModule.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QNetworkInterface>

#include <mutex>

Q_LOGGING_CATEGORY(lcCrypto, "campus.services.crypto")

namespace {

constexpr int kKeyBytes = 32;
constexpr int kBlockBytes = 16;

QByteArray keyBytes(const QString& key) {
    QByteArray bytes = key.toUtf8().left(kKeyBytes);
    bytes.append(QByteArray(kKeyBytes - bytes.size(), '\0'));
    return bytes;
}

// The cipher module's functions. A start without a usable module says so and ends; should it still
// fail to load later (replaced under the running program), that use fails and the next one tries
// again, so a module put back in place serves the rest of the run. Once loaded it stays loaded.
struct CipherModule {
    CampusCipherAes256Cbc aes = nullptr;
    CampusCipherRandom random = nullptr;
};

std::mutex g_moduleMutex;
CipherModule g_module;
QString g_moduleFile;  // tests: a module file in place of the program's own

CipherModule cipherModule() {
    std::lock_guard lock(g_moduleMutex);
    if (g_module.aes && g_module.random) return g_module;
    const auto resolve = [](const char* symbol) {
        return g_moduleFile.isEmpty() ? pf::Bundle::resolveInModule(QStringLiteral("campus_cipher"), symbol)
                                      : pf::Bundle::resolveInFile(g_moduleFile, symbol);
    };
    CipherModule found;
    found.aes = reinterpret_cast<CampusCipherAes256Cbc>(resolve("campus_cipher_aes256cbc"));
    found.random = reinterpret_cast<CampusCipherRandom>(resolve("campus_cipher_random"));
    if (!found.aes || !found.random) {
        qCWarning(lcCrypto) << "no usable cipher module: passwords cannot be kept";
        return {};
    }
    g_module = found;
    return found;
}

// One AES-256-CBC pass with PKCS#7 padding; false on any failure.
bool runCipher(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& input,
               QByteArray& output) {
    const CipherModule module = cipherModule();
    if (!module.aes) return false;
    output.resize(input.size() + kBlockBytes);
    int length = 0;
    if (module.aes(encrypt ? 1 : 0, reinterpret_cast<const unsigned char*>(key.constData()),
                   reinterpret_cast<const unsigned char*>(iv.constData()),
                   reinterpret_cast<const unsigned char*>(input.constData()), int(input.size()),
                   reinterpret_cast<unsigned char*>(output.data()), &length) != 1) {
        output.clear();
        return false;
    }
    output.resize(length);
    return true;
}

// Bytes from the system's secure random source; false where there are none.
bool randomBytes(QByteArray& bytes) {
    const CipherModule module = cipherModule();
    return module.random &&
           module.random(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size())) == 1;
}

}  // namespace

QString GXCrypto::aesEncrypt(const QString& plainText, const QString& key) {
    if (plainText.isEmpty()) return {};
    QByteArray iv(kBlockBytes, '\0');
    if (!randomBytes(iv)) return {};
    QByteArray cipher;
    if (!runCipher(true, keyBytes(key), iv, plainText.toUtf8(), cipher)) return {};
    return QString::fromLatin1((iv + cipher).toBase64());
}

QString GXCrypto::aesDecrypt(const QString& base64Text, const QString& key) {
    if (base64Text.isEmpty()) return {};
    const auto decoded =
        QByteArray::fromBase64Encoding(base64Text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    const QByteArray bytes = *decoded;
    if (bytes.size() < 2 * kBlockBytes || bytes.size() % kBlockBytes != 0) return {};
    QByteArray plain;
    if (!runCipher(false, keyBytes(key), bytes.left(kBlockBytes), bytes.mid(kBlockBytes), plain)) {
        return {};
    }
    return QString::fromUtf8(plain);
}

void GXCrypto::setCipherModuleFileForTesting(const QString& path) {
    std::lock_guard lock(g_moduleMutex);
    g_moduleFile = path;
    g_module = {};
}

QString GXCrypto::md5(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString GXCrypto::macaddress() {
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
        QString address = interface.hardwareAddress();
        address.remove(':');
        if (address.size() == 12 && address != "000000000000") return address.toLower();
    }
    qCInfo(lcCrypto) << "Error: no hardware address";
    return {};
}
