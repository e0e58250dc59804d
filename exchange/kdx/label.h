#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The label of a transfer archive: nine lines (kind, format version, engine,
// the identity of the writing database, the counts of firms and owners, the
// time, who made it, a NIP) and, in archives holding sealed columns, a tenth
// line "sealed"; archives whose every column holds the encoding its
// declaration names add an eleventh, "utf8". Readers take the lines they
// know and pass over the rest. It is the entry label.txt and, after "KDX",
// the global comment.

namespace kdx {

inline constexpr int kArchiveVersion = 33;
inline constexpr const char* kSealedMark = "sealed";
inline constexpr const char* kUtf8Mark = "utf8";

// Label line 1 ("A", "F", "W"); any other first line names no kind.
enum ArchiveKind { kUnknownKind = -1, kWholeDatabase = 0, kOneFirm = 1, kOneOwner = 2 };

struct TransferLabel {
  int kind = kWholeDatabase;
  std::uint16_t version = 0;
  std::string engine;
  std::string databaseId;
  std::int16_t firmCount = 0;
  std::int16_t ownerCount = 0;
  std::string created;
  std::string creator;
  std::string ninth;
  // Line 10: the archive's sealed columns are sealed (else, in older
  // archives, plain or scrambled).
  bool sealed = false;
  // Line 11, after line 10: a note's category and a KSeF session's receipt
  // are UTF-8 as the other columns this program writes so. Of the archives
  // without it, this program's earliest held those two in Windows-1250 and
  // later ones already in escaped UTF-8; their bytes tell which.
  bool utf8 = false;
  // What of the label could not be read ("" when whole): a damaged label is
  // refused as such, whatever kind it seems to name.
  std::string damage;

  // "PostgreSQL" for "PG", "MS Access" for "Jet", else the engine text.
  std::string EngineDisplayName() const;
  // The scrambling seed of the writing database: the CRC-32 of its identity.
  std::uint32_t SourceSeed() const;
};

// The label text: "%c\n%d\nJet\n%s\n%d\n%d\n%s\n%s\n%s" and, sealed,
// "\nsealed\nutf8"; texts (UTF-8 here) in Windows-1250 as the archive keeps
// them.
std::string FormatLabel(int kind, const std::string& databaseId, int firmCount, int ownerCount,
                        const std::string& created, const std::string& creator,
                        const std::string& nip, bool sealed = true);

// The label of a text (the file's bytes): lines at LF, a CR kept, at most
// eleven used; what is missing stays empty or 0. The version is 0 unless line 2 is a
// positive number that fits 16 bits. A first line that is not exactly one of
// the kind letters (a CR after it aside), or counts that are not numbers of
// 0 to 32767, make the label damaged (kind kUnknownKind for the first).
TransferLabel ParseLabelText(std::string_view bytes);

// Reads the label of an archive: the global comment when it begins with
// "KDX" and holds more, else the entry label.txt (its name compared without
// regard to case); at most the first 1019 bytes of the text. False, after
// "Błąd odczytu atrybutów pliku kdx", when there is no label with a version
// or the label is damaged.
bool ReadArchiveLabel(TransferLabel& label, const std::string& archivePath);

}  // namespace kdx
