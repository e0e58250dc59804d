#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Secrets in the transfer archive. What the program stores readable but must
// not travel so (PDF passwords, authorisation incomes, the upload key, the
// register's keys of older rows) is sealed with the workstation key
// (GetProgramSecretKey) in the archive's sealed column; an archive holding
// such columns says "sealed" in its label's tenth line. Whoever imports it
// needs the same key file. KSeF tokens are stored sealed already and travel as
// stored; passwords leave only in their salted one-way form.

namespace kdx {

// The sealed form of a plain value for a sealed column; empty for an empty
// value; nothing when the key cannot be had (its failure was told).
std::optional<std::string> SealForArchive(std::string_view plain);

// A sealed column as it is read back.
struct SealedValue {
  std::string plain;        // the value, empty when it could not be opened
  std::string stored;       // the column as the archive holds it
  bool unreadable = false;  // sealed under a key this workstation lacks
};

// Opens a sealed column. An archive without the "sealed" mark (an older one)
// carried its values plain, and so does a value that is not in the sealed
// form; a sealed one that the key here cannot open reads empty and unreadable.
SealedValue OpenArchiveSecret(std::string_view stored, bool archiveSealed);

// A KSeF token as it leaves in the archive: a sealed one as stored; one
// scrambled under the database's identity (older rows) opened and sealed
// again. Nothing when the key cannot be had.
std::optional<std::string> TokenForArchive(std::string_view stored, std::uint32_t databaseSeed);

// A KSeF token of the archive as it is to be stored: sealed ones as they are;
// a scrambled one of an archive without the "sealed" mark, which the writing
// database scrambled under its seed, opened and sealed under the key here.
// Nothing when the key cannot be had.
std::optional<std::string> TokenFromArchive(std::string_view archived, bool archiveSealed,
                                            std::uint32_t sourceSeed);

// A password as it leaves in the archive: the salted one-way form as stored;
// an older scrambled one hashed (HashScrambledPassword), which the holder's
// password still opens. Empty for an empty password or when no salt could be
// made.
std::string PasswordForArchive(std::string_view stored);

// The supervisor values [supervisor] pwd and s as they leave: pwd in the
// one-way form and, when s marked logins as switched off for the old pwd, s
// computed anew for the new one (empty otherwise).
struct SupervisorPassword {
  std::string pwd;
  std::string s;
};
SupervisorPassword SupervisorForArchive(std::string_view pwd, std::string_view s);

}  // namespace kdx
