#pragma once

#include <string>

namespace kalder::testing {

// Runs SQL on a database file as another program would (a damaged disk or an
// older version of the program alike): on its own connection, without the
// database layer's triggers and rules, which would mend or refuse what it
// writes. The error text, empty when it ran.
std::string WriteAsAnotherProgram(const std::string& path, const std::string& sql);

}  // namespace kalder::testing
