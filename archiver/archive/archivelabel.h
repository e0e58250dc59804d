#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace backup {

// What an archive holds (one byte of the label).
enum ArchiveKind : int { kWholeDatabase = 0, kFirm = 1, kOwner = 2 };

// The label of an archive: 160 bytes, as the first entry "label" and as the
// zip's comment in text form ("kbak..."). Texts are UTF-8 here and
// Windows-1250 in the file, cut at their fields (the terminator included).
struct ArchiveLabel {
  static constexpr std::size_t kSize = 160;
  static constexpr std::size_t kNameWidth = 61;
  static constexpr std::size_t kFolderWidth = 9;
  static constexpr std::size_t kAliasWidth = 31;
  static constexpr std::size_t kNipWidth = 52;

  std::uint8_t generation = 0;
  std::uint8_t consistent = 0;
  // Seconds since 1970 UTC, unsigned, so dates after 2038 survive.
  std::uint32_t created = 0;
  std::uint8_t kind = 0;
  std::string name;
  std::string folder;
  std::string alias;
  std::string nip;

  std::array<unsigned char, kSize> ToBytes() const;
  static ArchiveLabel FromBytes(const unsigned char* bytes);
  // The comment: "kbak%d\n%d\n%lu\n%d\n%s\n%s\n%s\n%s\n", Windows-1250.
  std::string ToText() const;
  // Reads a comment of that form; false when it is not one (shorter than five
  // bytes, not beginning with kbak, 1024 bytes or more).
  static bool FromText(std::string_view comment, ArchiveLabel& out);

  // Reads the label of an archive: the comment, else the entry "label".
  // Shows "Błąd odczytu atrybutów archiwum" and gives false when neither.
  bool Read(const std::string& path);
  // The same without the message.
  bool ReadQuiet(const std::string& path);
};

inline constexpr const char* kLabelEntryName = "label";

}  // namespace backup
