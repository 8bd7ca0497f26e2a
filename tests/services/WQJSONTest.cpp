#include "services/WQJSON.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

struct EnvelopeCase {
    const char* name;
    QByteArray body;
    bool present;
    bool state;
    bool status;
    QString message;
    QVariant data;  // invalid = absent
    friend void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }
};

class WQJSONEnvelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(WQJSONEnvelope, ReadsTheEnvelope) {
    const EnvelopeCase& c = GetParam();
    const auto envelope = WQJSON::wqjsonFromData(c.body);
    ASSERT_EQ(envelope != nullptr, c.present);
    if (!envelope) return;
    EXPECT_EQ(envelope->state(), c.state);
    EXPECT_EQ(envelope->status(), c.status);
    EXPECT_EQ(envelope->isSuccessful(), c.state && c.status);
    EXPECT_EQ(envelope->message(), c.message);
    EXPECT_FALSE(envelope->message().isNull());
    EXPECT_EQ(envelope->data(), c.data);
}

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

struct GetterCase {
    const char* name;
    const char* json;  // the dictionary, read under key "k"
    QVariant value;
    QString text;
    friend void PrintTo(const GetterCase& c, std::ostream* os) { *os << c.name; }
};

class WQJSONGetters : public ::testing::TestWithParam<GetterCase> {};

TEST_P(WQJSONGetters, ReadsNullSafe) {
    const QVariantMap dictionary = QJsonDocument::fromJson(GetParam().json).toVariant().toMap();
    EXPECT_EQ(WQValueForKey(dictionary, "k"), GetParam().value);
    EXPECT_EQ(WQStringForKey(dictionary, "k"), GetParam().text);
    EXPECT_EQ(WQStringForKey(dictionary, "k").isNull(), GetParam().text.isNull());
}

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

TEST(WQJSONCount, CountsWideCharactersTwice) {
    const struct {
        QString text;
        qint32 count;
    } cases[] = {
        {"", 0},
        {QString(), 0},
        {"abc", 3},
        {QString::fromUtf8("abc中"), 5},
        {QString::fromUtf8("é\u00ff"), 2},
        {QString::fromUtf8("\u0100"), 2},
        {QString::fromUtf8("😀"), 4},  // two UTF-16 units
    };
    for (const auto& c : cases)
        EXPECT_EQ(WQJSON::countWithTheString(c.text), c.count) << c.text.toStdString();
}

TEST(WQJSONText, LogFormLeavesOutThePayload) {
    const auto envelope =
        WQJSON::wqjsonFromData(R"({"json":{"state":1,"status":0,"msg":"m","data":{"key":"secret"}}})");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->logDescription(), "\n state : 1   status : 0\n msg : m");
    EXPECT_FALSE(envelope->logDescription().contains("secret"));
    EXPECT_TRUE(envelope->description().contains("secret"));
    envelope->setMessage(QString());
    EXPECT_EQ(envelope->message(), "");
    EXPECT_FALSE(envelope->message().isNull());
}

}  // namespace
