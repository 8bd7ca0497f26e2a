/*
 * Pins down which request headers ThriftHTTPClient builds and when it refuses to send. Headers and
 * cookies go in as dictionaries and come back through requestHeaders(), so these rules are checked
 * without a flush. The cookies join into a single Cookie header that follows the named ones. The
 * last test covers the blocking call itself.
 */
#include "services/ServiceAPIManager.h"
#include "services/ThriftHTTPClient.h"

#include <gtest/gtest.h>

#include <thrift/transport/TTransportException.h>

namespace {
namespace CAMPUS_TEST_FILE {

using Headers = QList<QPair<QByteArray, QByteArray>>;

TEST(ThriftHTTPClientTest, HeadersReplaceByNameAndCookiesMakeOneHeader) {
    ThriftHTTPClient transport(QUrl("http://127.0.0.1:1/service/x"));
    // ZUL-AT comes twice: the later a2 takes over the first one's place, so the order stays
    // ZUL-AT, ZUL-DM.
    transport.setHeaders({ServiceAPIManager::cookieDicWithValue("a1", "ZUL-AT", "d"),
                          ServiceAPIManager::cookieDicWithValue("m1", "ZUL-DM", "d"),
                          ServiceAPIManager::cookieDicWithValue("a2", "ZUL-AT", "d")});
    transport.setCookies(
        {QVariantMap{{ThriftHTTPClient::kName, "idSession"}, {ThriftHTTPClient::kValue, "s1"}},
         QVariantMap{{ThriftHTTPClient::kName, "lang"},
                     {ThriftHTTPClient::kValue, "zh"},
                     {ThriftHTTPClient::kPath, "/"}}});
    EXPECT_EQ(transport.requestHeaders(),
              (Headers{{"ZUL-AT", "a2"}, {"ZUL-DM", "m1"}, {"Cookie", "idSession=s1; lang=zh"}}));
}

TEST(ThriftHTTPClientTest, AHeaderDictionaryCarriesOnlyWhatWasGiven) {
    const QVariantMap full = ServiceAPIManager::cookieDicWithValue("v", "n", "d");
    EXPECT_EQ(full, (QVariantMap{{"Value", "v"}, {"Name", "n"}, {"Domain", "d"}, {"Path", "/"}}));
    // A null domain leaves the Domain key out altogether, while Path is filled in as "/" either
    // way.
    EXPECT_EQ(ServiceAPIManager::cookieDicWithValue("v", "n", QString()),
              (QVariantMap{{"Value", "v"}, {"Name", "n"}, {"Path", "/"}}));
}

// Found by fuzzing: a Set-Cookie value may hold a CR ("a=b\rX: y" parses as value "b\rX: y"),
// which in a Cookie header would end it early. Such cookies are not sent.
TEST(ThriftHTTPClientTest, CookiesThatCannotTravelInAHeaderAreLeftOut) {
    const auto cookie = [](const QString& name, const QString& value) {
        return QVariantMap{{ThriftHTTPClient::kName, name}, {ThriftHTTPClient::kValue, value}};
    };
    ThriftHTTPClient transport(QUrl("http://127.0.0.1:1/service/x"));
    // The refused cookies have CR, LF, NUL or a semicolon in the value, or an equals sign or a
    // space in the name. The explicit length 3 keeps the NUL inside the text.
    transport.setCookies({cookie("ok", "1"), cookie("a", "b\rX: y"), cookie("c", "d\ne"),
                          cookie("f", "g;h=i"), cookie("j=k", "l"), cookie("m n", "o"),
                          cookie("nul", QString::fromLatin1("p\0q", 3)), cookie("idSession", "s-1")});
    EXPECT_EQ(transport.requestHeaders(), (Headers{{"Cookie", "ok=1; idSession=s-1"}}));
}

TEST(ThriftHTTPClientTest, RefusesToBlockTheMainThread) {
    ThriftHTTPClient transport(QUrl("http://127.0.0.1:1/service/x"));
    const uint8_t byte = 1;
    // The buffered byte gives flush() something to send.
    transport.write(&byte, 1);
    EXPECT_THROW(transport.flush(), apache::thrift::transport::TTransportException);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
