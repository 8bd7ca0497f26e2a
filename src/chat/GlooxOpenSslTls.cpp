/*
 * Runs a TLS client session entirely in memory. Bytes from the socket enter through decrypt(),
 * which feeds the input buffer and then drives either the handshake or the reading of plain text.
 * encrypt() and OpenSSL's own replies fill the output buffer, which flushRecords() empties into
 * gloox's handler. init() or setCACerts() must have loaded a CA file before handshake() can start,
 * and encrypt() refuses data until the handshake is done. The context outlives sessions, while
 * cleanup() ends one session and moves the generation counter that methods compare after a
 * callback.
 */
#include "chat/GlooxOpenSslTls.h"

#include <gloox/tlshandler.h>

#include <QLoggingCategory>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <utility>

Q_LOGGING_CATEGORY(lcChatTls, "campus.chat.tls")

namespace {

// The result is a set of flags: an expired certificate gives CertInvalid and CertExpired together.
// Every refusal carries CertInvalid, so comparing with CertOk is enough to tell success; codes
// without a flag of their own give CertInvalid alone.
int certStatusFor(long verifyResult) {
    switch (verifyResult) {
        case X509_V_OK:
            return gloox::CertOk;
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return gloox::CertInvalid | gloox::CertExpired;
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return gloox::CertInvalid | gloox::CertNotActive;
        case X509_V_ERR_HOSTNAME_MISMATCH:
            return gloox::CertInvalid | gloox::CertWrongPeer;
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
            return gloox::CertInvalid | gloox::CertSignerUnknown;
        case X509_V_ERR_INVALID_CA:
            return gloox::CertInvalid | gloox::CertSignerNotCa;
        case X509_V_ERR_CERT_REVOKED:
            return gloox::CertInvalid | gloox::CertRevoked;
        default:
            return gloox::CertInvalid;
    }
}

// Certificate times are UTC, hence timegm() and not mktime(), which would apply the local zone. A
// missing or unreadable time gives 0.
int unixTime(const ASN1_TIME* time) {
    if (!time) return 0;
    std::tm parts{};
    if (ASN1_TIME_to_tm(time, &parts) != 1) return 0;
    return static_cast<int>(timegm(&parts));
}

// Names longer than 511 characters are cut, as the buffer also holds the terminator.
std::string nameText(const X509_NAME* name) {
    if (!name) return {};
    char buffer[512] = {};
    X509_NAME_oneline(name, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

GlooxOpenSslTls::GlooxOpenSslTls(gloox::TLSHandler* handler, const std::string& server)
    : gloox::TLSBase(handler, server) {}

GlooxOpenSslTls::~GlooxOpenSslTls() {
    cleanup();
    if (_context) SSL_CTX_free(_context);
}

bool GlooxOpenSslTls::init(const std::string& clientKey, const std::string& clientCerts,
                           const gloox::StringList& cacerts) {
    // Once valid, a repeated call ignores its arguments; setCACerts() is the way to change the CA
    // files then.
    if (m_valid) return true;
    _context = SSL_CTX_new(TLS_client_method());
    if (!_context) return false;
    SSL_CTX_set_min_proto_version(_context, TLS1_2_VERSION);
    // With no callback to overrule it, a failed verification makes SSL_do_handshake() fail, which
    // continueHandshake() reports.
    SSL_CTX_set_verify(_context, SSL_VERIFY_PEER, nullptr);
    // Renegotiation and compression are not needed by a chat stream.
    SSL_CTX_set_options(_context, SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION);
    m_clientKey = clientKey;
    m_clientCerts = clientCerts;
    // An empty list keeps the files an earlier setCACerts() stored.
    if (!cacerts.empty()) m_cacerts = cacerts;
    m_valid = loadCaCertificates();
    return m_valid;
}

void GlooxOpenSslTls::setCACerts(const gloox::StringList& cacerts) {
    m_cacerts = cacerts;
    // Before init() there is no context to load into; the list is only kept, and init() loads it.
    if (_context) m_valid = loadCaCertificates();
}

void GlooxOpenSslTls::setClientCert(const std::string& clientKey, const std::string& clientCerts) {
    // The chat server does not ask for client certificates; nothing is sent even if one is set.
    m_clientKey = clientKey;
    m_clientCerts = clientCerts;
}

// One readable file is enough: with three files and one unreadable, loaded is 2 and the result
// true. With none, the empty store still replaces the old one, and the false result keeps
// handshake() from starting.
bool GlooxOpenSslTls::loadCaCertificates() {
    // A fresh store: only the CA certificates given now are trusted.
    X509_STORE* store = X509_STORE_new();
    if (!store) return false;
    int loaded = 0;
    for (const std::string& file : m_cacerts) {
        if (X509_STORE_load_file(store, file.c_str()) == 1) {
            ++loaded;
        } else {
            qCWarning(lcChatTls) << "CA certificates not readable:" << QString::fromStdString(file);
        }
    }
    // Errors left in the thread's queue by an unreadable file would confuse a later
    // SSL_get_error().
    ERR_clear_error();
    SSL_CTX_set_cert_store(_context, store);  // the context owns it
    return loaded > 0;
}

// True means only that the handshake began; its outcome arrives through handleHandshakeResult(),
// possibly before this returns.
bool GlooxOpenSslTls::handshake() {
    if (!m_handler) return false;
    cleanup();
    if (!m_valid || !_context) {
        // No CA certificate to verify against: nothing can be trusted, the connection ends.
        qCWarning(lcChatTls) << "no CA certificates for the chat server's certificate";
        m_certInfo = gloox::CertInfo{};
        m_certInfo.status = gloox::CertInvalid;
        m_handler->handleHandshakeResult(this, false, m_certInfo);
        return false;
    }
    _ssl = SSL_new(_context);
    _input = BIO_new(BIO_s_mem());
    _output = BIO_new(BIO_s_mem());
    if (!_ssl || !_input || !_output) {
        // Until SSL_set_bio() the session does not own the buffers, so they are freed by hand and
        // the pointers cleared before cleanup().
        if (_input) BIO_free(_input);
        if (_output) BIO_free(_output);
        _input = _output = nullptr;
        cleanup();
        m_handler->handleHandshakeResult(this, false, m_certInfo);
        return false;
    }
    SSL_set_bio(_ssl, _input, _output);
    SSL_set_connect_state(_ssl);
    // The certificate must name the chat domain; the name also goes out as SNI.
    SSL_set_tlsext_host_name(_ssl, m_server.c_str());
    // A wildcard must be a whole label: *.example.com can match, www*.example.com cannot.
    SSL_set_hostflags(_ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (SSL_set1_host(_ssl, m_server.c_str()) != 1) {
        cleanup();
        m_handler->handleHandshakeResult(this, false, m_certInfo);
        return false;
    }
    // Set before the first step, since decrypt() relies on it to route the server's answer back
    // into the handshake. That first step finds no input, sends the opening record and waits.
    _handshaking = true;
    continueHandshake();
    return true;
}

bool GlooxOpenSslTls::continueHandshake() {
    const std::uint64_t generation = _generation;
    const int result = SSL_do_handshake(_ssl);
    // The next handshake record, or the alert that ends it, goes out in either case.
    if (!flushRecords()) return false;
    if (result == 1) {
        // Both flags change before the callback, so gloox can already call encrypt() from inside
        // it.
        _handshaking = false;
        m_secure = true;
        fillCertInfo();
        m_handler->handleHandshakeResult(this, true, m_certInfo);
        return generation == _generation;
    }
    const int error = SSL_get_error(_ssl, result);
    // Not a failure: more bytes are needed, and the next decrypt() resumes here.
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return true;
    const long verify = SSL_get_verify_result(_ssl);
    if (verify != X509_V_OK) {
        qCWarning(lcChatTls) << "chat server certificate refused:" << X509_verify_cert_error_string(verify);
    } else {
        char reason[256] = {};
        ERR_error_string_n(ERR_peek_last_error(), reason, sizeof reason);
        qCWarning(lcChatTls) << "TLS handshake failed:" << reason;
    }
    ERR_clear_error();
    _handshaking = false;
    m_certInfo = gloox::CertInfo{};
    m_certInfo.status = certStatusFor(verify);
    m_handler->handleHandshakeResult(this, false, m_certInfo);
    return false;
}

void GlooxOpenSslTls::fillCertInfo() {
    m_certInfo = gloox::CertInfo{};
    const long verify = SSL_get_verify_result(_ssl);
    m_certInfo.status = certStatusFor(verify);
    m_certInfo.chain = verify == X509_V_OK;
    // This call returns a reference of our own, hence X509_free(). The names and times belong to
    // the certificate and are converted before that.
    if (X509* peer = SSL_get1_peer_certificate(_ssl)) {
        m_certInfo.issuer = nameText(X509_get_issuer_name(peer));
        m_certInfo.server = m_server;
        m_certInfo.date_from = unixTime(X509_get0_notBefore(peer));
        m_certInfo.date_to = unixTime(X509_get0_notAfter(peer));
        X509_free(peer);
    } else {
        m_certInfo.status = gloox::CertInvalid;  // a session without a certificate is not trusted
        m_certInfo.chain = false;
    }
    m_certInfo.protocol = SSL_get_version(_ssl);
    m_certInfo.cipher = SSL_get_cipher_name(_ssl);
    m_certInfo.compression = "NULL";
}

// Returns the full size whenever the bytes were taken, even if they only advanced the handshake or
// ended the session; -1 means no session or a failed buffer write.
int GlooxOpenSslTls::decrypt(const std::string& data) {
    if (!_ssl) return -1;
    // Empty data skips the write, whose result of 0 would count as a failure.
    if (!data.empty() && BIO_write(_input, data.data(), static_cast<int>(data.size())) <= 0) return -1;
    if (_handshaking && !continueHandshake()) return static_cast<int>(data.size());
    if (_handshaking) return static_cast<int>(data.size());
    // Reached also right after the handshake completes, because the same chunk may already hold
    // application data.
    readPlainText();
    return static_cast<int>(data.size());
}

// Gathers everything readable before making a callback, since a callback may free the session the
// loop reads from. For example, 40000 bytes sent as records of 16384, 16384 and 7232 reach gloox
// as one string.
bool GlooxOpenSslTls::readPlainText() {
    const std::uint64_t generation = _generation;
    std::string plain;
    char buffer[16 * 1024];
    for (;;) {
        const int read = SSL_read(_ssl, buffer, sizeof buffer);
        if (read > 0) {
            plain.append(buffer, static_cast<size_t>(read));
            continue;
        }
        const int error = SSL_get_error(_ssl, read);
        // The usual way out: the input buffer holds no further complete record.
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) break;
        // The server closed the TLS session or sent something broken: what was read still counts;
        // the connection's end comes from the socket.
        if (error != SSL_ERROR_ZERO_RETURN) {
            char reason[256] = {};
            ERR_error_string_n(ERR_peek_last_error(), reason, sizeof reason);
            qCWarning(lcChatTls) << "TLS read failed:" << reason;
        }
        ERR_clear_error();
        break;
    }
    // TLS 1.3 may answer while reading (key updates).
    if (!flushRecords()) return false;
    if (!plain.empty()) m_handler->handleDecryptedData(this, plain);
    return generation == _generation;
}

void GlooxOpenSslTls::hold() { _held = true; }

void GlooxOpenSslTls::release() {
    if (!_held) return;
    _held = false;
    // The hold is lifted and the text moved out first; otherwise encrypt() would just append it to
    // _heldText again.
    const std::string text = std::exchange(_heldText, {});
    if (!text.empty()) encrypt(text);
}

bool GlooxOpenSslTls::encrypt(const std::string& data) {
    // Checked before the hold, so text is gathered only in an established session. While held,
    // true means queued, not sent.
    if (!_ssl || !m_secure || _handshaking) return false;
    if (_held) {
        _heldText += data;
        return true;
    }
    size_t written = 0;
    while (written < data.size()) {
        const int result = SSL_write(_ssl, data.data() + written, static_cast<int>(data.size() - written));
        if (result <= 0) {
            ERR_clear_error();
            return false;
        }
        written += static_cast<size_t>(result);
    }
    return flushRecords();
}

// The records are copied out of the buffer before the callback, which may free it. If the
// generation was 3 on entry and the callback runs cleanup(), it is 4 afterwards and the result is
// false. Nothing pending counts as success.
bool GlooxOpenSslTls::flushRecords() {
    const std::uint64_t generation = _generation;
    if (!_output) return false;
    const int pending = static_cast<int>(BIO_ctrl_pending(_output));
    if (pending <= 0) return true;
    std::string records(static_cast<size_t>(pending), '\0');
    const int read = BIO_read(_output, records.data(), pending);
    if (read <= 0) return true;
    records.resize(static_cast<size_t>(read));
    m_handler->handleEncryptedData(this, records);
    return generation == _generation;
}

// Can be called repeatedly or without a session. The context, the CA list and m_valid stay, so
// handshake() can start anew.
void GlooxOpenSslTls::cleanup() {
    ++_generation;
    if (_ssl) SSL_free(_ssl);  // frees both memory buffers
    _ssl = nullptr;
    _input = nullptr;
    _output = nullptr;
    _handshaking = false;
    _held = false;
    _heldText.clear();
    m_secure = false;
}
