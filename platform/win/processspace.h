#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::win {

// A pid means a process only on the machine and in the pid space that gave
// it: a program in a sandbox or container is pid 1 or 2, which run on every
// machine, and another workstation's pid may run here too. So every name
// that carries a pid also carries this tag of its writer's space: eight hex
// digits of a hash of the machine's boot and of the pid namespace. Empty
// where either cannot be read; then no name is taken for this space's.
// Worked out anew in a child whose pid changed (a fork, a new namespace).
std::string ProcessSpaceTag();

// Whether tag is this process's own, non-empty tag.
bool IsOfThisProcessSpace(std::string_view tag);

// Whether text is a tag's form (eight lower-case hex digits).
bool LooksLikeSpaceTag(std::string_view text);

// A number to start this process's temporary names from, drawn anew in each
// process: a pid used again (a restarted sandbox whose namespace got the
// same number) then seldom meets the names its predecessor left.
std::uint32_t TemporaryNameBase();

// A 64-bit hash of text (FNV-1a), the same in every release and process:
// for names that processes must agree on.
std::uint64_t StableHash(std::string_view text);

// Whether pid, read from a name tagged with tag, is a process running now:
// believed only for this space's names; for any other name, false.
bool RunsInThisProcessSpace(long pid, std::string_view tag);

}  // namespace platform::win
