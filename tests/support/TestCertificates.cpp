/*
 * Runs the openssl tool to make two test CAs, one server key and a certificate for each kind of
 * the enum. make() writes the settings files, then runs the commands in an order where later ones
 * use files of earlier ones; the first failure ends the chain and leaves its message in the error
 * string. certificate() only builds a path, so the file is there once make() has succeeded.
 */
#include "support/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace testing_support {

namespace {

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(text) == text.size();
}

// -nodes leaves the private key unencrypted, so openssl does not stop to ask for a passphrase.
const QStringList kEcKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

}  // namespace

TestCertificates::TestCertificates(QString folder, QString host)
    : _folder(std::move(folder)), _host(std::move(host)) {}

bool TestCertificates::run(const QStringList& arguments) {
    QProcess process;
    // The commands and ca.cnf name their files relative to this folder.
    process.setWorkingDirectory(_folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        _error =
            QStringLiteral("openssl %1: %2").arg(arguments.join(' '), QString::fromUtf8(process.readAll()));
        return false;
    }
    return true;
}

QString TestCertificates::caCertificate() const { return _folder + "/ca.crt"; }
QString TestCertificates::key() const { return _folder + "/server.key"; }

QString TestCertificates::certificate(Kind kind) const {
    switch (kind) {
        case Kind::Trusted:
            return _folder + "/trusted.crt";
        case Kind::UnknownCa:
            return _folder + "/unknown-ca.crt";
        case Kind::WrongHost:
            return _folder + "/wrong-host.crt";
        case Kind::Expired:
            return _folder + "/expired.crt";
        case Kind::NotYetValid:
            return _folder + "/not-yet-valid.crt";
        case Kind::SelfSigned:
            return _folder + "/self-signed.crt";
    }
    return {};
}

bool TestCertificates::make() {
    // openssl ca stores a copy of each certificate it signs here and fails if the folder is
    // missing.
    QDir().mkpath(_folder + "/newcerts");
    const QByteArray host = _host.toUtf8();
    // The empty index and the serial are written anew on each call, so a second make() does not
    // build on the first. Serials are hexadecimal, and the five signings below take 1000 to 1004.
    // unique_subject=no is needed because the same server request is signed four times.
    if (!writeFile(_folder + "/index.txt", "") || !writeFile(_folder + "/serial", "1000\n") ||
        !writeFile(
            _folder + "/server.ext",
            "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:" + host + "\n") ||
        !writeFile(_folder + "/other.ext",
                   "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:elsewhere."
                   "example\n") ||
        !writeFile(_folder + "/ca.cnf",
                   "[ca]\ndefault_ca=testca\n[testca]\ndir=.\ndatabase=index.txt\nnew_certs_dir=newcerts\n"
                   "serial=serial\ndefault_md=sha256\npolicy=anything\nunique_subject=no\n"
                   "[anything]\ncommonName=supplied\n")) {
        _error = QStringLiteral("cannot write the certificate settings");
        return false;
    }
    const auto ca = [this](const QString& name, const QString& cn) {
        return run(QStringList{"req", "-x509"} + kEcKey +
                   QStringList{"-keyout", name + ".key", "-out", name + ".crt", "-days", "2", "-subj",
                               "/CN=" + cn, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                               "keyUsage=critical,keyCertSign,cRLSign"});
    };
    // openssl ca takes explicit start and end dates, which the expired and not yet valid cases
    // need; -batch keeps it from waiting for a confirmation.
    const auto sign = [this](const QString& caName, const QString& csr, const QString& out,
                             const QString& ext, const QString& start, const QString& end) {
        return run({"ca", "-batch", "-notext", "-config", "ca.cnf", "-cert", caName + ".crt", "-keyfile",
                    caName + ".key", "-in", csr, "-out", out, "-extfile", ext, "-startdate", start,
                    "-enddate", end});
    };
    const QString now = "20200101000000Z";  // well before any test run
    const QString later = "20991231000000Z";
    // The signed cases each change one thing from the trusted one: other-ca as the signer, another
    // host name in request and extensions, an end on 1 February 2020, or a start in 2090.
    return ca("ca", "Campus Test CA") && ca("other-ca", "Another Test CA") &&
           run(QStringList{"req"} + kEcKey +
               QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=" + _host}) &&
           run({"req", "-new", "-key", "server.key", "-out", "other.csr", "-subj",
                "/CN=elsewhere.example"}) &&
           sign("ca", "server.csr", "trusted.crt", "server.ext", now, later) &&
           sign("other-ca", "server.csr", "unknown-ca.crt", "server.ext", now, later) &&
           sign("ca", "other.csr", "wrong-host.crt", "other.ext", now, later) &&
           sign("ca", "server.csr", "expired.crt", "server.ext", "20200101000000Z", "20200201000000Z") &&
           sign("ca", "server.csr", "not-yet-valid.crt", "server.ext", "20900101000000Z", later) &&
           run({"req", "-x509", "-new", "-key", "server.key", "-out", "self-signed.crt", "-days", "2",
                "-subj", "/CN=" + _host, "-addext", "subjectAltName=DNS:" + _host});
}

}  // namespace testing_support
