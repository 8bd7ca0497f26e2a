// thriftgen: writes the C++ classes of the campus Thrift interfaces from their IDL.
//
//   thriftgen --root <source root>... --out <output root> [-I <dir>]... [--depfile <path>]
//             <file.thrift>...
//
// For each file, <output root>/<path of the file under the first source root>.h and .cpp are
// written; included files are included by their path under the first root that holds them. With
// --depfile, a Makefile-style dependency file names every IDL file read (the given ones and all
// they include, across groups), so the build runs the generator again when any of them changes.

#include "CppEmitter.h"
#include "IdlParser.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

namespace {

int usage() {
    std::cerr
        << "usage: thriftgen --root <source root>... --out <output root> [-I <dir>]... [--depfile <path>] "
           "<file.thrift>...\n";
    return 2;
}

bool sameContent(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size != text.size()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string existing{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return existing == text;
}

// Leaves an output with the same text untouched, so that its dependants (the build reads output
// times again after this runs) are not rebuilt when only another file of the group changed.
bool writeFile(const std::filesystem::path& path, const std::string& text) {
    if (sameContent(path, text)) return true;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A path as a Makefile rule writes it (spaces and "#" escaped, "$" doubled).
std::string depfilePath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

bool writeDepfile(const std::filesystem::path& path, const std::vector<std::filesystem::path>& outputs,
                  const std::vector<std::string>& inputs) {
    std::string text;
    for (const auto& output : outputs) text += (text.empty() ? "" : " ") + depfilePath(output.string());
    text += ":";
    for (const auto& input : inputs) text += " \\\n  " + depfilePath(input);
    text += "\n";
    return writeFile(path, text);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> roots;
    std::string outDir;
    std::vector<std::filesystem::path> includeDirs;
    std::vector<std::filesystem::path> files;
    std::filesystem::path depfile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc)
            roots.emplace_back(argv[++i]);
        else if (arg == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (arg == "-I" && i + 1 < argc)
            includeDirs.emplace_back(argv[++i]);
        else if (arg == "--depfile" && i + 1 < argc)
            depfile = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            files.emplace_back(arg);
    }
    if (roots.empty() || outDir.empty() || files.empty()) return usage();

    try {
        thriftgen::IdlLoader loader(includeDirs);
        std::vector<std::filesystem::path> headers;
        for (const auto& file : files) {
            const thriftgen::Program& program = loader.load(file);
            const thriftgen::EmittedFiles emitted = thriftgen::emitProgram(program, roots);
            std::filesystem::path header =
                std::filesystem::path(outDir) / thriftgen::headerIncludePath(program, {roots.front()});
            std::filesystem::path source = header;
            source.replace_extension(".cpp");
            if (!writeFile(header, emitted.header) || !writeFile(source, emitted.source)) {
                std::cerr << "thriftgen: cannot write " << header.string() << "\n";
                return 1;
            }
            headers.push_back(std::move(header));
        }
        if (!depfile.empty() && !writeDepfile(depfile, headers, loader.loadedFiles())) {
            std::cerr << "thriftgen: cannot write " << depfile.string() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "thriftgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
