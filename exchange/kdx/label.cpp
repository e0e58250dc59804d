/*
 * Writes and reads the short text that tells what a transfer archive holds. FormatLabel builds it,
 * and ReadArchiveLabel finds it in an archive, hands it to ParseLabelText and refuses a result it
 * cannot go by. Texts are UTF-8 in memory and Windows-1250 in the archive, and the conversion
 * happens only at this border. The parser itself does not fail: it notes the first unreadable item
 * in damage and leaves the refusal to ReadArchiveLabel.
 */
#include "exchange/kdx/label.h"

#include <algorithm>
#include <vector>

#include "base/hash/crc32.h"
#include "base/msgbox/msgbox.h"
#include "exchange/kdx/codec.h"
#include "platform/win/codepage.h"
#include "platform/zip/zipreader.h"

namespace kdx {

namespace {

namespace pw = platform::win;

// The designed buffer held 1024 bytes, three of them the prefix and two kept
// for a line end and a terminator.
constexpr std::size_t kLabelBytes = 1022 - 3;

// Label texts and the seed both go through this conversion, so the seed is computed over the bytes
// the label stores.
std::string ToFile(const std::string& utf8) {
  return pw::FromUtf8(utf8, pw::CodePage::Windows1250);
}
std::string FromFile(std::string_view bytes) {
  return pw::ToUtf8(bytes, pw::CodePage::Windows1250);
}

// The whole entry name must match, so a label.txt inside a folder of the archive is not taken.
// Only A to Z are folded, independent of the locale.
bool IsLabelEntry(const std::string& name) {
  static constexpr std::string_view kName = "label.txt";
  if (name.size() != kName.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kName[i]) return false;
  }
  return true;
}

// The first bytes of the entry label.txt; empty when there is none.
std::string ReadLabelEntry(platform::zip::ZipReader& reader) {
  using platform::zip::ZipStatus;
  for (ZipStatus s = reader.First(); s == ZipStatus::Ok; s = reader.Next()) {
    if (!IsLabelEntry(reader.Entry().name) || reader.Entry().IsFolder()) continue;
    if (reader.OpenEntry() != ZipStatus::Ok) return {};
    std::string text;
    char buffer[1024];
    // A read may pass the limit, as the buffer is larger than what is kept, so the text is cut
    // afterwards.
    while (text.size() < kLabelBytes) {
      const long n = reader.Read(buffer, sizeof buffer);
      // The end of the entry and a read error both stop here, and the bytes gathered so far are
      // used as the label.
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    reader.CloseEntry();
    return text.substr(0, kLabelBytes);
  }
  return {};
}

}  // namespace

std::string TransferLabel::EngineDisplayName() const {
  if (engine == "PG") return "PostgreSQL";
  if (engine == "Jet") return "MS Access";
  return engine;
}

// The checksum runs over Windows-1250 bytes, not over the UTF-8 in databaseId. A letter such as
// "ą" is one byte in the first and two in the second, so hashing the member directly would give
// another seed.
std::uint32_t TransferLabel::SourceSeed() const {
  const std::string bytes = ToFile(databaseId);
  return UpdateCrc32(bytes.data(), bytes.size(), 0);
}

std::string FormatLabel(int kind, const std::string& databaseId, int firmCount, int ownerCount,
                        const std::string& created, const std::string& creator,
                        const std::string& nip, bool sealed) {
  // Any kind other than a whole database or one firm is written as an owner's.
  const char letter = kind == kWholeDatabase ? 'A' : kind == kOneFirm ? 'F' : 'W';
  auto line = [](const std::string& utf8) {
    // A line break inside a text would move every later line.
    std::string bytes = ToFile(utf8);
    std::replace(bytes.begin(), bytes.end(), '\n', ' ');
    return bytes;
  };
  std::string text;
  text += letter;
  // No line feed follows the last line. A whole archive with 2 firms and 1 owner begins "A", "33",
  // "Jet", the identity, "2", "1".
  text += '\n' + std::to_string(kArchiveVersion);
  text += "\nJet\n" + line(databaseId);
  text += '\n' + std::to_string(firmCount) + '\n' + std::to_string(ownerCount);
  text += '\n' + line(created) + '\n' + line(creator) + '\n' + line(nip);
  // The two marks are written together and in this order, because the parser accepts the second
  // only after the first.
  if (sealed) text += std::string("\n") + kSealedMark + "\n" + kUtf8Mark;
  return text;
}

TransferLabel ParseLabelText(std::string_view bytes) {
  TransferLabel label;
  std::vector<std::string_view> lines;
  // The eleventh line is the last one taken, and what follows it is ignored. A text without a
  // closing line feed still yields its last line.
  while (lines.size() < 11) {
    const std::size_t lf = bytes.find('\n');
    lines.push_back(bytes.substr(0, lf));
    if (lf == std::string_view::npos) break;
    bytes.remove_prefix(lf + 1);
  }
  // Gives a short label empty lines, so every index below is valid. A label of nine lines thus
  // reads as neither sealed nor utf8.
  lines.resize(11);
  std::string_view letter = lines[0];
  if (!letter.empty() && letter.back() == '\r') letter.remove_suffix(1);
  label.kind = letter == "A"   ? kWholeDatabase
               : letter == "F" ? kOneFirm
               : letter == "W" ? kOneOwner
                               : kUnknownKind;
  if (label.kind == kUnknownKind) label.damage = "rodzaj danych (wiersz 1)";
  std::int32_t version = 0;
  // A version out of range leaves 0, without setting damage: "70000" is above 65535.
  // ReadArchiveLabel refuses version 0 by itself.
  if (ParseIntText(lines[1], version, 1, 0xFFFF))
    label.version = static_cast<std::uint16_t>(version);
  label.engine = FromFile(lines[2]);
  label.databaseId = FromFile(lines[3]);
  // The upper bound of 32767 makes the cast to 16 bits lossless. Only the first damage is kept, so
  // an unknown kind is not overwritten by a bad count.
  const auto count = [&label](std::string_view text, std::int16_t& out, const char* what) {
    std::int32_t n = 0;
    if (ParseIntText(text, n, 0, 0x7FFF))
      out = static_cast<std::int16_t>(n);
    else if (label.damage.empty())
      label.damage = what;
  };
  count(lines[4], label.firmCount, "liczba firm (wiersz 5)");
  count(lines[5], label.ownerCount, "liczba właścicieli (wiersz 6)");
  label.created = FromFile(lines[6]);
  label.creator = FromFile(lines[7]);
  label.ninth = FromFile(lines[8]);
  const auto mark = [&lines](std::size_t i, const char* text) {
    std::string_view line = lines[i];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line == text;
  };
  label.sealed = mark(9, kSealedMark);
  label.utf8 = label.sealed && mark(10, kUtf8Mark);
  return label;
}

bool ReadArchiveLabel(TransferLabel& label, const std::string& archivePath) {
  // Reset first, so an archive that cannot be opened ends with version 0 and takes the same
  // refusal as an unreadable label.
  label = TransferLabel();
  platform::zip::ZipReader reader;
  if (reader.Open(archivePath)) {
    const std::string comment = reader.Comment(3 + kLabelBytes);
    // A comment of just "KDX" carries no label and falls through to the entry. One that holds more
    // is final: the entry is not tried even if that text proves damaged.
    if (comment.size() > 3 && comment.compare(0, 3, "KDX") == 0)
      label = ParseLabelText(std::string_view(comment).substr(3));
    else if (const std::string text = ReadLabelEntry(reader); !text.empty())
      label = ParseLabelText(text);
    reader.Close();
  }
  // A damaged label names no kind or count to go by.
  if (label.version == 0 || !label.damage.empty()) {
    MsgBox("Błąd odczytu atrybutów pliku kdx");
    return false;
  }
  return true;
}

}  // namespace kdx
