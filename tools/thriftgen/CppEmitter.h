#pragma once

#include "IdlModel.h"

#include <string>
#include <vector>

namespace thriftgen {

// Returns the include path of a program's header ("interfaces/identity/Identity.h"): its IDL path
// relative to the first source root that holds it, with ".h" in place of ".thrift".
std::string headerIncludePath(const Program& program, const std::vector<std::string>& sourceRoots);

// Writes the header and the source of one program's classes.
struct EmittedFiles {
    std::string header;
    std::string source;
};
EmittedFiles emitProgram(const Program& program, const std::vector<std::string>& sourceRoots);

}  // namespace thriftgen
