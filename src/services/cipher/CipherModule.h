#pragma once

#include <QtGlobal>

// The functions the cipher module (campus_cipher) gives, resolved by name where it is loaded.
extern "C" {
// One AES-256-CBC pass with PKCS#7 padding: key is 32 bytes, iv 16; output has room for
// inputLength + 16 bytes. 1 on success, with *outputLength set; 0 on any failure.
using CampusCipherAes256Cbc = int (*)(int encrypt, const unsigned char* key, const unsigned char* iv,
                                      const unsigned char* input, int inputLength, unsigned char* output,
                                      int* outputLength);
// length bytes from the system's secure random source; 1 on success, 0 on failure.
using CampusCipherRandom = int (*)(unsigned char* output, int length);
}
