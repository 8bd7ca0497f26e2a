#pragma once

#include <gloox/tlsbase.h>

#include <cstdint>
#include <string>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;
typedef struct bio_st BIO;

// gloox's TLS layer on OpenSSL, fed through memory buffers: gloox hands it the bytes read from
// the socket (decrypt) and the stanzas to send (encrypt); it hands back plain text to parse and
// records to write.
//
// The server's certificate must verify against the given CA certificates and name the server
// (the chat domain) given at construction; otherwise the handshake fails and gloox closes the
// connection without having sent anything but the handshake. Only TLS 1.2 and later.
//
// gloox may tear the session down (cleanup()) from inside any callback this layer makes, e.g. when
// a handshake failure or a stanza ends the connection: after each callback the layer checks
// whether that happened and then touches nothing of the session any more.
class GlooxOpenSslTls final : public gloox::TLSBase {
public:
    GlooxOpenSslTls(gloox::TLSHandler* handler, const std::string& server);
    ~GlooxOpenSslTls() override;
    GlooxOpenSslTls(const GlooxOpenSslTls&) = delete;
    GlooxOpenSslTls& operator=(const GlooxOpenSslTls&) = delete;

    bool init(const std::string& clientKey = gloox::EmptyString,
              const std::string& clientCerts = gloox::EmptyString,
              const gloox::StringList& cacerts = gloox::StringList()) override;
    bool encrypt(const std::string& data) override;
    int decrypt(const std::string& data) override;
    void cleanup() override;
    bool handshake() override;
    void setCACerts(const gloox::StringList& cacerts) override;
    void setClientCert(const std::string& clientKey, const std::string& clientCerts) override;

    // While held, stanzas to send are gathered; the release encrypts them as one and hands the
    // records to gloox in one piece (one socket write for a whole burst of receipts). What is
    // held when the session ends is dropped with it.
    void hold();
    void release();

private:
    // Runs the handshake as far as the buffered input allows; false once the session is gone.
    bool continueHandshake();
    // Hands what the server sent, decrypted, to gloox; false once the session is gone.
    bool readPlainText();
    // Hands the records OpenSSL wrote to gloox for sending; false once the session is gone.
    bool flushRecords();
    void fillCertInfo();
    bool loadCaCertificates();

    SSL_CTX* _context = nullptr;
    SSL* _ssl = nullptr;
    BIO* _input = nullptr;   // owned by _ssl
    BIO* _output = nullptr;  // owned by _ssl
    bool _handshaking = false;
    bool _held = false;
    std::string _heldText;
    // Moves on at every cleanup(), so a callback that ended the session is noticed.
    std::uint64_t _generation = 0;
};
