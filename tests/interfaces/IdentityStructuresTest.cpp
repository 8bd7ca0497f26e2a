// The generated identity, school-standard, session and shared structures: what a structure writes,
// how it reads a reply (lenient: unknown and mistyped fields skipped), its description and its
// keyed archive.
#include "ThriftTestSupport.h"

#include "interfaces/identity/Domain.h"
#include "interfaces/identity/Identity.h"
#include "interfaces/identity/Profiles.h"
#include "interfaces/identity/Session.h"
#include "interfaces/identity/Standard.h"
#include "interfaces/identity/Type.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace thrift_test;
using namespace ::apache::thrift::protocol;

namespace {

// Each row defers building a structure through fresh(), so the loop constructs, encodes and
// compares it under the row's name. The expected side comes from zeroFieldsHex, which writes a
// zero for each listed field and then the stop byte. TCredential, for example, gives 11 + 11 + 7 +
// 1 = 30 bytes: two i64 fields and one i32 field, each with a three-byte header, and the stop.
TEST(IdentityStructuresTest, FreshStructuresWriteExactlyTheirDefaultedFields) {
    struct Case {
        const char* name;
        std::function<std::string()> written;
        std::string expected;
    };
    // Ids missing from a row must stay off the wire, so giving a structure another default means
    // changing its row. Where the expectation is "00", the structure starts with nothing to write
    // and sends the stop byte alone.
    const Case cases[] = {
        {"TCredential", fresh<IdentityTCredential>(), zeroFieldsHex({{1, T_I64}, {2, T_I64}, {3, T_I32}})},
        {"OUser", fresh<IdentityOUser>(),
         zeroFieldsHex({{1, T_I64}, {6, T_I16}, {7, T_I64}, {9, T_I64}, {14, T_I64}, {17, T_I64}})},
        {"TUser", fresh<IdentityTUser>(),
         zeroFieldsHex({{1, T_I64}, {4, T_I16}, {5, T_I64}, {16, T_I64}, {17, T_I64}})},
        {"TUserCert", fresh<IdentityTUserCert>(), zeroFieldsHex({{1, T_I64}, {2, T_I64}, {5, T_I64}})},
        {"TUserCerts", fresh<IdentityTUserCerts>(), zeroFieldsHex({{1, T_I64}, {5, T_I32}})},
        {"TUserSchool", fresh<IdentityTUserSchool>(), zeroFieldsHex({{1, T_I64}, {3, T_I64}})},
        {"TUserContact", fresh<IdentityTUserContact>(), zeroFieldsHex({{1, T_I64}})},
        {"TUserExtra", fresh<IdentityTUserExtra>(), zeroFieldsHex({{1, T_I64}, {2, T_I64}})},
        {"TUserTime", fresh<IdentityTUserTime>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {3, T_I64}, {4, T_I64}, {5, T_I64}})},
        {"TUserDataOptions", fresh<IdentityTUserDataOptions>(),
         zeroFieldsHex(
             {{1, T_BOOL}, {2, T_BOOL}, {3, T_BOOL}, {4, T_BOOL}, {5, T_BOOL}, {6, T_BOOL}, {7, T_BOOL}})},
        {"TAccount", fresh<IdentityTAccount>(), zeroFieldsHex({{1, T_I64}, {4, T_I32}})},
        {"TAccountDataOptions", fresh<IdentityTAccountDataOptions>(),
         zeroFieldsHex({{1, T_BOOL}, {3, T_BOOL}, {4, T_BOOL}, {5, T_BOOL}})},
        {"TRole", fresh<IdentityTRole>(), zeroFieldsHex({{1, T_I64}, {2, T_I64}, {9, T_I16}})},
        {"TPrivilege", fresh<IdentityTPrivilege>(), zeroFieldsHex({{1, T_I64}})},
        {"TAccountTime", fresh<IdentityTAccountTime>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {3, T_I64}, {4, T_I64}, {5, T_I64}})},
        {"TRegion", fresh<StandardTRegion>(), zeroFieldsHex({{1, T_I64}, {2, T_I64}})},
        {"TDepartment", fresh<StandardTDepartment>(), zeroFieldsHex({{1, T_I64}, {2, T_I64}})},
        {"TSchool", fresh<StandardTSchool>(), zeroFieldsHex({{1, T_I64}})},
        {"TSpecialty", fresh<StandardTSpecialty>(), zeroFieldsHex({{1, T_I64}})},
        {"TProfiles", fresh<ProfilesTProfiles>(), "00"},
        {"TProfilesIndexField", fresh<ProfilesTProfilesIndexField>(), "00"},
        {"TRange", fresh<TypeTRange>(), zeroFieldsHex({{1, T_I64}, {3, T_I64}})},
        {"TStackTrace", fresh<TypeTStackTrace>(), zeroFieldsHex({{4, T_I32}})},
        {"TZulException", fresh<TypeTZulException>(), "00"},
        {"TSessionDataOptions", fresh<SessionTSessionDataOptions>(),
         zeroFieldsHex({{1, T_BOOL}, {3, T_BOOL}, {4, T_BOOL}, {5, T_BOOL}, {6, T_BOOL}})},
        {"TTerminalEnvironment", fresh<SessionTTerminalEnvironment>(),
         zeroFieldsHex({{1, T_I64}, {12, T_DOUBLE}, {13, T_DOUBLE}})},
        {"TSchoolQuery", fresh<DomainTSchoolQuery>(), zeroFieldsHex({{1, T_I64}, {2, T_I32}, {3, T_I32}})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written(), c.expected) << c.name;
}

// Being set and being written are separate: a string or map must be set and also hold a value to
// reach the wire. The rows compare the bytes, and the checks after the loop look at the flags,
// which the bytes cannot show.
TEST(IdentityStructuresTest, CredentialWritesSetFieldsAndSkipsNullObjects) {
    IdentityTCredential named;
    named.setName("n");
    named.setValue("v");
    // The full constructor marks a nullopt map as set, which is why attributes0IsSet() holds below
    // while no field 6 appears in the bytes.
    const IdentityTCredential designated(0, 0, 7, "n", "v", std::nullopt);
    IdentityTCredential nullName(0, 0, 8, std::nullopt, std::nullopt, std::nullopt);
    IdentityTCredential emptyMap;
    // An empty map is a value, unlike nullopt, so it is written: type 0D, id 00 06, key and value
    // types 0B 0B, then a four-byte count of zero.
    emptyMap.setAttributes0(std::map<std::string, std::string>());
    IdentityTCredential unsetScalar;
    unsetScalar.setAccountId(42);
    unsetScalar.unsetAccountId();

    // Stops after the header of field 3 (08 for i32, id 00 03). Each row that uses it appends the
    // four value bytes, so type 7 appears as 00 00 00 07.
    const std::string header = "0A 00 01 00 00 00 00 00 00 00 00 0A 00 02 00 00 00 00 00 00 00 00 08 00 03 ";
    // Field 4 and then field 5, each as type 0B, a two-byte id, a four-byte length of 1 and one
    // character: 6E is n and 76 is v.
    const std::string nameValue = "0B 00 04 00 00 00 01 6E 0B 00 05 00 00 00 01 76 ";
    struct Case {
        const char* name;
        // A reference, so the credentials above must outlive the table.
        const IdentityTCredential& credential;
        std::string expected;
    };
    // The last row spells out its bytes in full because header includes field 2, which the unset
    // accountId drops.
    const Case cases[] = {
        {"init, then name and value", named, header + "00 00 00 00 " + nameValue + "00"},
        {"designated, null map", designated, header + "00 00 00 07 " + nameValue + "00"},
        {"null strings set", nullName, header + "00 00 00 08 00"},
        {"empty map set", emptyMap, header + "00 00 00 00 0D 00 06 0B 0B 00 00 00 00 00"},
        {"scalar unset", unsetScalar, "0A 00 01 00 00 00 00 00 00 00 00 08 00 03 00 00 00 00 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(toHex(encode(c.credential)), c.expected) << c.name;

    EXPECT_TRUE(nullName.nameIsSet());
    EXPECT_TRUE(designated.attributes0IsSet());
    EXPECT_FALSE(unsetScalar.accountIdIsSet());
    EXPECT_EQ(unsetScalar.accountId(), 42);  // unsetting a number keeps its value readable
}

// A reader that cannot use a field still has to consume exactly the bytes that the type on the
// wire announces, or the fields after it are read from the wrong place.
TEST(IdentityStructuresTest, ReadingSkipsUnknownIdsAndMistypedFields) {
    const std::string bytes = wire([](TProtocol& p) {
        // The binary protocol writes nothing for the start of a struct or for a field's name, so
        // these names do not reach the bytes and other fixtures leave this call out.
        p.writeStructBegin("TCredential");
        p.writeFieldBegin("", T_STRING, 99);  // unknown id
        p.writeString("later version");
        // Skipping goes by the type sent, so eight bytes must be consumed here. Taking four, as
        // the declared i32 would, leaves the reader in the middle of the value.
        p.writeFieldBegin("", T_I64, 3);  // type is i32
        p.writeI64(5);
        p.writeFieldBegin("", T_LIST, 4);  // name is a string
        p.writeListBegin(T_STRING, 1);
        p.writeString("x");
        // A valid field after the three skipped ones: it reads correctly if the skips ended at the
        // right byte.
        p.writeFieldBegin("", T_STRING, 5);
        p.writeString("secret");
        p.writeFieldStop();
    });
    const auto credential = decode<IdentityTCredential>(bytes);
    EXPECT_TRUE(credential.typeIsSet());  // the default of -init, not the mistyped 5
    EXPECT_EQ(credential.type(), 0);
    EXPECT_FALSE(credential.nameIsSet());
    EXPECT_EQ(credential.value(), std::optional<std::string>("secret"));
    EXPECT_FALSE(credential.attributes0IsSet());
}

// Fields that arrive for a nested record are laid over that record's own defaults, just as they
// are for the outermost structure.
TEST(IdentityStructuresTest, NestedRecordsStartFromTheirDefaults) {
    const std::string bytes = wire([](TProtocol& p) {
        p.writeFieldBegin("", T_STRUCT, 7);  // schoolInfo with only schoolName
        p.writeFieldBegin("", T_STRING, 8);
        p.writeString("North Campus");
        p.writeFieldStop();
        p.writeFieldBegin("", T_STRUCT, 11);  // timeInfo with nothing
        p.writeFieldStop();
        p.writeFieldBegin("", T_I16, 6);  // gender is i32
        p.writeI16(2);
        p.writeFieldBegin("", T_STRUCT, 8);  // certInfo whose certs arrive as a set
        p.writeFieldBegin("", T_SET, 4);
        // The set announces one struct, and the stop that follows directly is that struct, empty.
        // The stop after "Li" ends certInfo, and the last one ends the user.
        p.writeSetBegin(T_STRUCT, 1);
        p.writeFieldStop();
        p.writeFieldBegin("", T_STRING, 2);
        p.writeString("Li");
        p.writeFieldStop();
        p.writeFieldStop();
    });
    const auto user = decode<IdentityTUser>(bytes);
    ASSERT_TRUE(user.schoolInfo());
    // uid and enterDate were not sent, so their flags come from the nested record's defaults.
    EXPECT_TRUE(user.schoolInfo()->uidIsSet());
    EXPECT_TRUE(user.schoolInfo()->enterDateIsSet());
    EXPECT_EQ(user.schoolInfo()->schoolName(), std::optional<std::string>("North Campus"));
    ASSERT_TRUE(user.timeInfo());
    EXPECT_TRUE(user.timeInfo()->updatorIsSet());
    EXPECT_EQ(user.timeInfo()->createTime(), 0);
    EXPECT_FALSE(user.genderIsSet());
    ASSERT_TRUE(user.certInfo());
    // The set was skipped together with its element, which is why realname after it still reads
    // correctly.
    EXPECT_FALSE(user.certInfo()->certsIsSet());
    EXPECT_EQ(user.certInfo()->realname(), std::optional<std::string>("Li"));
    // A nested record that did not arrive stays unset and reads as null, unlike timeInfo, which
    // arrived empty and so exists with its defaults.
    EXPECT_FALSE(user.contactInfoIsSet());
    EXPECT_EQ(user.contactInfo(), nullptr);
}

TEST(IdentityStructuresTest, AccountContainersKeepTheirDeclaredKindAndDuplicates) {
    // Writes one struct element with its own stop, for use inside a list or a set. The mistyped
    // index must be skipped and leave the default 0 rather than give 4.
    const auto role = [](TProtocol& p) {
        p.writeFieldBegin("", T_STRING, 3);
        p.writeString("admin");
        p.writeFieldBegin("", T_I32, 9);  // index is i16
        p.writeI32(4);
        p.writeFieldStop();
    };
    // Roles are declared as a set, so the same kind of element sent in a list is skipped. hasPwd
    // follows to show that the reader got past the list and the struct in it.
    const std::string listWhereSet = wire([&](TProtocol& p) {
        p.writeFieldBegin("", T_LIST, 6);
        p.writeListBegin(T_STRUCT, 1);
        role(p);
        p.writeFieldBegin("", T_BOOL, 7);
        p.writeBool(true);
        p.writeFieldStop();
    });
    const auto skipped = decode<IdentityTAccount>(listWhereSet);
    EXPECT_FALSE(skipped.rolesIsSet());
    EXPECT_TRUE(skipped.hasPwd());
    EXPECT_TRUE(skipped.statusIsSet());  // from -init, though field 4 never arrived

    const std::string twoRoles = wire([&](TProtocol& p) {
        p.writeFieldBegin("", T_SET, 6);
        p.writeSetBegin(T_STRUCT, 2);
        role(p);
        role(p);
        p.writeFieldStop();
    });
    const auto account = decode<IdentityTAccount>(twoRoles);
    ASSERT_TRUE(account.roles());
    ASSERT_EQ(account.roles()->size(), 2u);  // equal records are distinct objects
    // The index sent with each role was skipped, so the default 0 remains and still counts as set.
    for (const auto& r : *account.roles()) {
        EXPECT_EQ(r->index(), 0);
        EXPECT_TRUE(r->indexIsSet());
        EXPECT_EQ(r->code(), std::optional<std::string>("admin"));
    }

    // Strings compare by value, unlike the role objects, so sending "read" twice leaves one
    // operation. In the map, the second value for "k" replaces the first.
    const std::string privilege = wire([](TProtocol& p) {
        p.writeFieldBegin("", T_SET, 5);
        p.writeSetBegin(T_STRING, 2);
        p.writeString("read");
        p.writeString("read");
        p.writeFieldBegin("", T_MAP, 6);
        p.writeMapBegin(T_STRING, T_STRING, 2);
        p.writeString("k");
        p.writeString("first");
        p.writeString("k");
        p.writeString("second");
        p.writeFieldStop();
    });
    const auto p = decode<IdentityTPrivilege>(privilege);
    EXPECT_EQ(p.operations(), (std::set<std::string>{"read"}));
    EXPECT_EQ(p.attributes0(), (std::map<std::string, std::string>{{"k", "second"}}));
}

TEST(IdentityStructuresTest, ListedStructuresStayDistinctObjectsThatOutliveTheirList) {
    // More certificates than one block of read structures holds, so they span several blocks.
    constexpr int kCerts = 2500;
    std::vector<std::shared_ptr<IdentityTUserCert>> sent;
    // The number text and img both derive from i, so an element in the wrong place or with
    // another's data is noticed: i = 7 gives NO-7 and 907.
    for (int i = 0; i < kCerts; ++i)
        sent.push_back(IdentityTUserCert::initWithId0(i, 1, i % 5, "NO-" + std::to_string(i), 900 + i));
    // sent is moved away here, so the checks below work out the expected values from i again.
    const std::string bytes = encode(*IdentityTUserCerts::initWithUid(1, "Li", 2, std::move(sent), 1));

    std::shared_ptr<IdentityTUserCert> kept;
    {
        auto certs = decode<IdentityTUserCerts>(bytes);
        ASSERT_TRUE(certs.certs());
        // Copies the vector but not the certificates: the pointers in list and in certs refer to
        // the same objects. A setter called through list changes the shared object, while
        // assigning to a slot changes the copy alone, so certs still has id 2 at position 2.
        auto list = *certs.certs();
        ASSERT_EQ(list.size(), std::size_t(kCerts));
        for (int i = 0; i < kCerts; ++i) {
            ASSERT_EQ(list[i]->id0(), i);
            ASSERT_EQ(list[i]->no0(), std::optional<std::string>("NO-" + std::to_string(i)));
        }
        list[1]->setNo0("changed");  // one element changes alone
        EXPECT_EQ(list[0]->no0(), std::optional<std::string>("NO-0"));
        EXPECT_EQ(list[2]->no0(), std::optional<std::string>("NO-2"));
        list[2] = IdentityTUserCert::initWithId0(-1, 0, 0, "new", 0);  // and is replaced alone
        EXPECT_EQ(list[3]->id0(), 3);
        EXPECT_EQ(certs.certs()->at(2)->id0(), 2);
        // Once the block ends, this pointer alone must keep the certificate valid, although it was
        // read as part of a larger list.
        kept = list[kCerts - 1];
    }
    // The list and the structure that held it are gone; the element kept is whole.
    EXPECT_EQ(kept->id0(), kCerts - 1);
    // With 2500 certificates the last index is 2499, so this is NO-2499 and the img below is 3399.
    EXPECT_EQ(kept->no0(), std::optional<std::string>("NO-" + std::to_string(kCerts - 1)));
    EXPECT_EQ(kept->img(), 900 + kCerts - 1);
    const std::vector<std::shared_ptr<IdentityTUserCert>> empty;
    // An empty list is written and comes back as an empty list, not as a null one.
    const auto none =
        decode<IdentityTUserCerts>(encode(*IdentityTUserCerts::initWithUid(1, "Li", 2, empty, 1)));
    EXPECT_EQ(none.certs(), empty);
}

TEST(IdentityStructuresTest, MapsAndSetsReadInAnyOrderAndKeepTheLaterOfRepeatedKeys) {
    struct Case {
        const char* name;
        // A vector of pairs, because it keeps the order and the repeats that a map would remove
        // before they were sent.
        std::vector<std::pair<std::string, std::string>> sent;
        std::map<std::string, std::string> read;
    };
    const Case cases[] = {
        {"in order", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"reversed", {{"c", "3"}, {"b", "2"}, {"a", "1"}}, {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"repeated last key", {{"a", "1"}, {"b", "2"}, {"b", "later"}}, {{"a", "1"}, {"b", "later"}}},
        {"repeated earlier key",
         {{"a", "1"}, {"c", "3"}, {"b", "2"}, {"a", "later"}},
         {{"a", "later"}, {"b", "2"}, {"c", "3"}}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = wire([&](TProtocol& p) {
            p.writeFieldBegin("", T_SET, 5);
            // The count covers what is sent, repeats included: the "repeated earlier key" row
            // announces 4 entries and ends with 3.
            p.writeSetBegin(T_STRING, static_cast<uint32_t>(c.sent.size()));
            for (const auto& [key, value] : c.sent) p.writeString(key);
            p.writeFieldBegin("", T_MAP, 6);
            p.writeMapBegin(T_STRING, T_STRING, static_cast<uint32_t>(c.sent.size()));
            for (const auto& [key, value] : c.sent) {
                p.writeString(key);
                p.writeString(value);
            }
            p.writeFieldStop();
        });
        const auto privilege = decode<IdentityTPrivilege>(bytes);
        std::set<std::string> keys;
        // The set is sent the same keys as the map, so the keys of the expected map are also the
        // expected operations, with repeats already merged.
        for (const auto& [key, value] : c.read) keys.insert(key);
        EXPECT_EQ(privilege.operations(), keys);
        EXPECT_EQ(privilege.attributes0(), c.read);
    }
}

// Strings are quoted, a missing value prints as (null), and a nested structure prints its own
// description in place.
TEST(IdentityStructuresTest, DescriptionListsEveryFieldWithItsFormat) {
    const IdentityTCredential credential(-3, 9, 7, "name", std::nullopt,
                                         std::map<std::string, std::string>{{"a", "b"}});
    EXPECT_EQ(credential.description(),
              "TCredential(id0:-3,accountId:9,type:7,name:\"name\",value:(null),attributes0:{\"a\": \"b\"})");
    SessionTTerminal terminal;
    terminal.setScreenX(640);
    auto env = SessionTTerminalEnvironment();
    // Stores a copy, so a later change to the local terminal would not show in env.
    env.setTerminal(std::make_shared<SessionTTerminal>(terminal));
    // Doubles print with six decimals, so 1.25 appears as 1.250000.
    env.setLongtitude(1.25);
    EXPECT_EQ(
        env.description(),
        "TTerminalEnvironment(sid:0,terminal:TTerminal(id0:0,deviceType:0,deviceModel:(null),screenX:640,"
        "screenY:0,osType:0),userAgent:(null),osVersion:(null),clientVersion:(null),network:0,operators:0,"
        "ip:(null),imei:(null),deviceToken:(null),longtitude:1.250000,latitude:0.000000)");
}

TEST(IdentityStructuresTest, ArchiveRoundTripKeepsExactlyTheSetFields) {
    IdentityTUser user;
    // id0 starts out set, so it is unset here to show that decoding does not bring the default
    // back.
    user.unsetId0();
    user.setNickname(std::nullopt);  // set, but null
    user.setGender(2);
    user.setAttributes0(std::map<std::string, std::string>{{"k", "v"}});
    auto certs = std::make_shared<IdentityTUserCerts>();
    certs->setCerts(std::vector<std::shared_ptr<IdentityTUserCert>>{std::make_shared<IdentityTUserCert>()});
    // The same check one level down, inside a nested record.
    certs->unsetStatus();
    user.setCertInfo(certs);

    KeyedArchive archive;
    user.encodeWithCoder(archive);
    // Goes through the stored bytes, so the serialized form is covered as well as the archive in
    // memory.
    const auto stored = KeyedArchive::fromByteArray(archive.toByteArray());
    ASSERT_TRUE(stored);
    const IdentityTUser back(*stored);

    EXPECT_FALSE(back.id0IsSet());
    // The archive remembers a field that is set to null, while the wire form leaves it out. The
    // byte comparison further down could not notice its loss, so it is checked here.
    EXPECT_TRUE(back.nicknameIsSet());
    EXPECT_EQ(back.nickname(), std::nullopt);
    EXPECT_FALSE(back.signatureIsSet());
    EXPECT_TRUE(back.rankIsSet());
    EXPECT_EQ(back.gender(), 2);
    EXPECT_EQ(back.attributes0(), user.attributes0());
    ASSERT_TRUE(back.certInfo());
    EXPECT_FALSE(back.certInfo()->statusIsSet());  // defaults are not re-applied
    ASSERT_TRUE(back.certInfo()->certs());
    ASSERT_EQ(back.certInfo()->certs()->size(), 1u);
    EXPECT_TRUE(back.certInfo()->certs()->front()->imgIsSet());
    // Compares all that the two users write, which also covers written fields that have no check
    // of their own above.
    EXPECT_EQ(toHex(encode(back)), toHex(encode(user)));

    TypeTZulException ex(205, "expired", std::nullopt);
    KeyedArchive exArchive;
    ex.encodeWithCoder(exArchive);
    // The exception's name and reason come ahead of the structure's own fields. stackTraces gets a
    // key although its value is null, which is how it can be set again after decoding.
    EXPECT_EQ(exArchive.keys(),
              (std::vector<std::string>{"exception.name", "exception.reason", "code", "msg", "stackTraces"}));
    const TypeTZulException exBack(exArchive);
    EXPECT_EQ(exBack.name(), "TZulException");
    EXPECT_EQ(exBack.code(), 205);
    EXPECT_TRUE(exBack.stackTracesIsSet());
}

// Name and reason are not among the fields sent, so they keep their constructed values. The text
// of field 2 goes to msg and does not change what().
TEST(IdentityStructuresTest, PlatformExceptionKeepsItsNameAndReason) {
    const auto ex = decode<TypeTZulException>(wire([](TProtocol& p) {
        p.writeFieldBegin("", T_I32, 1);
        p.writeI32(3606);
        p.writeFieldBegin("", T_STRING, 2);
        p.writeString("wrong password");
        p.writeFieldStop();
    }));
    EXPECT_EQ(ex.name(), "TZulException");
    EXPECT_EQ(ex.reason(), "unknown");
    EXPECT_STREQ(ex.what(), "unknown");
    EXPECT_EQ(ex.code(), 3606);
    EXPECT_EQ(ex.msg(), std::optional<std::string>("wrong password"));
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
