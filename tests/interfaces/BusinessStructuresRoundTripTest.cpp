// Every structure of the content and commerce interfaces, each field set to a sample value, read
// from the wire, written back byte for byte, and kept through the keyed archive. The list of
// structures comes from the IDL at configure time (BusinessStructures.inc); the sample bytes are
// written from the same IDL, parsed by thriftgen's parser, so no structure is described by hand.
#include "ThriftTestSupport.h"

#include "BusinessHeaders.inc"
#include "interfaces/KeyedArchive.h"
#include "thriftgen/IdlParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace thrift_test;
using namespace ::apache::thrift::protocol;

namespace {

// Built on first use and kept until the program ends. structure() hands out references to
// definitions rather than copies, so what load() returns has to outlive the call that asked for
// it.
thriftgen::IdlLoader& loader() {
    static thriftgen::IdlLoader instance;
    return instance;
}

// Finds a definition by its exact IDL name, with file taken relative to the IDL directory. An
// unknown name throws instead of giving an empty definition, so a wrong table entry cannot pass as
// a structure without fields.
const thriftgen::StructDef& structure(const std::string& file, const std::string& name) {
    const auto& program = loader().load(std::string(CAMPUS_INTERFACES_IDL_DIR) + "/" + file);
    for (const auto& s : program.structs)
        if (s.name == name) return s;
    throw std::runtime_error("no structure " + name + " in " + file);
}

// A sample value for every type, never a default: negative integers show that the sign and the
// width survive, texts are not ASCII, every container holds one element.
class SampleWriter {
public:
    // Keeps only a reference, so the protocol must outlive the writer. sampleBytes() uses a
    // temporary writer inside the callback that receives the protocol.
    explicit SampleWriter(TProtocol& p) : _p(p) {}

    // Writes the fields in ascending id order, whatever order the IDL declares them in, because
    // the generated classes write in id order and the result is compared byte for byte. Nested
    // structures come back here through writeValue() with no depth limit, so the definitions must
    // not contain themselves.
    void writeStruct(const thriftgen::StructDef& s) {
        std::vector<const thriftgen::Field*> fields;
        for (const auto& f : s.fields) fields.push_back(&f);
        // Pointers are sorted, which leaves the shared definition in its declared order.
        std::sort(fields.begin(), fields.end(), [](auto* a, auto* b) { return a->id < b->id; });
        _p.writeStructBegin(s.name.c_str());
        for (const auto* f : fields) {
            _p.writeFieldBegin(f->name.c_str(), wireType(*f->type), f->id);
            // The field id is the seed, so two i32 fields with ids 3 and 4 hold -100003 and
            // -100004 and cannot be swapped unnoticed.
            writeValue(*f->type, f->id);
            _p.writeFieldEnd();
        }
        _p.writeFieldStop();
        _p.writeStructEnd();
    }

private:
    // Follows a typedef of a typedef down to the real type. A Named type that comes out of here is
    // an enumeration or a structure, which is what both switches below rely on.
    static const thriftgen::TypeRef& resolved(const thriftgen::TypeRef& t) {
        if (t.kind == thriftgen::TypeRef::Kind::Named && t.aliased) return resolved(*t.aliased);
        return t;
    }

    // Gives the type byte for a field or container header. It has to stay in step with
    // writeValue(): a header that announces one type before a value of another makes the rest of
    // the bytes unreadable.
    static TType wireType(const thriftgen::TypeRef& type) {
        using K = thriftgen::TypeRef::Kind;
        using B = thriftgen::BaseKind;
        const auto& t = resolved(type);
        switch (t.kind) {
            case K::List:
                return T_LIST;
            case K::Set:
                return T_SET;
            case K::Map:
                return T_MAP;
            case K::Named:
                return t.isEnum ? T_I32 : T_STRUCT;
            case K::Base:
                break;
        }
        switch (t.base) {
            case B::Bool:
                return T_BOOL;
            case B::Byte:
                return T_BYTE;
            case B::I16:
                return T_I16;
            case B::I32:
                return T_I32;
            case B::I64:
                return T_I64;
            case B::Double:
                return T_DOUBLE;
            case B::String:
            case B::Binary:
                return T_STRING;
            case B::Void:
                break;
        }
        // Reached for void, which has no form as a field or element.
        throw std::runtime_error("no wire type");
    }

    // Elements get a shifted seed: a list of i32 in field 5 holds -100006, and a map from string
    // to i64 in field 4 holds the key 样本5 and the value -5000000006. With one element per
    // container, the order in which a set or map is written cannot affect the comparison.
    void writeValue(const thriftgen::TypeRef& type, int seed) {
        using K = thriftgen::TypeRef::Kind;
        using B = thriftgen::BaseKind;
        const auto& t = resolved(type);
        switch (t.kind) {
            case K::List:
                _p.writeListBegin(wireType(*t.elem), 1);
                writeValue(*t.elem, seed + 1);
                _p.writeListEnd();
                return;
            case K::Set:
                _p.writeSetBegin(wireType(*t.elem), 1);
                writeValue(*t.elem, seed + 1);
                _p.writeSetEnd();
                return;
            case K::Map:
                // For a map, elem is the key type and value the mapped type.
                _p.writeMapBegin(wireType(*t.elem), wireType(*t.value), 1);
                writeValue(*t.elem, seed + 1);
                writeValue(*t.value, seed + 2);
                _p.writeMapEnd();
                return;
            case K::Named:
                if (t.isEnum) {
                    // Computed without looking at the declared enumerators, for example -1002 for
                    // seed 2, so the classes have to carry the plain number through unchanged.
                    _p.writeI32(-(1000 + seed));
                } else {
                    // The seed is dropped here, since the inner fields are seeded by their own
                    // ids.
                    writeStruct(*t.structDef);
                }
                return;
            case K::Base:
                break;
        }
        switch (t.base) {
            case B::Bool:
                _p.writeBool(true);
                return;
            case B::Byte:
                _p.writeByte(static_cast<int8_t>(-seed));
                return;
            case B::I16:
                // Each integer is too large for the next narrower type: 300 does not fit in 8
                // bits, 100000 not in 16 and 5000000000 not in 32, so a truncated value comes back
                // different.
                _p.writeI16(static_cast<int16_t>(-(300 + seed)));
                return;
            case B::I32:
                _p.writeI32(-(100000 + seed));
                return;
            case B::I64:
                _p.writeI64(-(5000000000LL + seed));
                return;
            case B::Double:
                // A quarter is exact in binary floating point, so the eight bytes can be compared
                // without rounding.
                _p.writeDouble(seed + 0.25);
                return;
            case B::String:
            case B::Binary:
                _p.writeString("样本" + std::to_string(seed));
                return;
            case B::Void:
                break;
        }
    }

    TProtocol& _p;
};

std::string sampleBytes(const std::string& file, const std::string& name) {
    const auto& s = structure(file, name);
    return wire([&](TProtocol& p) { SampleWriter(p).writeStruct(s); });
}

// What one structure gave at each stage, as hex so that a mismatch can be read in the test output.
// If the archive cannot be restored, unarchived stays empty and descriptionKept false; a sample
// has at least its stop byte, so both checks then fail.
struct Outcome {
    std::string name;
    std::string sample;      // hex
    std::string rewritten;   // hex, after reading the sample
    std::string unarchived;  // hex, after the keyed archive and its bytes
    bool descriptionKept = false;
};

// Takes one structure along both paths. The decoded value is encoded straight back, and also
// archived, restored and encoded again, so a difference points to either the wire code or the
// archive code.
template <class T>
Outcome roundTrip(const char* file, const char* name) {
    Outcome out;
    out.name = name;
    const std::string bytes = sampleBytes(file, name);
    const T value = decode<T>(bytes);
    out.sample = toHex(bytes);
    out.rewritten = toHex(encode(value));

    KeyedArchive archive;
    value.encodeWithCoder(archive);
    // Going through the byte array tests the serialised form of the archive, not just the object
    // that was filled a moment ago.
    const auto restored = KeyedArchive::fromByteArray(archive.toByteArray());
    if (restored) {
        const T again(*restored);
        out.unarchived = toHex(encode(again));
        out.descriptionKept = again.description() == value.description();
    }
    return out;
}

using RoundTrip = std::function<Outcome()>;

// Each STRUCTURE entry of the included list becomes a lambda that binds the class to its IDL file
// and name. The lambdas hide the differing class types behind one signature, and no round trip
// runs until the test calls them.
const std::vector<RoundTrip>& allStructures() {
    static const std::vector<RoundTrip> table{
#define STRUCTURE(Class, file, name) [] { return roundTrip<Class>(file, name); },
#include "BusinessStructures.inc"
#undef STRUCTURE
    };
    return table;
}

TEST(BusinessStructuresRoundTripTest, EveryFieldOfEveryStructureSurvivesTheWireAndTheArchive) {
    // With an empty table the loop below would check nothing and still pass.
    ASSERT_GE(allStructures().size(), 80u);  // the table really comes from the IDL
    for (const auto& run : allStructures()) {
        const Outcome o = run();
        SCOPED_TRACE(o.name);
        // Non-fatal checks let the remaining structures run after a mismatch.
        EXPECT_EQ(o.rewritten, o.sample);
        EXPECT_EQ(o.unarchived, o.sample);
        EXPECT_TRUE(o.descriptionKept);
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
