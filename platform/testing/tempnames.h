#pragma once

#include <string>

namespace kalder::testing {

// The hidden name ".<file>.<tag>.<pid>.<n>.tmp" a writer of the pid space of
// tag (this process's, ProcessSpaceTag, when empty) gives the file being
// written beside file (a name, not a path).
std::string AsideName(const std::string& file, long pid, long n, const std::string& tag = {});

// The tag of a pid space that is not this process's (another workstation's,
// a sandbox's).
std::string OtherSpaceTag();

}  // namespace kalder::testing
