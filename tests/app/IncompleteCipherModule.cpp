// A real library in the place of the cipher module that lacks one of its functions (the random
// bytes): the start must refuse it as it refuses a file that is no library.
#include "services/cipher/CipherModule.h"

extern "C" Q_DECL_EXPORT int campus_cipher_aes256cbc(int, const unsigned char*, const unsigned char*,
                                                     const unsigned char*, int, unsigned char*, int*) {
    return 0;
}
