#include "services/GXCrypto.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QNetworkInterface>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

Q_LOGGING_CATEGORY(lcCrypto, "campus.services.crypto")

namespace {

constexpr int kKeyBytes = 32;
constexpr int kBlockBytes = 16;

QByteArray keyBytes(const QString& key) {
    QByteArray bytes = key.toUtf8().left(kKeyBytes);
    bytes.append(QByteArray(kKeyBytes - bytes.size(), '\0'));
    return bytes;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One AES-256-CBC pass with PKCS#7 padding; false on any failure.
bool runCipher(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& input,
               QByteArray& output) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) return false;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                          reinterpret_cast<const unsigned char*>(key.constData()),
                          reinterpret_cast<const unsigned char*>(iv.constData()), encrypt ? 1 : 0) != 1) {
        return false;
    }
    output.resize(input.size() + kBlockBytes);
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.constData()), int(input.size())) != 1) {
        return false;
    }
    if (EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(output.data()) + written, &tail) !=
        1) {
        return false;
    }
    output.resize(written + tail);
    return true;
}

}  // namespace

QString GXCrypto::aesEncrypt(const QString& plainText, const QString& key) {
    if (plainText.isEmpty()) return {};
    QByteArray iv(kBlockBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kBlockBytes) != 1) return {};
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
