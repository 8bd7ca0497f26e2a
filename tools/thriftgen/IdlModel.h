#pragma once

// The parsed form of a Thrift IDL file: the subset that the campus interfaces use (namespaces,
// includes, typedefs, constants, enumerations, structures, exceptions, unions and services).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace thriftgen {

struct Program;
struct StructDef;

enum class BaseKind { Void, Bool, Byte, I16, I32, I64, Double, String, Binary };

struct TypeRef {
    enum class Kind { Base, Named, List, Set, Map };
    Kind kind = Kind::Base;
    BaseKind base = BaseKind::Void;
    std::string name;                // Named: as written ("Type.TZulException", "TRegion")
    std::shared_ptr<TypeRef> elem;   // List/Set element, Map key
    std::shared_ptr<TypeRef> value;  // Map value
    // Filled by resolution for Named types:
    const StructDef* structDef = nullptr;    // a structure, exception or union
    const Program* structProgram = nullptr;  // the program that declares it
    std::shared_ptr<TypeRef> aliased;        // a typedef's target (resolved)
    bool isEnum = false;                     // an enumeration (held and sent as i32)
};

struct ConstMapEntry;

struct ConstValue {
    enum class Kind { Integer, Double, String, Identifier, List, Map };
    Kind kind = Kind::Integer;
    int64_t integer = 0;
    double dbl = 0;
    std::string text;                // String or Identifier
    std::vector<ConstValue> list;    // List
    std::vector<ConstMapEntry> map;  // Map
};

// A map constant's key and value (a type of its own: a pair of a type still being declared is
// not allowed in every standard library).
struct ConstMapEntry {
    ConstValue first;
    ConstValue second;
};

struct Field {
    int16_t id = 0;
    std::string name;  // as in the IDL
    std::shared_ptr<TypeRef> type;
    bool hasDefault = false;
    ConstValue defaultValue;
    int line = 0;
};

struct StructDef {
    enum class Kind { Struct, Exception, Union };
    Kind kind = Kind::Struct;
    std::string name;
    std::vector<Field> fields;
    int line = 0;
};

struct Function {
    std::string name;
    std::shared_ptr<TypeRef> returnType;  // Base Void for void
    std::vector<Field> args;
    std::vector<Field> throws;
    bool oneway = false;
    int line = 0;
};

struct Service {
    std::string name;
    std::string extends;  // as written, may be empty
    std::vector<Function> functions;
    const Service* parent = nullptr;  // resolved
    const Program* parentProgram = nullptr;
    int line = 0;
};

struct EnumDef {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
};

struct Typedef {
    std::string name;
    std::shared_ptr<TypeRef> type;
};

struct ConstDef {
    std::string name;
    std::shared_ptr<TypeRef> type;
    ConstValue value;
};

struct Program {
    std::string path;                               // the file as opened
    std::string baseName;                           // file name without ".thrift" ("Identity")
    std::map<std::string, std::string> namespaces;  // scope -> name
    std::vector<std::string> includes;              // as written
    std::vector<const Program*> included;           // resolved, same order
    std::vector<Typedef> typedefs;
    std::vector<ConstDef> consts;
    std::vector<EnumDef> enums;
    std::vector<StructDef> structs;  // declaration order
    std::vector<Service> services;

    // The class-name prefix of the module: its C++ namespace ("Identity").
    std::string prefix() const;
};

}  // namespace thriftgen
