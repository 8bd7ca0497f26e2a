/*
 * Turns Thrift IDL text into a Program and links the names in it to their definitions. The work
 * runs in stages: Lexer splits the whole text into tokens, Parser builds one Program from them by
 * recursive descent, and IdlLoader opens files, follows includes and resolves type and service
 * names. Parsing keeps names as written, so a definition may be used above its declaration, and
 * structDef, aliased, isEnum and parent stay unset until resolve() has run. Resolved pointers lead
 * straight into the vectors of the programs held in _programs, so those vectors must not change
 * afterwards.
 */
#include "IdlParser.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace thriftgen {

// A "cpp" namespace wins over a "*" one whatever their order in the file. With neither, the result
// is baseName, which parseIdl fills in only after parsing, so calling this earlier could give an
// empty prefix.
std::string Program::prefix() const {
    for (const char* scope : {"cpp", "*"}) {
        auto it = namespaces.find(scope);
        if (it != namespaces.end()) return it->second;
    }
    return baseName;
}

namespace {

// For a number, text keeps the spelling for error messages, while integer or dbl holds the value
// according to kind. An End token has empty text, which the parser's messages use to leave out the
// "found" part.
struct Token {
    enum class Kind { End, Identifier, Integer, Double, String, Symbol };
    Kind kind = Kind::End;
    std::string text;
    int64_t integer = 0;
    double dbl = 0;
    int line = 0;
};

// Works through the text once, with _pos and _line advancing together: code that steps over a
// newline must also count it, or later errors name the wrong line. Keywords get no kind of their
// own; they come out as identifiers and the parser tells them apart.
class Lexer {
public:
    Lexer(const std::string& text, const std::string& path) : _text(text), _path(path) {}

    std::vector<Token> tokens() {
        std::vector<Token> out;
        for (;;) {
            Token t = next();
            // The End token is stored too, so the list is not empty even for an empty file, and
            // the parser can look at its current token without a bounds check.
            out.push_back(t);
            if (t.kind == Token::Kind::End) return out;
        }
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw IdlError(_path + ":" + std::to_string(_line) + ": " + what);
    }

    void skipSpaceAndComments() {
        while (_pos < _text.size()) {
            char c = _text[_pos];
            if (c == '\n') {
                ++_line;
                // The cast matters because isspace, isalpha and the like are undefined for
                // negative values, which a plain char can hold for bytes above 127.
                ++_pos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++_pos;
            } else if (c == '#' || (c == '/' && peek(1) == '/')) {
                while (_pos < _text.size() && _text[_pos] != '\n') ++_pos;
            } else if (c == '/' && peek(1) == '*') {
                _pos += 2;
                while (_pos < _text.size() && !(_text[_pos] == '*' && peek(1) == '/')) {
                    if (_text[_pos] == '\n') ++_line;
                    ++_pos;
                }
                if (_pos >= _text.size()) fail("unterminated comment");
                _pos += 2;
            } else {
                return;
            }
        }
    }

    // Gives '\0' beyond the end, so the tests for two-character sequences need no length check at
    // the last character.
    char peek(size_t ahead) const { return _pos + ahead < _text.size() ? _text[_pos + ahead] : '\0'; }

    Token next() {
        skipSpaceAndComments();
        Token t;
        // Taken after the skipping and before the scan, so the token carries the line on which it
        // starts rather than that of a preceding blank or comment.
        t.line = _line;
        if (_pos >= _text.size()) return t;
        char c = _text[_pos];
        // Dots count as part of the identifier, so "Type.TZulException" arrives as a single token,
        // and resolveType later splits it at its last dot. The first character must be a letter or
        // underscore.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = _pos;
            while (_pos < _text.size() && (std::isalnum(static_cast<unsigned char>(_text[_pos])) ||
                                           _text[_pos] == '_' || _text[_pos] == '.'))
                ++_pos;
            t.kind = Token::Kind::Identifier;
            t.text = _text.substr(start, _pos - start);
            return t;
        }
        // A sign belongs to the number only if a digit follows directly. A lone '-' reaches the
        // end of next() and fails as an unexpected character, as does the dot of ".5".
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            ((c == '-' || c == '+') && std::isdigit(static_cast<unsigned char>(peek(1))))) {
            size_t start = _pos;
            ++_pos;
            bool isDouble = false;
            // Needed before the loop because 'e' has two meanings: "0x1e5" is a hex integer,
            // whereas "1e5" is a double. The first character is already consumed, so peek(0) looks
            // at the second.
            bool hex = c == '0' && (peek(0) == 'x' || peek(0) == 'X');
            if (hex) ++_pos;
            while (_pos < _text.size()) {
                char d = _text[_pos];
                if (std::isxdigit(static_cast<unsigned char>(d)) &&
                    (hex || std::isdigit(static_cast<unsigned char>(d)))) {
                    ++_pos;
                } else if (!hex && (d == '.' || d == 'e' || d == 'E')) {
                    isDouble = true;
                    ++_pos;
                    // The exponent's sign is taken together with the 'e'. Without this "1e-5"
                    // would stop after "1e" and leave "-5" behind as a separate integer.
                    if ((d == 'e' || d == 'E') && (peek(0) == '-' || peek(0) == '+')) ++_pos;
                } else {
                    break;
                }
            }
            t.text = _text.substr(start, _pos - start);
            try {
                if (isDouble) {
                    t.kind = Token::Kind::Double;
                    t.dbl = std::stod(t.text);
                } else {
                    t.kind = Token::Kind::Integer;
                    // Base 0 lets stoll pick the base from the prefix: "0x1F" gives 31, "31" gives
                    // 31, and "010" is read as octal and gives 8.
                    t.integer = std::stoll(t.text, nullptr, 0);
                }
            } catch (const std::exception&) {
                // stod and stoll throw standard exceptions, for instance when the value does not
                // fit in an int64_t. They are turned into an IdlError here so that the message has
                // the file and line.
                fail("bad number " + t.text);
            }
            return t;
        }
        if (c == '"' || c == '\'') {
            size_t start = ++_pos;
            // Only the quote that opened the string closes it, so the other kind may appear
            // inside. Backslashes have no special meaning: they stay in the text, and an escaped
            // quote would still end the string.
            while (_pos < _text.size() && _text[_pos] != c) {
                if (_text[_pos] == '\n') fail("unterminated string");
                ++_pos;
            }
            if (_pos >= _text.size()) fail("unterminated string");
            t.kind = Token::Kind::String;
            t.text = _text.substr(start, _pos - start);
            ++_pos;
            return t;
        }
        // Each symbol is a token of one character, so the ">>" in "list<list<i32>>" comes out as
        // two closing brackets and parseType needs no special case for it.
        static const std::string symbols = "{}()<>,;:=[]*";
        if (symbols.find(c) != std::string::npos) {
            t.kind = Token::Kind::Symbol;
            t.text = std::string(1, c);
            ++_pos;
            return t;
        }
        fail(std::string("unexpected character '") + c + "'");
    }

    // A reference, not a copy: the text must outlive the lexer. The tokens hold their own strings
    // and do not depend on it.
    const std::string& _text;
    std::string _path;
    size_t _pos = 0;
    int _line = 1;
};

// Recursive descent with one token of lookahead. The peek methods leave _pos alone, take() and the
// expect methods move it on, and a mismatch ends the parse with an IdlError, so no partial Program
// is returned.
class Parser {
public:
    Parser(std::vector<Token> tokens, const std::string& path) : _tokens(std::move(tokens)), _path(path) {}

    Program parse() {
        Program p;
        p.path = _path;
        while (!atEnd()) {
            const Token& t = expectIdentifier("a definition");
            if (t.text == "namespace") {
                std::string scope = expectNameOrStar();
                std::string name = expectIdentifier("a namespace name").text;
                // A second namespace line for the same scope replaces the first.
                p.namespaces[scope] = name;
            } else if (t.text == "include") {
                p.includes.push_back(expect(Token::Kind::String, "an include file").text);
            } else if (t.text == "cpp_include") {
                // Checked for its form and then dropped; nothing of it reaches the Program.
                expect(Token::Kind::String, "an include file");
            } else if (t.text == "typedef") {
                Typedef td;
                td.type = parseType();
                td.name = expectIdentifier("a typedef name").text;
                p.typedefs.push_back(std::move(td));
                // Separators are optional here, so a typedef may end with ";" or "," or with
                // nothing.
                skipSeparator();
            } else if (t.text == "const") {
                ConstDef c;
                c.type = parseType();
                c.name = expectIdentifier("a constant name").text;
                expectSymbol("=");
                c.value = parseConst();
                p.consts.push_back(std::move(c));
                skipSeparator();
            } else if (t.text == "enum") {
                p.enums.push_back(parseEnum());
            } else if (t.text == "struct" || t.text == "exception" || t.text == "union") {
                StructDef s;
                s.kind = t.text == "struct"      ? StructDef::Kind::Struct
                         : t.text == "exception" ? StructDef::Kind::Exception
                                                 : StructDef::Kind::Union;
                // t still refers to the keyword even though further tokens are being taken, since
                // it points into _tokens, which is not changed during the parse.
                s.line = t.line;
                s.name = expectIdentifier("a structure name").text;
                expectSymbol("{");
                s.fields = parseFields("}");
                p.structs.push_back(std::move(s));
            } else if (t.text == "service") {
                p.services.push_back(parseService(t.line));
            } else {
                fail(t, "unknown definition '" + t.text + "'");
            }
        }
        return p;
    }

private:
    bool atEnd() const { return _tokens[_pos].kind == Token::Kind::End; }
    const Token& peekToken() const { return _tokens[_pos]; }
    bool peekSymbol(const char* s) const {
        return _tokens[_pos].kind == Token::Kind::Symbol && _tokens[_pos].text == s;
    }
    bool peekIdentifier(const char* s) const {
        return _tokens[_pos].kind == Token::Kind::Identifier && _tokens[_pos].text == s;
    }
    [[noreturn]] void fail(const Token& t, const std::string& what) const {
        throw IdlError(_path + ":" + std::to_string(t.line) + ": " + what);
    }
    // The End token is returned but not stepped over, which keeps _pos within _tokens. Loops that
    // wait for a closing symbol therefore stop at the end of a truncated file: the next expect or
    // parseConst sees End and fails.
    const Token& take() {
        const Token& t = _tokens[_pos];
        if (t.kind != Token::Kind::End) ++_pos;
        return t;
    }
    const Token& expect(Token::Kind kind, const std::string& what) {
        const Token& t = take();
        if (t.kind != kind)
            fail(t, "expected " + what + (t.text.empty() ? std::string() : ", found '" + t.text + "'"));
        return t;
    }
    const Token& expectIdentifier(const std::string& what) { return expect(Token::Kind::Identifier, what); }
    std::string expectNameOrStar() {
        if (peekSymbol("*")) {
            take();
            return "*";
        }
        return expectIdentifier("a namespace scope").text;
    }
    void expectSymbol(const char* s) {
        const Token& t = take();
        if (t.kind != Token::Kind::Symbol || t.text != s)
            fail(t, std::string("expected '") + s + "'" +
                        (t.text.empty() ? std::string() : ", found '" + t.text + "'"));
    }
    // Takes at most one separator, so "a,,b" fails at the second comma.
    void skipSeparator() {
        if (peekSymbol(",") || peekSymbol(";")) take();
    }

    // Calls itself for element, key and value types, so containers nest to any depth. A word that
    // is neither a base type nor a container becomes a Named type without a check, and an unknown
    // name shows up only in resolveType.
    std::shared_ptr<TypeRef> parseType() {
        const Token& t = expectIdentifier("a type");
        auto type = std::make_shared<TypeRef>();
        static const std::map<std::string, BaseKind> bases = {
            {"void", BaseKind::Void},    {"bool", BaseKind::Bool},     {"byte", BaseKind::Byte},
            {"i8", BaseKind::Byte},      {"i16", BaseKind::I16},       {"i32", BaseKind::I32},
            {"i64", BaseKind::I64},      {"double", BaseKind::Double}, {"string", BaseKind::String},
            {"binary", BaseKind::Binary}};
        if (auto it = bases.find(t.text); it != bases.end()) {
            type->kind = TypeRef::Kind::Base;
            type->base = it->second;
        } else if (t.text == "list" || t.text == "set") {
            type->kind = t.text == "list" ? TypeRef::Kind::List : TypeRef::Kind::Set;
            expectSymbol("<");
            type->elem = parseType();
            expectSymbol(">");
        } else if (t.text == "map") {
            type->kind = TypeRef::Kind::Map;
            expectSymbol("<");
            type->elem = parseType();
            expectSymbol(",");
            type->value = parseType();
            expectSymbol(">");
        } else {
            type->kind = TypeRef::Kind::Named;
            type->name = t.text;
        }
        // In the supported grammar a name stands between a type and any "(", as in "void ping(",
        // so a parenthesis right after a type can only open an annotation.
        if (peekSymbol("(")) fail(peekToken(), "type annotations are not supported");
        return type;
    }

    // Lists and maps recurse, so values nest freely. The value is not compared with the declared
    // type, and an identifier, such as the name of another constant, is kept as text.
    ConstValue parseConst() {
        const Token& t = take();
        ConstValue v;
        switch (t.kind) {
            case Token::Kind::Integer:
                v.kind = ConstValue::Kind::Integer;
                v.integer = t.integer;
                return v;
            case Token::Kind::Double:
                v.kind = ConstValue::Kind::Double;
                v.dbl = t.dbl;
                return v;
            case Token::Kind::String:
                v.kind = ConstValue::Kind::String;
                v.text = t.text;
                return v;
            case Token::Kind::Identifier:
                if (t.text == "true" || t.text == "false") {
                    // Booleans have no kind of their own: true becomes the integer 1 and false 0,
                    // so whoever reads the value needs the declared type to tell them from
                    // numbers.
                    v.kind = ConstValue::Kind::Integer;
                    v.integer = t.text == "true" ? 1 : 0;
                } else {
                    v.kind = ConstValue::Kind::Identifier;
                    v.text = t.text;
                }
                return v;
            case Token::Kind::Symbol:
                if (t.text == "[") {
                    v.kind = ConstValue::Kind::List;
                    while (!peekSymbol("]")) {
                        v.list.push_back(parseConst());
                        skipSeparator();
                    }
                    take();
                    return v;
                }
                if (t.text == "{") {
                    v.kind = ConstValue::Kind::Map;
                    while (!peekSymbol("}")) {
                        ConstValue key = parseConst();
                        expectSymbol(":");
                        ConstValue value = parseConst();
                        // Entries stay in source order, and duplicate keys are kept.
                        v.map.push_back({std::move(key), std::move(value)});
                        skipSeparator();
                    }
                    take();
                    return v;
                }
                break;
            case Token::Kind::End:
                break;
        }
        fail(t, "expected a constant value");
    }

    EnumDef parseEnum() {
        EnumDef e;
        e.name = expectIdentifier("an enumeration name").text;
        expectSymbol("{");
        int64_t next = 0;
        while (!peekSymbol("}")) {
            std::string name = expectIdentifier("an enumeration member").text;
            if (peekSymbol("=")) {
                take();
                next = expect(Token::Kind::Integer, "an integer").integer;
            }
            // The current value is stored and then increased, so a member without "=" follows its
            // predecessor: "A, B = 5, C" gives 0, 5 and 6.
            e.values.emplace_back(name, next++);
            skipSeparator();
        }
        take();
        return e;
    }

    // Serves structure bodies, argument lists and throws lists, which differ only in the closing
    // symbol; it consumes that symbol as well. Ids need to be unique within one list only, so
    // arguments and exceptions of the same method may both start at 1.
    std::vector<Field> parseFields(const char* close) {
        std::vector<Field> fields;
        std::set<int> ids;
        while (!peekSymbol(close)) {
            Field f;
            const Token& idToken = peekToken();
            f.line = idToken.line;
            if (idToken.kind != Token::Kind::Integer) fail(idToken, "every field needs an explicit id");
            f.id = static_cast<int16_t>(take().integer);
            if (f.id < 0 || !ids.insert(f.id).second)
                fail(idToken, "bad or repeated field id " + std::to_string(f.id));
            expectSymbol(":");
            // The word is accepted and discarded, so the model does not record whether a field was
            // required or optional.
            if (peekIdentifier("required") || peekIdentifier("optional")) take();
            f.type = parseType();
            f.name = expectIdentifier("a field name").text;
            if (peekSymbol("=")) {
                take();
                f.hasDefault = true;
                f.defaultValue = parseConst();
            }
            skipSeparator();
            fields.push_back(std::move(f));
        }
        take();
        return fields;
    }

    // The caller has already taken the "service" keyword and passes its line. The parent's name is
    // stored as written and looked up in resolve(), since it may belong to an included program.
    Service parseService(int line) {
        Service s;
        s.line = line;
        s.name = expectIdentifier("a service name").text;
        if (peekIdentifier("extends")) {
            take();
            s.extends = expectIdentifier("a service name").text;
        }
        expectSymbol("{");
        while (!peekSymbol("}")) {
            Function f;
            f.line = peekToken().line;
            if (peekIdentifier("oneway")) {
                take();
                f.oneway = true;
            }
            f.returnType = parseType();
            f.name = expectIdentifier("a method name").text;
            expectSymbol("(");
            f.args = parseFields(")");
            if (peekIdentifier("throws")) {
                take();
                expectSymbol("(");
                f.throws = parseFields(")");
            }
            // A oneway call gets no reply, so there is nothing to carry a result or an exception
            // back to the caller.
            if (f.oneway && (f.returnType->kind != TypeRef::Kind::Base ||
                             f.returnType->base != BaseKind::Void || !f.throws.empty()))
                fail(peekToken(), "a oneway method returns void and throws nothing: " + f.name);
            skipSeparator();
            s.functions.push_back(std::move(f));
        }
        take();
        return s;
    }

    std::vector<Token> _tokens;
    std::string _path;
    size_t _pos = 0;
};

// "dir/Identity.thrift" gives "Identity"; a name without the extension stays whole. The result is
// what the module part of a qualified name is compared with.
std::string baseNameOf(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    const std::string ext = ".thrift";
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        name.resize(name.size() - ext.size());
    return name;
}

}  // namespace

// Works on text alone: path serves for messages and the base name, and no include is opened. The
// lexer finishes before the parser starts, so a bad character near the end is reported ahead of a
// grammar error near the top.
Program parseIdl(const std::string& text, const std::string& path) {
    Lexer lexer(text, path);
    Parser parser(lexer.tokens(), path);
    Program program = parser.parse();
    program.baseName = baseNameOf(path);
    return program;
}

IdlLoader::IdlLoader(std::vector<std::filesystem::path> includeDirs) : _includeDirs(std::move(includeDirs)) {}

// All includes are loaded before anything is resolved, because names can point into them. The
// returned Program stays in the loader's hands, so the reference must not outlive the loader.
const Program& IdlLoader::load(const std::filesystem::path& file) {
    std::vector<std::string> stack;
    Program& program = loadUnresolved(file, stack);
    resolve(program);
    return program;
}

// The names are the canonical paths used as keys, and they cover files reached through includes as
// well as those passed to load().
std::vector<std::string> IdlLoader::loadedFiles() const {
    std::vector<std::string> files;
    files.reserve(_programs.size());
    for (const auto& entry : _programs) files.push_back(entry.first);
    return files;
}

// Parses a file and, depth first, everything it includes. The stack holds the keys of the files
// whose includes are still being loaded, from the outermost inwards.
Program& IdlLoader::loadUnresolved(const std::filesystem::path& file, std::vector<std::string>& stack) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
    std::string key = canonical.string();
    // A file reached by two routes is parsed once. The canonical key makes different spellings of
    // a path meet here; otherwise one structure could exist as two StructDefs at different
    // addresses.
    if (auto it = _programs.find(key); it != _programs.end()) return *it->second;
    for (const auto& open : stack)
        if (open == key) throw IdlError(file.string() + ": circular include");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IdlError(file.string() + ": cannot open");
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto program = std::make_unique<Program>(parseIdl(buffer.str(), file.string()));
    stack.push_back(key);
    for (const auto& include : program->includes) {
        // The including file's own directory comes first, then the include directories in their
        // given order, and the first hit wins.
        std::filesystem::path found = file.parent_path() / include;
        if (!std::filesystem::exists(found)) {
            for (const auto& dir : _includeDirs) {
                if (std::filesystem::exists(dir / include)) {
                    found = dir / include;
                    break;
                }
            }
        }
        if (!std::filesystem::exists(found))
            throw IdlError(file.string() + ": include not found: " + include);
        program->included.push_back(&loadUnresolved(found, stack));
    }
    stack.pop_back();
    Program& ref = *program;
    // Registered only after its includes are loaded. Were it done earlier, an include leading back
    // here would find the unfinished program in the lookup above instead of being reported as
    // circular. The reference stays valid because moving the owning pointer does not move the
    // Program.
    _programs.emplace(key, std::move(program));
    return ref;
}

void IdlLoader::resolve(Program& program) {
    if (_resolved[&program]) return;
    // Set before the work starts, so a program included from several places is walked only once.
    _resolved[&program] = true;
    // The include list holds pointers to const, but the programs themselves were created non-const
    // by loadUnresolved, so writing through the cast is well defined.
    for (const Program* included : program.included) resolve(const_cast<Program&>(*included));
    // Typedefs and constants carry no line number, so 0 is passed in its place and appears in the
    // message.
    for (auto& td : program.typedefs) resolveType(program, *td.type, 0);
    for (auto& c : program.consts) resolveType(program, *c.type, 0);
    for (auto& s : program.structs)
        for (auto& f : s.fields) resolveType(program, *f.type, f.line);
    for (auto& service : program.services) {
        for (auto& fn : service.functions) {
            resolveType(program, *fn.returnType, fn.line);
            for (auto& a : fn.args) resolveType(program, *a.type, a.line);
            for (auto& t : fn.throws) {
                resolveType(program, *t.type, t.line);
                // The chain of typedefs is followed to its end, so a throws clause may name an
                // exception through an alias; only the final type decides.
                const TypeRef* r = t.type.get();
                while (r->aliased) r = r->aliased.get();
                if (!r->structDef || r->structDef->kind != StructDef::Kind::Exception)
                    throw IdlError(program.path + ":" + std::to_string(t.line) + ": " + t.name +
                                   " is not an exception");
            }
        }
        if (!service.extends.empty()) {
            std::string name = service.extends;
            const Program* owner = &program;
            if (auto dot = name.rfind('.'); dot != std::string::npos) {
                std::string module = name.substr(0, dot);
                name = name.substr(dot + 1);
                // A qualified name is sought only in the module it names. If no direct include has
                // that base name, owner stays null and the search is skipped, which ends in the
                // "unknown service" error below.
                owner = nullptr;
                for (const Program* inc : program.included)
                    if (inc->baseName == module) owner = inc;
            }
            if (owner)
                for (const auto& other : owner->services)
                    if (other.name == name) {
                        service.parent = &other;
                        service.parentProgram = owner;
                    }
            if (!service.parent)
                throw IdlError(program.path + ":" + std::to_string(service.line) + ": unknown service " +
                               service.extends);
        }
    }
}

// Fills in the node itself and, for containers, the nodes below it: "map<string,
// list<Type.TRegion>>" descends through value and elem to the Named node. Repeating it on a
// resolved node finds the same definitions again.
void IdlLoader::resolveType(const Program& program, TypeRef& type, int line) {
    switch (type.kind) {
        case TypeRef::Kind::Base:
            return;
        case TypeRef::Kind::List:
        case TypeRef::Kind::Set:
            resolveType(program, *type.elem, line);
            return;
        case TypeRef::Kind::Map:
            resolveType(program, *type.elem, line);
            resolveType(program, *type.value, line);
            return;
        case TypeRef::Kind::Named:
            break;
    }
    std::string name = type.name;
    // An unqualified name is looked up in its own program only; something declared in an include
    // needs the module in front. "Type.TRegion" is searched as "TRegion" in the directly included
    // program whose base name is "Type".
    const Program* owner = &program;
    if (auto dot = name.rfind('.'); dot != std::string::npos) {
        std::string module = name.substr(0, dot);
        name = name.substr(dot + 1);
        owner = nullptr;
        for (const Program* inc : program.included)
            if (inc->baseName == module) owner = inc;
        if (!owner)
            throw IdlError(program.path + ":" + std::to_string(line) + ": module not included: " + module);
    }
    // Structures are tried first, then enumerations, then typedefs, so if one name is declared in
    // several ways the structure wins.
    for (const auto& s : owner->structs) {
        if (s.name == name) {
            type.structDef = &s;
            type.structProgram = owner;
            return;
        }
    }
    for (const auto& e : owner->enums) {
        if (e.name == name) {
            // Only the flag is kept, with no link to the EnumDef.
            type.isEnum = true;
            return;
        }
    }
    for (const auto& td : owner->typedefs) {
        if (td.name == name) {
            // Typedefs of the owner are resolved in the owner's own scope.
            resolveType(*owner, *td.type, line);
            // The target node is shared with the typedef, not copied, so every use of the alias
            // sees the same resolved type.
            type.aliased = td.type;
            return;
        }
    }
    throw IdlError(program.path + ":" + std::to_string(line) + ": unknown type " + type.name);
}

}  // namespace thriftgen
