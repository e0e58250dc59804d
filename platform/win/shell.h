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

// "open" of a document, printout, folder or address for the user: handed to
// the desktop's opener (xdg-open: its viewer, browser or mail client), never
// run, whatever execute bit the file has. A file found in dir when the name
// has no folder. A document whose type no program of the desktop takes gives
// kShellNoAssociation before the opener runs.
std::intptr_t ShellExecute(const std::string& verb, const std::string& file,
                           const std::string& params = {}, const std::string& dir = {});

// ShellExecute("open", target).
std::intptr_t OpenForUser(const std::string& target);

// Starts a program with the parameters (split as a Windows command line is)
// in the folder dir: the one call that runs a file, for the commands whose
// job is to run a program (the archiver, the form editor, the calculator).
// A bare name is looked up in PATH. The program runs detached; the call does
// not wait for it. A handler set with SetShellHandler hears it with the verb
// kStartVerb.
std::intptr_t StartProgram(const std::string& program, const std::string& params = {},
                           const std::string& dir = {});
inline constexpr const char* kStartVerb = "run";

// Replaces the handler behind ShellExecute and StartProgram (tests record the
// calls instead of starting programs); an empty handler restores the real
// one. Returns the previous handler.
ShellHandler SetShellHandler(ShellHandler handler);

// The MIME types of a document, its own first, then those it derives from (a
// text editor takes XML too); empty when not known. The program's UI installs
// the desktop's own lookup (Qt's MIME database); without one every document
// is left to the opener. Returns the previous lookup.
using FileTypeLookup = std::function<std::vector<std::string>(const std::string& path)>;
FileTypeLookup SetFileTypeLookup(FileTypeLookup lookup);

// The program the shell starts for a name: a path with a folder when it is an
// executable file, a bare name looked up in PATH; empty when there is none.
std::string FindProgram(const std::string& name);

// Splits a parameter text the way a Windows program's command line is split:
// blanks separate, double quotes group, \" is a quote.
std::vector<std::string> SplitCommandLine(const std::string& params);

}  // namespace platform::win
