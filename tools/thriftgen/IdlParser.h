#pragma once

#include "IdlModel.h"

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace thriftgen {

// A fault in an IDL file, with the file and line in its message.
class IdlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads IDL files with their includes and resolves the type names between them.
class IdlLoader final {
public:
    explicit IdlLoader(std::vector<std::filesystem::path> includeDirs = {});

    // Parses the file (once; later calls return the same program) and everything it includes.
    const Program& load(const std::filesystem::path& file);
    // Every file read so far (each loaded file and what it includes), as canonical paths in name
    // order: what the generated output of the loaded files depends on.
    std::vector<std::string> loadedFiles() const;

private:
    Program& loadUnresolved(const std::filesystem::path& file, std::vector<std::string>& stack);
    void resolve(Program& program);
    void resolveType(const Program& program, TypeRef& type, int line);

    std::vector<std::filesystem::path> _includeDirs;
    std::map<std::string, std::unique_ptr<Program>> _programs;  // canonical path -> program
    std::map<const Program*, bool> _resolved;
};

// Parses one file's text (no include resolution).
Program parseIdl(const std::string& text, const std::string& path);

}  // namespace thriftgen
