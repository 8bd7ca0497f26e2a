// docs/peers.md's table of what each action changes is every endpoint of the demo peers that
// changes something: every path the running demo registers on its HTTP server and every method of
// every Thrift service it installs either reads (the list below, each checked still registered) or
// has its row, named in the row's first cell as the table writes endpoints ("postService
// `setFavorite`", "Thrift news `subscribeOneSource`", "`/sns/oauth/updateUser`").
#include "support/TourFixture.h"

#include "peers/HttpTestServer.h"
#include "peers/ThriftTestServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::tourPeers;

// The endpoints that change nothing: HTTP paths as registered (a prefix ending in '*'), Thrift
// methods as "<service>.<method>".
const char* const kReaders[] = {
#include "PeersReadingEndpoints.inc"
};

QString sourceFile(const QString& relative) {
    QFile file(QStringLiteral(CAMPUS_SOURCE_DIR) + '/' + relative);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The first cells of the rows of the tables of what each action changes.
QStringList endpointCells(const QString& doc) {
    QStringList cells;
    bool inSection = false;
    for (const QString& line : doc.split('\n')) {
        if (line.startsWith(QLatin1String("## ")))
            inSection = line.startsWith(QLatin1String("## What each action changes"));
        if (!inSection || !line.startsWith(QLatin1String("| ")) ||
            line.startsWith(QLatin1String("| Endpoint |")))
            continue;
        const QStringList parts = line.split('|');
        if (parts.size() > 2) cells << parts.at(1).trimmed();
    }
    return cells;
}

// The methods of each service of the interface files, by the name the platform serves it under
// (its first letter small: "oNewsService").
QMap<QString, QStringList> thriftMethods() {
    QMap<QString, QStringList> methods;
    static const QRegularExpression service(QStringLiteral("service\\s+(\\w+)\\s*\\{([^}]*)\\}"));
    static const QRegularExpression method(QStringLiteral("(\\w+)\\s*\\("));
    const QDir root(QStringLiteral(CAMPUS_SOURCE_DIR "/src/interfaces"));
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& name : QDir(root.filePath(folder)).entryList({QStringLiteral("*.thrift")})) {
            const QString idl = sourceFile(QStringLiteral("src/interfaces/%1/%2").arg(folder, name));
            for (auto s = service.globalMatch(idl); s.hasNext();) {
                const auto found = s.next();
                QString served = found.captured(1);
                served[0] = served[0].toLower();
                for (const QString& line : found.captured(2).split('\n')) {
                    const QString code = line.section(QStringLiteral("//"), 0, 0);
                    // The method's name is the word before its first parenthesis.
                    if (const auto m = method.match(code); m.hasMatch()) methods[served] << m.captured(1);
                }
            }
        }
    return methods;
}

// The name in backticks, or written with its plural ("`updateItem(s)`" names updateItem and
// updateItems).
bool inBackticks(const QString& cell, const QString& name) {
    if (cell.contains('`' + name + '`') || cell.contains('`' + name + "(s)`")) return true;
    return name.endsWith('s') && cell.contains('`' + name.chopped(1) + "(s)`");
}

// Whether a row names the HTTP path: the path itself, or its method after its service's name.
bool hasRow(const QStringList& cells, const QString& path) {
    QString plain = path;
    if (plain.endsWith('*')) plain.chop(1);
    const QStringList segments = plain.split('/', Qt::SkipEmptyParts);
    const QString method = segments.isEmpty() ? QString() : segments.last();
    QString service;
    for (const QString& segment : segments)
        if (segment.endsWith(QLatin1String("Service"))) service = segment;
    return std::any_of(cells.begin(), cells.end(), [&](const QString& cell) {
        if (inBackticks(cell, plain)) return true;
        return !service.isEmpty() && inBackticks(cell, method) &&
               cell.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(service)));
    });
}

bool hasThriftRow(const QStringList& cells, const QString& service, const QString& method) {
    return std::any_of(cells.begin(), cells.end(), [&](const QString& cell) {
        return inBackticks(cell, service + '.' + method) ||
               (cell.contains(QLatin1String("Thrift")) && inBackticks(cell, method));
    });
}

TEST(PeersDoc, EveryChangingEndpointTheDemoRegistersHasItsRow) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    const QStringList cells = endpointCells(sourceFile(QStringLiteral("docs/peers.md")));
    ASSERT_GT(cells.size(), 20) << "docs/peers.md has no table of what each action changes";
    QSet<QString> readers;
    for (const char* reader : kReaders) readers.insert(QString::fromUtf8(reader));

    QStringList withoutRow;
    QSet<QString> registered;
    for (const auto& [method, path] : tourPeers()->http.routes()) {
        registered.insert(path);
        if (!readers.contains(path) && !hasRow(cells, path))
            withoutRow << QString::fromLatin1(method) + ' ' + path;
    }
    const QMap<QString, QStringList> methods = thriftMethods();
    for (const QString& service : tourPeers()->thrift.services()) {
        // A service of plain bodies (no interface file) is one endpoint, named by itself.
        if (!methods.contains(service)) {
            registered.insert(service);
            const bool named = std::any_of(cells.begin(), cells.end(),
                                           [&](const QString& cell) { return inBackticks(cell, service); });
            if (!readers.contains(service) && !named) withoutRow << "thrift " + service;
            continue;
        }
        for (const QString& method : methods.value(service)) {
            registered.insert(service + '.' + method);
            if (!readers.contains(service + '.' + method) && !hasThriftRow(cells, service, method))
                withoutRow << "thrift " + service + '.' + method;
        }
    }
    withoutRow.removeDuplicates();
    EXPECT_EQ(withoutRow.join('\n').toStdString(), std::string())
        << "endpoints registered without a row in docs/peers.md (or a place among the readers)";
    QStringList stale;
    for (const QString& reader : readers)
        if (!registered.contains(reader)) stale << reader;
    stale.sort();
    EXPECT_EQ(stale.join('\n').toStdString(), std::string()) << "readers the demo no longer registers";
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
