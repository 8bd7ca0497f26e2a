#pragma once

#include <QByteArray>
#include <QString>

// Encryption of the stored login password and the digests of the terminal record.
class GXCrypto final {
public:
    // AES-256-CBC of the text's UTF-8 bytes with a random IV, as Base64 of IV + ciphertext. The key
    // text's UTF-8 bytes, cut or padded with zero bytes to 32, are the key. Empty for empty text.
    static QString aesEncrypt(const QString& plainText, const QString& key);
    // The text back, or an empty text when it cannot be decrypted (wrong key, damaged, empty).
    static QString aesDecrypt(const QString& base64Text, const QString& key);
    // Both fail (an empty text) while the cipher module does not load; each use tries it again.
    // Tests: the cipher from this module file instead of the program's (empty: its own again).
    static void setCipherModuleFileForTesting(const QString& path);
    // MD5 of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
    static QString md5(const QString& text);
    // The hardware address of the first network interface that has one (loopback excluded), as
    // 12 lower-case hexadecimal digits; empty when there is none.
    static QString macaddress();
};
