#include "CppEmitter.h"

#include "IdlParser.h"

#include <filesystem>
#include <set>
#include <sstream>

namespace thriftgen {

namespace {

const std::set<std::string> kReservedNames = {"id", "description", "attributes", "attribute", "no"};

const std::set<std::string> kCppKeywords = {
    "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
    "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
    "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
    "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
    "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
    "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
    "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
    "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
    "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
    "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
    "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
    "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
    "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
    "xor_eq"};

std::string upperFirst(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// The generated name of an IDL field or argument.
std::string memberName(const Program& program, const std::string& idlName, int line) {
    std::string name = kReservedNames.count(idlName) ? idlName + "0" : idlName;
    if (kCppKeywords.count(name))
        throw IdlError(program.path + ":" + std::to_string(line) + ": '" + idlName +
                       "' is a C++ keyword; rename it in the IDL");
    return name;
}

const TypeRef& resolved(const TypeRef& t) {
    const TypeRef* r = &t;
    while (r->aliased) r = r->aliased.get();
    return *r;
}

bool isStruct(const TypeRef& t) { return resolved(t).structDef != nullptr; }

bool isVoid(const TypeRef& t) {
    const TypeRef& r = resolved(t);
    return r.kind == TypeRef::Kind::Base && r.base == BaseKind::Void;
}

// Objects: strings, structures and containers, which may be null.
bool isObject(const TypeRef& t) {
    const TypeRef& r = resolved(t);
    switch (r.kind) {
        case TypeRef::Kind::Base:
            return r.base == BaseKind::String || r.base == BaseKind::Binary;
        case TypeRef::Kind::Named:
            return r.structDef != nullptr;
        default:
            return true;
    }
}

std::string className(const StructDef& s, const Program& owner) { return owner.prefix() + s.name; }

// The held form of a value inside a container (and of a call's result).
std::string valueType(const TypeRef& t) {
    const TypeRef& r = resolved(t);
    switch (r.kind) {
        case TypeRef::Kind::Base:
            switch (r.base) {
                case BaseKind::Void:
                    return "void";
                case BaseKind::Bool:
                    return "bool";
                case BaseKind::Byte:
                    return "int8_t";
                case BaseKind::I16:
                    return "int16_t";
                case BaseKind::I32:
                    return "int32_t";
                case BaseKind::I64:
                    return "int64_t";
                case BaseKind::Double:
                    return "double";
                case BaseKind::String:
                case BaseKind::Binary:
                    return "std::string";
            }
            break;
        case TypeRef::Kind::Named:
            if (r.structDef) return "std::shared_ptr<" + className(*r.structDef, *r.structProgram) + ">";
            return "int32_t";  // an enumeration
        case TypeRef::Kind::List:
            return "std::vector<" + valueType(*r.elem) + ">";
        case TypeRef::Kind::Set:
            return "std::set<" + valueType(*r.elem) + ">";
        case TypeRef::Kind::Map:
            return "std::map<" + valueType(*r.elem) + ", " + valueType(*r.value) + ">";
    }
    return "void";
}

// The held form of a field or argument: strings and containers may be null.
std::string heldType(const TypeRef& t) {
    if (isObject(t) && !isStruct(t)) return "std::optional<" + valueType(t) + ">";
    return valueType(t);
}

std::string paramType(const TypeRef& t) { return isObject(t) ? "const " + heldType(t) + "&" : heldType(t); }

std::string wireType(const TypeRef& t) {
    const TypeRef& r = resolved(t);
    const std::string ns = "::apache::thrift::protocol::";
    switch (r.kind) {
        case TypeRef::Kind::Base:
            switch (r.base) {
                case BaseKind::Void:
                    return ns + "T_VOID";
                case BaseKind::Bool:
                    return ns + "T_BOOL";
                case BaseKind::Byte:
                    return ns + "T_BYTE";
                case BaseKind::I16:
                    return ns + "T_I16";
                case BaseKind::I32:
                    return ns + "T_I32";
                case BaseKind::I64:
                    return ns + "T_I64";
                case BaseKind::Double:
                    return ns + "T_DOUBLE";
                case BaseKind::String:
                case BaseKind::Binary:
                    return ns + "T_STRING";
            }
            break;
        case TypeRef::Kind::Named:
            return r.structDef ? ns + "T_STRUCT" : ns + "T_I32";
        case TypeRef::Kind::List:
            return ns + "T_LIST";
        case TypeRef::Kind::Set:
            return ns + "T_SET";
        case TypeRef::Kind::Map:
            return ns + "T_MAP";
    }
    return ns + "T_VOID";
}

std::string cppString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// Finds the value of a constant or enumeration member named in a default.
ConstValue lookupConst(const Program& program, const std::string& name, int line) {
    std::vector<std::string> parts;
    std::stringstream ss(name);
    for (std::string part; std::getline(ss, part, '.');) parts.push_back(part);
    std::vector<const Program*> scopes = {&program};
    if (parts.size() > 1)
        for (const Program* inc : program.included)
            if (inc->baseName == parts[0]) {
                scopes = {inc};
                parts.erase(parts.begin());
            }
    for (const Program* scope : scopes) {
        if (parts.size() == 1)
            for (const auto& c : scope->consts)
                if (c.name == parts[0])
                    return c.value.kind == ConstValue::Kind::Identifier
                               ? lookupConst(*scope, c.value.text, line)
                               : c.value;
        if (parts.size() == 2)
            for (const auto& e : scope->enums)
                if (e.name == parts[0])
                    for (const auto& [member, value] : e.values)
                        if (member == parts[1]) {
                            ConstValue v;
                            v.integer = value;
                            return v;
                        }
    }
    throw IdlError(program.path + ":" + std::to_string(line) + ": unknown constant " + name);
}

std::string literal(const Program& program, const TypeRef& t, const ConstValue& given, int line) {
    ConstValue v =
        given.kind == ConstValue::Kind::Identifier ? lookupConst(program, given.text, line) : given;
    const TypeRef& r = resolved(t);
    auto bad = [&]() -> std::string {
        throw IdlError(program.path + ":" + std::to_string(line) + ": default does not fit its type");
    };
    switch (r.kind) {
        case TypeRef::Kind::Base:
            switch (r.base) {
                case BaseKind::Bool:
                    if (v.kind != ConstValue::Kind::Integer) return bad();
                    return v.integer ? "true" : "false";
                case BaseKind::Byte:
                case BaseKind::I16:
                case BaseKind::I32:
                    if (v.kind != ConstValue::Kind::Integer) return bad();
                    return "static_cast<" + valueType(r) + ">(" + std::to_string(v.integer) + ")";
                case BaseKind::I64:
                    if (v.kind != ConstValue::Kind::Integer) return bad();
                    return "INT64_C(" + std::to_string(v.integer) + ")";
                case BaseKind::Double: {
                    if (v.kind == ConstValue::Kind::Integer) return std::to_string(v.integer) + ".0";
                    if (v.kind != ConstValue::Kind::Double) return bad();
                    std::ostringstream os;
                    os.precision(17);
                    os << v.dbl;
                    std::string s = os.str();
                    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
                    return s;
                }
                case BaseKind::String:
                case BaseKind::Binary:
                    if (v.kind != ConstValue::Kind::String) return bad();
                    return "std::string(" + cppString(v.text) + ")";
                case BaseKind::Void:
                    return bad();
            }
            break;
        case TypeRef::Kind::Named:
            if (r.structDef || v.kind != ConstValue::Kind::Integer)
                return bad();  // structure defaults are not supported
            return "static_cast<int32_t>(" + std::to_string(v.integer) + ")";
        case TypeRef::Kind::List:
        case TypeRef::Kind::Set: {
            if (v.kind != ConstValue::Kind::List) return bad();
            std::string out = valueType(r) + "{";
            for (size_t i = 0; i < v.list.size(); ++i)
                out += (i ? ", " : "") + literal(program, *r.elem, v.list[i], line);
            return out + "}";
        }
        case TypeRef::Kind::Map: {
            if (v.kind != ConstValue::Kind::Map && !(v.kind == ConstValue::Kind::List && v.list.empty()))
                return bad();
            std::string out = valueType(r) + "{";
            for (size_t i = 0; i < v.map.size(); ++i)
                out += std::string(i ? ", " : "") + "{" + literal(program, *r.elem, v.map[i].first, line) +
                       ", " + literal(program, *r.value, v.map[i].second, line) + "}";
            return out + "}";
        }
    }
    return bad();
}

// A field of a generated class, with its generated names.
struct Member {
    const Field* field;
    std::string name;   // id0
    std::string upper;  // Id0
    std::string held;   // std::optional<std::string>
};

std::vector<Member> membersOf(const Program& program, const std::vector<Field>& fields) {
    std::vector<Member> out;
    for (const auto& f : fields) {
        Member m;
        m.field = &f;
        m.name = memberName(program, f.name, f.line);
        m.upper = upperFirst(m.name);
        m.held = heldType(*f.type);
        out.push_back(std::move(m));
    }
    return out;
}

// One class: a structure, an exception or a result holder.
struct ClassShape {
    std::string cls;
    std::string wireName;
    std::vector<Field> fields;
    bool exception = false;
    bool holder = false;
    const Program* program = nullptr;
};

class Writer {
public:
    std::ostringstream h;
    std::ostringstream c;
};

void emitClassDeclaration(Writer& w, const ClassShape& shape) {
    const auto members = membersOf(*shape.program, shape.fields);
    std::ostringstream& h = w.h;
    h << "\n";
    if (shape.exception)
        h << "class " << shape.cls << " final : public ::ThriftDeclaredException {\n";
    else
        h << "class " << shape.cls << " final {\n";
    h << "public:\n";
    h << "    // Every field unset, then each IDL default set through its setter.\n";
    h << "    " << shape.cls << "();\n";
    if (!members.empty()) {
        h << "    // Every field takes the given value and counts as set, null objects included.\n";
        h << "    " << (members.size() == 1 ? "explicit " : "") << shape.cls << "(";
        for (size_t i = 0; i < members.size(); ++i)
            h << (i ? ", " : "") << members[i].held << " " << members[i].name;
        h << ");\n";
        h << "    static std::shared_ptr<" << shape.cls << "> initWith" << members[0].upper << "(";
        for (size_t i = 0; i < members.size(); ++i)
            h << (i ? ", " : "") << members[i].held << " " << members[i].name;
        h << ");\n";
    }
    h << "    // Every field unset, then each field whose key the archive holds.\n";
    h << "    explicit " << shape.cls << "(const KeyedArchive& coder);\n";
    h << "    static std::shared_ptr<" << shape.cls << "> initWithCoder(const KeyedArchive& coder);\n";
    h << "    void encodeWithCoder(KeyedArchive& coder) const;\n\n";
    if (shape.exception) {
        h << "    const std::string& name() const { return _exceptionName; }\n";
        h << "    const std::string& reason() const { return _exceptionReason; }\n\n";
    }
    for (const auto& m : members) {
        if (isObject(*m.field->type)) {
            h << "    const " << m.held << "& " << m.name << "() const { return _" << m.name << "; }\n";
            h << "    void set" << m.upper << "(" << m.held << " value) {\n";
            h << "        _" << m.name << " = std::move(value);\n";
            h << "        _" << m.name << "IsSet = true;\n";
            h << "    }\n";
            h << "    void unset" << m.upper << "() {\n";
            h << "        _" << m.name << " = " << m.held << "();\n";
            h << "        _" << m.name << "IsSet = false;\n";
            h << "    }\n";
        } else {
            h << "    " << m.held << " " << m.name << "() const { return _" << m.name << "; }\n";
            h << "    void set" << m.upper << "(" << m.held << " value) {\n";
            h << "        _" << m.name << " = value;\n";
            h << "        _" << m.name << "IsSet = true;\n";
            h << "    }\n";
            h << "    void unset" << m.upper << "() { _" << m.name << "IsSet = false; }\n";
        }
        h << "    bool " << m.name << "IsSet() const { return _" << m.name << "IsSet; }\n";
    }
    if (!members.empty()) h << "\n";
    h << "    uint32_t read(::apache::thrift::protocol::TProtocol* iprot);\n";
    h << "    uint32_t write(::apache::thrift::protocol::TProtocol* oprot) const;\n";
    h << "    std::string description() const;\n";
    h << "\nprivate:\n";
    if (shape.exception) {
        h << "    std::string _exceptionName;\n";
        h << "    std::string _exceptionReason;\n";
    }
    // The values first, then the set flags side by side: no padding after each flag.
    for (const auto& m : members) h << "    " << m.held << " _" << m.name << "{};\n";
    for (const auto& m : members) h << "    bool _" << m.name << "IsSet = false;\n";
    h << "};\n";
}

void emitClassDefinition(Writer& w, const ClassShape& shape) {
    const auto members = membersOf(*shape.program, shape.fields);
    std::ostringstream& c = w.c;
    const std::string& cls = shape.cls;
    std::string base = shape.exception ? " : ::ThriftDeclaredException(\"unknown\"), _exceptionName(" +
                                             cppString(shape.wireName) + "), _exceptionReason(\"unknown\")"
                                       : "";

    c << "\n// ---- " << cls << " ----\n\n";
    c << cls << "::" << cls << "()" << base << " {\n";
    for (const auto& m : members)
        if (m.field->hasDefault)
            c << "    set" << m.upper << "("
              << literal(*shape.program, *m.field->type, m.field->defaultValue, m.field->line) << ");\n";
    c << "}\n\n";

    if (!members.empty()) {
        c << cls << "::" << cls << "(";
        for (size_t i = 0; i < members.size(); ++i)
            c << (i ? ", " : "") << members[i].held << " " << members[i].name;
        c << ")\n";
        c << (shape.exception ? "    : " + cls + "() {\n" : "{\n");
        for (const auto& m : members) {
            if (isObject(*m.field->type))
                c << "    _" << m.name << " = std::move(" << m.name << ");\n";
            else
                c << "    _" << m.name << " = " << m.name << ";\n";
            c << "    _" << m.name << "IsSet = true;\n";
        }
        c << "}\n\n";
        c << "std::shared_ptr<" << cls << "> " << cls << "::initWith" << members[0].upper << "(";
        for (size_t i = 0; i < members.size(); ++i)
            c << (i ? ", " : "") << members[i].held << " " << members[i].name;
        c << ") {\n    return std::make_shared<" << cls << ">(";
        for (size_t i = 0; i < members.size(); ++i)
            c << (i ? ", " : "") << "std::move(" << members[i].name << ")";
        c << ");\n}\n\n";
    }

    // Keyed archiving.
    c << cls << "::" << cls << "(const KeyedArchive& coder)" << base << " {\n";
    if (shape.exception) {
        c << "    if (coder.containsValueForKey(\"exception.name\"))\n";
        c << "        _exceptionName = coder.decodeObject(\"exception.name\").toText();\n";
        c << "    if (coder.containsValueForKey(\"exception.reason\")) {\n";
        c << "        _exceptionReason = coder.decodeObject(\"exception.reason\").toText();\n";
        c << "        message_ = _exceptionReason;\n";
        c << "    }\n";
    }
    for (const auto& m : members) {
        c << "    if (coder.containsValueForKey(\"" << m.name << "\")) {\n";
        c << "        thrift_codec::fromArchive(coder.decodeObject(\"" << m.name << "\"), _" << m.name
          << ");\n";
        c << "        _" << m.name << "IsSet = true;\n";
        c << "    }\n";
    }
    c << "}\n\n";
    c << "std::shared_ptr<" << cls << "> " << cls << "::initWithCoder(const KeyedArchive& coder) {\n";
    c << "    return std::make_shared<" << cls << ">(coder);\n}\n\n";
    c << "void " << cls << "::encodeWithCoder(KeyedArchive& coder) const {\n";
    if (shape.exception) {
        c << "    coder.encodeObject(\"exception.name\", KeyedArchive::Value::fromText(_exceptionName));\n";
        c << "    coder.encodeObject(\"exception.reason\", "
             "KeyedArchive::Value::fromText(_exceptionReason));\n";
    }
    for (const auto& m : members) {
        c << "    if (_" << m.name << "IsSet)\n";
        c << "        coder.encodeObject(\"" << m.name << "\", thrift_codec::toArchive(_" << m.name
          << "));\n";
    }
    c << "}\n\n";

    // Reading.
    c << "uint32_t " << cls << "::read(::apache::thrift::protocol::TProtocol* iprot) {\n";
    c << "    uint32_t xfer = 0;\n";
    c << "    std::string fname;\n";
    c << "    ::apache::thrift::protocol::TType ftype;\n";
    c << "    int16_t fid;\n";
    c << "    xfer += iprot->readStructBegin(fname);\n";
    c << "    for (;;) {\n";
    c << "        xfer += iprot->readFieldBegin(fname, ftype, fid);\n";
    c << "        if (ftype == ::apache::thrift::protocol::T_STOP)\n";
    c << "            break;\n";
    if (members.empty()) {
        c << "        xfer += ::apache::thrift::protocol::skip(*iprot, ftype);\n";
    } else {
        c << "        switch (fid) {\n";
        for (const auto& m : members) {
            const TypeRef& t = *m.field->type;
            c << "        case " << m.field->id << ":\n";
            c << "            if (ftype == " << wireType(t) << ") {\n";
            if (isObject(t) && !isStruct(t))
                c << "                xfer += thrift_codec::read(iprot, _" << m.name << ".emplace());\n";
            else
                c << "                xfer += thrift_codec::read(iprot, _" << m.name << ");\n";
            c << "                _" << m.name << "IsSet = true;\n";
            c << "            } else {\n";
            c << "                xfer += ::apache::thrift::protocol::skip(*iprot, ftype);\n";
            c << "            }\n";
            c << "            break;\n";
        }
        c << "        default:\n";
        c << "            xfer += ::apache::thrift::protocol::skip(*iprot, ftype);\n";
        c << "            break;\n";
        c << "        }\n";
    }
    c << "        xfer += iprot->readFieldEnd();\n";
    c << "    }\n";
    c << "    xfer += iprot->readStructEnd();\n";
    c << "    return xfer;\n";
    c << "}\n\n";

    // Writing.
    c << "uint32_t " << cls << "::write(::apache::thrift::protocol::TProtocol* oprot) const {\n";
    c << "    uint32_t xfer = oprot->writeStructBegin(" << cppString(shape.wireName) << ");\n";
    bool first = true;
    for (const auto& m : members) {
        const TypeRef& t = *m.field->type;
        std::string cond = "_" + m.name + "IsSet";
        if (isObject(t)) cond += " && _" + m.name;
        std::string kw = shape.holder && !first ? "else if" : "if";
        first = false;
        c << "    " << kw << " (" << cond << ") {\n";
        c << "        xfer += oprot->writeFieldBegin(" << cppString(m.name) << ", " << wireType(t) << ", "
          << m.field->id << ");\n";
        if (isStruct(t))
            c << "        xfer += _" << m.name << "->write(oprot);\n";
        else if (isObject(t))
            c << "        xfer += thrift_codec::write(oprot, *_" << m.name << ");\n";
        else
            c << "        xfer += thrift_codec::write(oprot, _" << m.name << ");\n";
        c << "        xfer += oprot->writeFieldEnd();\n";
        c << "    }\n";
    }
    c << "    xfer += oprot->writeFieldStop();\n";
    c << "    xfer += oprot->writeStructEnd();\n";
    c << "    return xfer;\n";
    c << "}\n\n";

    // Description.
    c << "std::string " << cls << "::description() const {\n";
    c << "    std::string out = " << cppString(shape.wireName + "(") << ";\n";
    for (size_t i = 0; i < members.size(); ++i) {
        c << "    out += " << cppString((i ? "," : "") + members[i].name + ":") << ";\n";
        c << "    thrift_codec::describe(out, _" << members[i].name << ");\n";
    }
    c << "    out += ')';\n";
    c << "    return out;\n";
    c << "}\n";
}

std::string holderName(const Program& program, const Service& service, const Function& fn) {
    return program.prefix() + service.name + upperFirst(fn.name) + "_result";
}

ClassShape holderShape(const Program& program, const Service& service, const Function& fn) {
    ClassShape shape;
    shape.cls = holderName(program, service, fn);
    shape.wireName = upperFirst(fn.name) + "_result";
    shape.holder = true;
    shape.program = &program;
    if (!isVoid(*fn.returnType)) {
        Field success;
        success.id = 0;
        success.name = "success";
        success.type = fn.returnType;
        success.line = fn.line;
        shape.fields.push_back(success);
    }
    for (const auto& t : fn.throws) shape.fields.push_back(t);
    return shape;
}

// The service's methods with the program that declares each, parents first.
std::vector<std::pair<const Program*, std::pair<const Service*, const Function*>>> allMethods(
    const Program& program, const Service& service) {
    std::vector<std::pair<const Program*, std::pair<const Service*, const Function*>>> out;
    if (service.parent) out = allMethods(*service.parentProgram, *service.parent);
    for (const auto& fn : service.functions) out.push_back({&program, {&service, &fn}});
    return out;
}

std::string signature(const Program& program, const Function& fn, const std::string& name) {
    std::string s = name + "(";
    for (size_t i = 0; i < fn.args.size(); ++i)
        s += (i ? ", " : "") + paramType(*fn.args[i].type) + " " +
             memberName(program, fn.args[i].name, fn.args[i].line);
    return s + ")";
}

std::string returnType(const Function& fn) { return valueType(*fn.returnType); }

void emitService(Writer& w, const Program& program, const Service& service) {
    const std::string iface = program.prefix() + service.name;
    const std::string client = iface + "Client";
    const auto methods = allMethods(program, service);
    std::ostringstream& h = w.h;
    std::ostringstream& c = w.c;

    std::string parentIface =
        service.parent ? service.parentProgram->prefix() + service.parent->name : std::string();
    h << "\n// The methods of " << service.name << ".\n";
    h << "class " << iface << (parentIface.empty() ? "" : " : public " + parentIface) << " {\n";
    h << "public:\n";
    if (parentIface.empty()) h << "    virtual ~" << iface << "() = default;\n";
    for (const auto& fn : service.functions)
        h << "    virtual " << returnType(fn) << " " << signature(program, fn, fn.name) << " = 0;\n";
    h << "};\n";

    h << "\n// The client of " << service.name
      << ": each method writes its call and flushes the output protocol's transport, then reads\n"
      << "// the reply from the input protocol and returns the result or throws.\n";
    h << "class " << client << " final : public " << iface << " {\n";
    h << "public:\n";
    h << "    explicit " << client << "(std::shared_ptr<::apache::thrift::protocol::TProtocol> protocol);\n";
    h << "    " << client << "(std::shared_ptr<::apache::thrift::protocol::TProtocol> inProtocol,\n";
    h << "        std::shared_ptr<::apache::thrift::protocol::TProtocol> outProtocol);\n";
    h << "    const std::shared_ptr<::apache::thrift::protocol::TProtocol>& inputProtocol() const { return "
         "_in; }\n";
    h << "    const std::shared_ptr<::apache::thrift::protocol::TProtocol>& outputProtocol() const { return "
         "_out; }\n";
    for (const auto& [owner, sf] : methods) {
        const Function& fn = *sf.second;
        h << "\n    " << returnType(fn) << " " << signature(*owner, fn, fn.name) << " override;\n";
        h << "    void " << signature(*owner, fn, "send_" + fn.name) << ";\n";
        if (!fn.oneway) h << "    " << returnType(fn) << " recv_" << fn.name << "();\n";
    }
    h << "\nprivate:\n";
    h << "    std::shared_ptr<::apache::thrift::protocol::TProtocol> _in;\n";
    h << "    std::shared_ptr<::apache::thrift::protocol::TProtocol> _out;\n";
    h << "};\n";

    c << "\n// ---- " << client << " ----\n\n";
    c << client << "::" << client << "(std::shared_ptr<::apache::thrift::protocol::TProtocol> protocol)\n";
    c << "    : _in(protocol), _out(std::move(protocol)) {}\n\n";
    c << client << "::" << client << "(std::shared_ptr<::apache::thrift::protocol::TProtocol> inProtocol,\n";
    c << "    std::shared_ptr<::apache::thrift::protocol::TProtocol> outProtocol)\n";
    c << "    : _in(std::move(inProtocol)), _out(std::move(outProtocol)) {}\n";
    for (const auto& [owner, sf] : methods) {
        const Function& fn = *sf.second;
        const Service& declaring = *sf.first;
        const std::string ret = returnType(fn);
        std::string args;
        for (size_t i = 0; i < fn.args.size(); ++i)
            args += (i ? ", " : "") + memberName(*owner, fn.args[i].name, fn.args[i].line);

        c << "\n" << ret << " " << client << "::" << signature(*owner, fn, fn.name) << " {\n";
        c << "    send_" << fn.name << "(" << args << ");\n";
        if (!fn.oneway) c << "    " << (ret == "void" ? "" : "return ") << "recv_" << fn.name << "();\n";
        c << "}\n";

        c << "\nvoid " << client << "::" << signature(*owner, fn, "send_" + fn.name) << " {\n";
        c << "    // Every call goes out as CALL with sequence id 0, oneway methods included.\n";
        c << "    _out->writeMessageBegin(" << cppString(fn.name)
          << ", ::apache::thrift::protocol::T_CALL, 0);\n";
        c << "    _out->writeStructBegin(" << cppString(fn.name + "_args") << ");\n";
        for (const auto& a : fn.args) {
            const std::string n = memberName(*owner, a.name, a.line);
            const TypeRef& t = *a.type;
            std::string indent = "    ";
            if (isObject(t)) {
                c << "    if (" << n << ") {\n";
                indent = "        ";
            }
            c << indent << "_out->writeFieldBegin(" << cppString(n) << ", " << wireType(t) << ", " << a.id
              << ");\n";
            if (isStruct(t))
                c << indent << n << "->write(_out.get());\n";
            else if (isObject(t))
                c << indent << "thrift_codec::write(_out.get(), *" << n << ");\n";
            else
                c << indent << "thrift_codec::write(_out.get(), " << n << ");\n";
            c << indent << "_out->writeFieldEnd();\n";
            if (isObject(t)) c << "    }\n";
        }
        c << "    _out->writeFieldStop();\n";
        c << "    _out->writeStructEnd();\n";
        c << "    _out->writeMessageEnd();\n";
        c << "    _out->getTransport()->writeEnd();\n";
        c << "    _out->getTransport()->flush();\n";
        c << "}\n";

        if (fn.oneway) continue;
        const ClassShape holder = holderShape(*owner, declaring, fn);
        const auto holderMembers = membersOf(*owner, holder.fields);
        c << "\n" << ret << " " << client << "::recv_" << fn.name << "() {\n";
        c << "    // The reply's method name and sequence id are not examined.\n";
        c << "    std::string fname;\n";
        c << "    ::apache::thrift::protocol::TMessageType mtype;\n";
        c << "    int32_t seqid = 0;\n";
        c << "    _in->readMessageBegin(fname, mtype, seqid);\n";
        c << "    if (mtype == ::apache::thrift::protocol::T_EXCEPTION) {\n";
        c << "        ::apache::thrift::TApplicationException x;\n";
        c << "        x.read(_in.get());\n";
        c << "        _in->readMessageEnd();\n";
        c << "        _in->getTransport()->readEnd();\n";
        c << "        throw x;\n";
        c << "    }\n";
        c << "    " << holder.cls << " result;\n";
        c << "    result.read(_in.get());\n";
        c << "    _in->readMessageEnd();\n";
        c << "    _in->getTransport()->readEnd();\n";
        for (const auto& m : holderMembers) {
            const TypeRef& t = *m.field->type;
            if (m.field->id == 0) {
                if (isStruct(t))
                    c << "    if (result.successIsSet() && result.success())\n        return "
                         "result.success();\n";
                else if (isObject(t))
                    c << "    if (result.successIsSet() && result.success())\n        return "
                         "*result.success();\n";
                else
                    c << "    if (result.successIsSet())\n        return result.success();\n";
            } else {
                c << "    if (result." << m.name << "IsSet() && result." << m.name << "())\n";
                c << "        throw *result." << m.name << "();\n";
            }
        }
        if (ret != "void") c << "    thrift_codec::throwMissingResult(" << cppString(fn.name) << ");\n";
        c << "}\n";
    }
}

}  // namespace

std::string headerIncludePath(const Program& program, const std::vector<std::string>& sourceRoots) {
    std::filesystem::path idl = std::filesystem::weakly_canonical(program.path);
    for (const auto& sourceRoot : sourceRoots) {
        std::filesystem::path root = std::filesystem::weakly_canonical(sourceRoot);
        std::filesystem::path rel = idl.lexically_relative(root);
        if (rel.empty() || rel.native().rfind("..", 0) == 0) continue;
        rel.replace_extension(".h");
        return rel.generic_string();
    }
    throw IdlError(program.path + ": not under any source root");
}

EmittedFiles emitProgram(const Program& program, const std::vector<std::string>& sourceRoot) {
    Writer w;
    const std::string header = headerIncludePath(program, sourceRoot);
    const std::string idlName = std::filesystem::path(program.path).filename().string();

    w.h << "#pragma once\n\n";
    w.h << "// Generated by thriftgen from " << idlName << ". Do not edit: change the IDL.\n\n";
    w.h << "#include \"interfaces/ThriftTypes.h\"\n";
    for (const Program* inc : program.included)
        w.h << "#include \"" << headerIncludePath(*inc, sourceRoot) << "\"\n";
    w.h << "\n#include <cstdint>\n#include <map>\n#include <memory>\n#include <optional>\n#include <set>\n"
        << "#include <string>\n#include <vector>\n";

    w.c << "// Generated by thriftgen from " << idlName << ". Do not edit: change the IDL.\n\n";
    w.c << "#include \"" << header << "\"\n\n";
    w.c << "#include \"interfaces/ThriftCodec.h\"\n\n";
    w.c << "#include <thrift/protocol/TProtocolException.h>\n";

    for (const auto& e : program.enums) {
        w.h << "\nenum class " << program.prefix() << e.name << " : int32_t {\n";
        for (const auto& [name, value] : e.values) w.h << "    " << name << " = " << value << ",\n";
        w.h << "};\n";
    }
    for (const auto& td : program.typedefs) {
        const TypeRef& r = resolved(*td.type);
        if (r.kind == TypeRef::Kind::Base || (r.kind == TypeRef::Kind::Named && !r.structDef))
            w.h << "\nusing " << program.prefix() << td.name << " = " << valueType(r) << ";  // sent as "
                << wireType(r).substr(std::string("::apache::thrift::protocol::").size()) << "\n";
    }

    std::vector<ClassShape> shapes;
    for (const auto& s : program.structs) {
        ClassShape shape;
        shape.cls = className(s, program);
        shape.wireName = s.name;
        shape.fields = s.fields;
        shape.exception = s.kind == StructDef::Kind::Exception;
        shape.program = &program;
        shapes.push_back(std::move(shape));
    }
    for (const auto& service : program.services)
        for (const auto& fn : service.functions)
            if (!fn.oneway) shapes.push_back(holderShape(program, service, fn));

    if (!shapes.empty()) {
        w.h << "\n";
        for (const auto& shape : shapes) w.h << "class " << shape.cls << ";\n";
    }
    for (const auto& shape : shapes) {
        emitClassDeclaration(w, shape);
        emitClassDefinition(w, shape);
    }
    for (const auto& service : program.services) emitService(w, program, service);

    return {w.h.str(), w.c.str()};
}

}  // namespace thriftgen
