#pragma once

#include <QString>

namespace testing_support {

// Certificates for the chat server's TLS cases, made with the openssl tool in a folder of the
// caller's (the test's temporary folder): a trusted test CA and server certificates that are
// good, from another CA, for another host, expired, not yet valid or self-signed.
class TestCertificates final {
public:
    enum class Kind { Trusted, UnknownCa, WrongHost, Expired, NotYetValid, SelfSigned };

    TestCertificates(QString folder, QString host);
    // Makes every file; false with errorString() when openssl failed.
    bool make();

    QString caCertificate() const;  // the CA the client trusts
    QString certificate(Kind kind) const;
    QString key() const;  // one server key for all of them
    QString errorString() const { return _error; }

private:
    bool run(const QStringList& arguments);
    QString _folder;
    QString _host;
    QString _error;
};

}  // namespace testing_support
