#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::win {

// Results compatible with the Windows shell: above 32 is success.
constexpr std::intptr_t kShellOk = 42;
constexpr std::intptr_t kShellFileNotFound = 2;
constexpr std::intptr_t kShellPathNotFound = 3;
constexpr std::intptr_t kShellAccessDenied = 5;
constexpr std::intptr_t kShellNoAssociation = 31;

using ShellHandler = std::function<std::intptr_t(
    const std::string& verb, const std::string& file, const std::string& params,
    const std::string& dir)>;

// "open" of a file or address for the user (the desktop's viewer, browser or
// mail client through xdg-open), or, for a program file, starting it with the
// parameters (split as a Windows command line is) in the folder dir. The program
// runs detached; the call does not wait for it.
std::intptr_t ShellExecute(const std::string& verb, const std::string& file,
                           const std::string& params = {}, const std::string& dir = {});

// ShellExecute("open", target).
std::intptr_t OpenForUser(const std::string& target);

// Replaces the handler behind ShellExecute (tests record the calls instead of
// starting programs); an empty handler restores the real one. Returns the
// previous handler.
ShellHandler SetShellHandler(ShellHandler handler);

// The program the shell starts for a name: a path with a folder when it is an
// executable file, a bare name looked up in PATH; empty when there is none.
std::string FindProgram(const std::string& name);

// Splits a parameter text the way a Windows program's command line is split:
// blanks separate, double quotes group, \" is a quote.
std::vector<std::string> SplitCommandLine(const std::string& params);

}  // namespace platform::win
