// The cipher module: AES-256-CBC and random bytes through OpenSSL's libcrypto, loaded by GXCrypto
// the first time a stored password is encrypted or decrypted, so no start maps libcrypto (its
// relocations alone are some 1.4 MB of a start's memory).
#include "services/cipher/CipherModule.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

extern "C" Q_DECL_EXPORT int campus_cipher_aes256cbc(int encrypt, const unsigned char* key,
                                                     const unsigned char* iv, const unsigned char* input,
                                                     int inputLength, unsigned char* output,
                                                     int* outputLength) {
    *outputLength = 0;
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) return 0;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) return 0;
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(context.get(), output, &written, input, inputLength) != 1) return 0;
    if (EVP_CipherFinal_ex(context.get(), output + written, &tail) != 1) return 0;
    *outputLength = written + tail;
    return 1;
}

extern "C" Q_DECL_EXPORT int campus_cipher_random(unsigned char* output, int length) {
    return RAND_bytes(output, length) == 1 ? 1 : 0;
}
