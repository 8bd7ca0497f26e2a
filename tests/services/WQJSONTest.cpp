/*
 * Checks how JSON replies become Qt values, from the envelope around a reply down to single keys
 * and raw parsing. The envelope and getter tests run tables of bodies through WQJSON and compare
 * flags, texts and nulls. The JsonVariantReader tests hold the one-pass reader to QJsonDocument:
 * it may decline a body, but what it does read must match in type and value at every depth. They
 * share sameVariant and expectSameAsTheDocumentReader for that. Some bodies are read in a set
 * order, because the reader keeps keys from one call to the next.
 */
#include "services/WQJSON.h"

#include "services/JsonVariantReader.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cmath>
#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

// One body and the envelope expected from it. Where present is false the reader must return null,
// and the fields after it are not looked at.
struct EnvelopeCase {
    const char* name;
    QByteArray body;
    bool present;
    bool state;
    bool status;
    QString message;
    QVariant data;  // invalid = absent
    // gtest finds this by argument lookup and prints the case's name in a failure instead of the
    // raw bytes of the structure.
    friend void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }
};

class WQJSONEnvelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(WQJSONEnvelope, ReadsTheEnvelope) {
    const EnvelopeCase& c = GetParam();
    const auto envelope = WQJSON::wqjsonFromData(c.body);
    // Stops the case when presence is wrong, so the getters below are not called on a null
    // envelope.
    ASSERT_EQ(envelope != nullptr, c.present);
    if (!envelope) return;
    EXPECT_EQ(envelope->state(), c.state);
    EXPECT_EQ(envelope->status(), c.status);
    // Success needs both flags: refusedSession has state 1 but status 0 and so is not successful.
    EXPECT_EQ(envelope->isSuccessful(), c.state && c.status);
    EXPECT_EQ(envelope->message(), c.message);
    // Checked apart from the text, because QString's == calls a null string and an empty one
    // equal. A missing or null msg must come out as empty, not null.
    EXPECT_FALSE(envelope->message().isNull());
    EXPECT_EQ(envelope->data(), c.data);
}

// Flags count as set for 1 or "1" only among these cases: 2, 0, null and 1e121 all give false. A
// message that is a number becomes its text (404 gives "404"), and an array gives its last
// element. Without an object under "json" at the top level there is no envelope at all. The case
// names become part of the test names, so they must be unique and keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Bodies, WQJSONEnvelope,
    ::testing::Values(
        EnvelopeCase{"success", R"({"json":{"state":1,"status":1,"msg":"ok","data":{"a":1}}})", true, true,
                     true, "ok", QVariantMap{{"a", 1.0}}},
        EnvelopeCase{
            "stringStateNoMsgNoData", R"({"json":{"state":"1","status":1}})", true, true, true, "", {}},
        EnvelopeCase{"stateTwoIsNo", R"({"json":{"state":2,"status":1}})", true, false, true, "", {}},
        EnvelopeCase{"refusedSession",
                     R"({"json":{"state":1,"status":0,"msg":"expired"}})",
                     true,
                     true,
                     false,
                     "expired",
                     {}},
        EnvelopeCase{"nullMembers",
                     R"({"json":{"state":null,"status":null,"msg":null,"data":null}})",
                     true,
                     false,
                     false,
                     "",
                     {}},
        EnvelopeCase{
            "msgAsNumber", R"({"json":{"state":0,"status":1,"msg":404}})", true, false, true, "404", {}},
        EnvelopeCase{"msgAsArrayGivesLast",
                     R"({"json":{"state":0,"status":1,"msg":["a","b"]}})",
                     true,
                     false,
                     true,
                     "b",
                     {}},
        EnvelopeCase{"dataList", R"({"json":{"state":1,"status":1,"data":[1,[2]]}})", true, true, true, "",
                     QVariantList{1.0, QVariantList{2.0}}},
        EnvelopeCase{"dataText", R"({"json":{"state":1,"status":1,"data":"x"}})", true, true, true, "",
                     QString("x")},
        EnvelopeCase{"jsonNull", R"({"json":null})", false, false, false, "", {}},
        EnvelopeCase{"jsonMissing", R"({"state":1,"status":1})", false, false, false, "", {}},
        EnvelopeCase{"jsonNotObject", R"({"json":[1]})", false, false, false, "", {}},
        EnvelopeCase{"topLevelArray", R"([{"json":{}}])", false, false, false, "", {}},
        EnvelopeCase{"notJSON", "<html>502</html>", false, false, false, "", {}},
        EnvelopeCase{"empty", "", false, false, false, "", {}},
        EnvelopeCase{"notUTF8", "{\"json\":{\"msg\":\"\xff\xfe\"}}", false, false, false, "", {}},
        // Found by fuzzing: numbers beyond 64 bits were converted out of range (undefined).
        EnvelopeCase{"stateBeyond64Bits",
                     R"({"json":{"state":1e121,"status":-1e308,"msg":1e308}})",
                     true,
                     false,
                     false,
                     "1e+308",
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A dictionary as JSON with what both getters must give for "k". An invalid value goes with a null
// text, which is how callers see that nothing usable was there.
struct GetterCase {
    const char* name;
    const char* json;  // the dictionary, read under key "k"
    QVariant value;
    QString text;
    friend void PrintTo(const GetterCase& c, std::ostream* os) { *os << c.name; }
};

class WQJSONGetters : public ::testing::TestWithParam<GetterCase> {};

TEST_P(WQJSONGetters, ReadsNullSafe) {
    // A parsed document is used, so that numbers, nulls and containers reach the getters in the
    // types Qt gives them.
    const QVariantMap dictionary = QJsonDocument::fromJson(GetParam().json).toVariant().toMap();
    EXPECT_EQ(WQValueForKey(dictionary, "k"), GetParam().value);
    EXPECT_EQ(WQStringForKey(dictionary, "k"), GetParam().text);
    // Equality alone would let "" pass for a null text, so nullness is compared as well. The
    // emptyText case depends on it: "" in the JSON reads as nothing.
    EXPECT_EQ(WQStringForKey(dictionary, "k").isNull(), GetParam().text.isNull());
}

// A container stands for its last element: [1,2,3] gives 3, and an object with one entry gives
// that entry's value. If the last element is itself a container or null, the result is nothing,
// with no search further back. The 64-bit edge is tried on both sides: 9223372036854775808 is one
// above the largest signed value and prints in the rounded form of a double, while its negative
// just fits and prints in full.
INSTANTIATE_TEST_SUITE_P(
    Values, WQJSONGetters,
    ::testing::Values(GetterCase{"text", R"({"k":"abc"})", QString("abc"), "abc"},
                      GetterCase{"integer", R"({"k":12})", 12.0, "12"},
                      GetterCase{"fraction", R"({"k":0.5})", 0.5, "0.5"},
                      GetterCase{"missing", R"({"x":1})", {}, QString()},
                      GetterCase{"null", R"({"k":null})", {}, QString()},
                      GetterCase{"emptyText", R"({"k":""})", {}, QString()},
                      GetterCase{"arrayOfNumbersGivesLast", R"({"k":[1,2,3]})", 3.0, "3"},
                      GetterCase{"arrayEndingInArray", R"({"k":[1,[2]]})", {}, QString()},
                      GetterCase{"arrayEndingInObject", R"({"k":[1,{"a":2}]})", {}, QString()},
                      GetterCase{"emptyArray", R"({"k":[]})", {}, QString()},
                      GetterCase{"arrayEndingInNull", R"({"k":[1,null]})", {}, QString()},
                      GetterCase{"oneEntryObject", R"({"k":{"only":"v"}})", QString("v"), "v"},
                      GetterCase{"objectEndingInContainer", R"({"k":{"a":[1]}})", {}, QString()},
                      GetterCase{"emptyObject", R"({"k":{}})", {}, QString()},
                      // Found by fuzzing: numbers beyond 64 bits were converted out of range.
                      GetterCase{"beyond64Bits", R"({"k":1e308})", 1e308, "1e+308"},
                      GetterCase{"justBeyond64Bits", R"({"k":9223372036854775808})", 9223372036854775808.0,
                                 "9223372036854776000"},
                      GetterCase{"lowest64Bits", R"({"k":-9223372036854775808})", -9223372036854775808.0,
                                 "-9223372036854775808"}),
    [](const auto& info) { return std::string(info.param.name); });

// Same type and value all the way down (QVariant's == calls 1 and 1.0 equal).
bool sameVariant(const QVariant& a, const QVariant& b) {
    // Comparing the types first keeps an integer 1 apart from a double 1.0.
    if (a.typeId() != b.typeId()) return false;
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap ma = a.toMap(), mb = b.toMap();
        // QMap gives its keys sorted, so equal lists mean equal key sets. The lookup below then
        // cannot miss and compare against a default value.
        if (ma.keys() != mb.keys()) return false;
        for (auto it = ma.cbegin(); it != ma.cend(); ++it)
            if (!sameVariant(it.value(), mb.value(it.key()))) return false;
        return true;
    }
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size()) return false;
        for (qsizetype i = 0; i < la.size(); ++i)
            if (!sameVariant(la[i], lb[i])) return false;
        return true;
    }
    // The sign bit tells -0.0 from 0.0, which == calls equal.
    if (a.typeId() == QMetaType::Double)
        return a.toDouble() == b.toDouble() && std::signbit(a.toDouble()) == std::signbit(b.toDouble());
    return a == b;
}

// What the one-pass reader gives for a body: nothing (left to the document reader) or exactly
// what QJsonDocument gives.
void expectSameAsTheDocumentReader(const QByteArray& body, bool expectRead) {
    // Adds the body to the failures reported below, since many bodies run through this one
    // function.
    SCOPED_TRACE(body.toStdString());
    const std::optional<QVariantMap> read = JsonVariantReader::readObject(body);
    EXPECT_EQ(read.has_value(), expectRead);
    // A declined body has nothing to compare; that it was meant to be declined is already checked
    // above.
    if (!read) return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Whatever the one-pass reader accepts must be valid for the document reader too, so it may be
    // stricter but not looser.
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    ASSERT_TRUE(doc.isObject());
    EXPECT_TRUE(sameVariant(QVariant(*read), QVariant(doc.object().toVariantMap())));
}

TEST(JsonVariantReader, ReadsStrictJsonAsTheDocumentReaderDoesAndLeavesTheRestToIt) {
    const struct {
        const char* body;
        bool read;
    } cases[] = {
        {R"({"a":1,"b":1.0,"c":-0,"d":1e2,"e":null,"f":true,"g":false,"k":-1.5e-3,"l":0.1,"m":2.5E+3})",
         true},
        {R"({"big":123456789012345678,"neg":-123456789012345678,"half":4.5e15,"frac":1e-7})", true},
        {R"({"h":"x","i":[1,"2",[],{}],"j":{"z":{"y":[null]}},"":""})", true},
        {R"(  {"a" : [ 1 , 2 ] ,"b":	{ } }  )", true},
        {R"({"a":1,"a":2,"b":{"c":1},"b":[3]})", true},
        {R"({"t":"中文\"\\\/\b\f\n\r\t\u00e9\u4e2d","u":"同学"})", true},
        {R"({"v":"\u0041\u007f\u0080\u07ff\u0800\uffff\u00E9x","":1,"w":{"":2}})", true},
        {R"({"json":{"state":1,"status":1,"msg":"","data":[{"id":1},{"id":2,"x":"y"}]}})", true},
        // Left to the document reader: outside the strict grammar or the integer range, escaped
        // surrogates and NUL, raw control characters, unknown escapes, anything after the object.
        {R"({"g":12345678901234567890})", false},
        {R"({"g":1e300})", false},
        {R"({"z":1.})", false},
        {R"({"z":.5})", false},
        {R"({"z":01})", false},
        {R"({"x":"\ud83d\ude00"})", false},
        {R"({"x":"\u0000"})", false},
        {"{\"z\":\"a\tb\"}", false},
        {R"({"z":"\x"})", false},
        {R"({"z":1} x)", false},
        {R"([1,2])", false},
        {"{\"z\":\"\xff\"}", false},
        {R"({"z":tru})", false},
        {R"({"z":1,})", false},
    };
    for (const auto& c : cases) expectSameAsTheDocumentReader(QByteArray(c.body), c.read);
}

// Chinese text takes a third of the bytes it is written in: a page of posts keeps no room of a unit
// a byte behind every string, plain or escaped, value or key; the text itself is the same.
TEST(JsonVariantReader, ChineseTextKeepsRoomNearItsLength) {
    // 21 characters three times over make 63 UTF-16 units but 189 bytes of UTF-8. Room reserved by
    // the byte count would leave 126 units unused.
    const QString post = QString::fromUtf8("今天的校园活动很精彩，图书馆晚上十点关门。").repeated(3);
    // Every %1 is replaced, so the same text serves as a plain value, twice in an escaped one, and
    // as a key. The \n is still a backslash and an n here, and the reader has to decode it.
    const QByteArray body =
        QStringLiteral(R"({"plain":"%1","escaped":"%1\n%1","%1":1,"short":"同学"})").arg(post).toUtf8();
    const std::optional<QVariantMap> read = JsonVariantReader::readObject(body);
    ASSERT_TRUE(read.has_value());
    const QString plain = read->value("plain").toString();
    const QString escaped = read->value("escaped").toString();
    EXPECT_EQ(plain, post);
    EXPECT_EQ(escaped, post + "\n" + post);
    EXPECT_EQ(read->value("short").toString(), QString::fromUtf8("同学"));
    EXPECT_TRUE(read->contains(post));
    // The map sorts its keys and the other three are ASCII, so lastKey() is the Chinese one.
    // Copies of a QString share its buffer, so capacity() shows what the reader reserved.
    for (const QString& text : {plain, escaped, read->lastKey()})
        EXPECT_LT(text.capacity() - text.size(), 16);
}

TEST(JsonVariantReader, RandomDocumentsReadAsTheDocumentReaderReadsThem) {
    // A fixed seed gives the same documents in each run, so a failure can be repeated.
    QRandomGenerator random(20261213);
    // Includes an empty key and characters that must be escaped. "id" is listed twice and so is
    // drawn more often.
    const QStringList words{"id", "名字", "a\"b", "x\\y", "", "tab\tin", "é", "content", "id"};
    // A std::function, so that the lambda can call itself. Past depth 3 only the first five
    // choices, all scalars, remain, which ends the recursion.
    std::function<QJsonValue(int)> value = [&](int depth) -> QJsonValue {
        switch (random.bounded(depth > 3 ? 5 : 7)) {
            case 0:
                // Shifting right by 1 to 39 bits keeps the number below 2^63, so neither the
                // conversion nor the change of sign can overflow, and the sizes range from small
                // to nearly the full width.
                return QJsonValue(qint64(random.generate64() >> random.bounded(1, 40)) *
                                  (random.bounded(2) ? 1 : -1));
            case 1:
                // Scales a number between -0.5 and 0.5 by 10^-8 up to 10^15, for fractions both
                // with and without an exponent.
                return QJsonValue((random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-8, 16)));
            case 2:
                return QJsonValue(words[random.bounded(words.size())] + QString::number(random.bounded(3)));
            case 3:
                return random.bounded(2) ? QJsonValue(true) : QJsonValue(QJsonValue::Null);
            case 4:
                return QJsonValue(false);
            case 5: {
                QJsonArray list;
                for (int i = random.bounded(4); i > 0; --i) list.append(value(depth + 1));
                return list;
            }
            default: {
                QJsonObject object;
                // Inserting a key again replaces its value, so these documents hold no repeated
                // keys; the tests with fixed bodies cover those.
                for (int i = random.bounded(5); i > 0; --i)
                    object.insert(words[random.bounded(words.size())], value(depth + 1));
                return object;
            }
        }
    };
    int read = 0;
    for (int round = 0; round < 300; ++round) {
        QJsonObject object;
        for (int i = random.bounded(1, 6); i > 0; --i)
            object.insert(words[random.bounded(words.size())], value(1));
        // Alternates compact and indented output, so whitespace between tokens is covered too.
        const QByteArray body =
            QJsonDocument(object).toJson(round % 2 ? QJsonDocument::Compact : QJsonDocument::Indented);
        const std::optional<QVariantMap> fast = JsonVariantReader::readObject(body);
        // Declining is allowed here and only lowers the count, which the check after the loop
        // keeps above 250 of 300.
        if (!fast) continue;
        ++read;
        ASSERT_TRUE(
            sameVariant(QVariant(*fast), QVariant(QJsonDocument::fromJson(body).object().toVariantMap())))
            << body.toStdString();
    }
    // Documents written by Qt are strict JSON: the one-pass reader reads nearly all of them.
    EXPECT_GT(read, 250);
}

// Pages repeat keys and short values from item to item: equal values are shared, keys are put at
// the end of their object first, and arrays wait on one stack. Items that break the pattern
// (other orders, repeated keys, equal lengths with other bytes, other types in the same place,
// nested arrays) still read as the document reader reads them.
TEST(JsonVariantReader, RepeatedShapesReadAsTheDocumentReaderReadsThem) {
    // In the first body "a" arrives after "b" and has to move in front of it. In the third a later
    // "a" replaces an earlier one even with another type. "a\/b" and "a/b" differ in bytes but
    // must give the same text.
    const std::string bodies[] = {
        R"({"d":[{"b":1,"a":"x"},{"a":"x","b":1},{"b":"y","a":2},{"c":0,"a":"x","b":"x"}]})",
        R"({"d":[{"a":1,"c":2},{"a":1,"b":0,"c":2},{"a":1,"c":2,"b":3},{"a":1,"c":2},{"d":1,"c":2},{"c":1,"a":2}]})",
        R"({"d":[{"a":1,"b":2,"a":"z"},{"a":1,"b":2,"a":[1]},{"b":{"a":1,"a":2},"a":{}}]})",
        R"({"v":["ab","ba","ab","abc","ab","","a\/b","a/b","同学","同学","ab"],"w":"ab","ab":"ab"})",
        R"({"v":[[1,[2,[3,[]]],[]],[],[[["x"]],"x"],[{"a":[1,2]},{"a":[]}],[null,true,false,0]]})",
        // Values at and past the length that is shared.
        R"({"l":[")" + std::string(64, 'x') + R"(",")" + std::string(64, 'x') + R"(",")" +
            std::string(65, 'x') + R"(",")" + std::string(65, 'x') + R"("]})",
    };
    for (const std::string& body : bodies)
        expectSameAsTheDocumentReader(QByteArray::fromStdString(body), true);
    // Many short values of one length, so that different bytes meet in the same place.
    QByteArray many = "{\"v\":[";
    // The factor and the prime 10007 scatter the indexes: 0, 1, 2 give "0", "7919", "5831". The
    // 1013 distinct texts repeat after 1013 items, so each one comes two or three times among its
    // neighbours.
    for (int i = 0; i < 3000; ++i)
        many += (i ? ",\"" : "\"") + QByteArray::number(i % 1013 * 7919 % 10007) + "\"";
    expectSameAsTheDocumentReader(many + "]}", true);
}

// The process keeps the first few thousand short keys it meets and shares them without reference
// counting: a reply with more distinct keys than it keeps, or longer ones, still reads right, and
// so do the replies after it; every key's text ends with a NUL, as a string's text does.
TEST(JsonVariantReader, KeysPastTheKeptOnesReadRight) {
    // 3000 distinct short keys, then a key of 49 letters and a Chinese one, both used again in a
    // nested object.
    QByteArray many = "{";
    for (int i = 0; i < 3000; ++i)
        many += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":" + QByteArray::number(i);
    many += ",\"" + QByteArray(49, 'l') + "\":{\"" + QByteArray(49, 'l') + "\":1},\"名字\":[{\"名字\":2}]}";
    const QByteArray after = R"({"k1":{"k2999":"x","zz-new":[{"k1":1}]},"名字":1})";
    // The order matters, as kept keys outlive a call: the second body mixes known keys with a new
    // one, and the third repeats the first with the store already filled.
    for (const QByteArray& body : {many, after, many}) {
        expectSameAsTheDocumentReader(body, true);
        const std::optional<QVariantMap> read = JsonVariantReader::readObject(body);
        ASSERT_TRUE(read);
        // Reads the unit just past the text through the raw pointer, which is where code taking
        // constData() as a terminated string would look.
        for (const QString& key : read->keys())
            EXPECT_EQ(key.constData()[key.size()], QChar(0)) << key.toStdString();
    }
}

TEST(WQJSONText, LogFormLeavesOutThePayload) {
    const auto envelope =
        WQJSON::wqjsonFromData(R"({"json":{"state":1,"status":0,"msg":"m","data":{"key":"secret"}}})");
    ASSERT_TRUE(envelope);
    // The exact text is fixed, including the leading newline and the spaces between the two flags.
    EXPECT_EQ(envelope->logDescription(), "\n state : 1   status : 0\n msg : m");
    EXPECT_FALSE(envelope->logDescription().contains("secret"));
    EXPECT_TRUE(envelope->description().contains("secret"));
    // Setting a null message must keep the rule that message() is empty but not null, just as for
    // a parsed reply.
    envelope->setMessage(QString());
    EXPECT_EQ(envelope->message(), "");
    EXPECT_FALSE(envelope->message().isNull());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
