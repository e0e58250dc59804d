#include "archiver/archive/archivelabel.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/collate.h"
#include "platform/zip/zipreader.h"

namespace backup {

namespace {

using platform::win::CodePage;

constexpr std::size_t kNameAt = 7;
constexpr std::size_t kFolderAt = 68;
constexpr std::size_t kAliasAt = 77;
constexpr std::size_t kNipAt = 108;
constexpr std::size_t kMaxComment = 1024;

// Windows-1250 bytes of a text, cut so that the terminator fits the field.
std::string FieldBytes(std::string_view utf8, std::size_t width) {
  std::string bytes = platform::win::FromUtf8(utf8, CodePage::Windows1250);
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  if (bytes.size() > width - 1) bytes.resize(width - 1);
  return bytes;
}

std::string FieldText(std::string_view bytes, std::size_t width) {
  bytes = bytes.substr(0, std::min(bytes.size(), width - 1));
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  return platform::win::ToUtf8(bytes, CodePage::Windows1250);
}

void Put(std::array<unsigned char, ArchiveLabel::kSize>& out, std::size_t at, std::string_view utf8,
         std::size_t width) {
  const std::string bytes = FieldBytes(utf8, width);
  std::memcpy(out.data() + at, bytes.data(), bytes.size());
}

// A line as C's strtol reads it: leading blanks, a sign, digits; 0 otherwise.
long long Number(const std::string& line) { return std::strtoll(line.c_str(), nullptr, 10); }

}  // namespace

std::array<unsigned char, ArchiveLabel::kSize> ArchiveLabel::ToBytes() const {
  std::array<unsigned char, kSize> out{};
  out[0] = generation;
  out[1] = consistent;
  for (int i = 0; i < 4; ++i) out[2 + i] = static_cast<unsigned char>(created >> (8 * i));
  out[6] = kind;
  Put(out, kNameAt, name, kNameWidth);
  Put(out, kFolderAt, folder, kFolderWidth);
  Put(out, kAliasAt, alias, kAliasWidth);
  Put(out, kNipAt, nip, kNipWidth);
  return out;
}

ArchiveLabel ArchiveLabel::FromBytes(const unsigned char* bytes) {
  ArchiveLabel label;
  label.generation = bytes[0];
  label.consistent = bytes[1];
  label.created = 0;
  for (int i = 0; i < 4; ++i) label.created |= static_cast<std::uint32_t>(bytes[2 + i]) << (8 * i);
  label.kind = bytes[6];
  const auto text = [&](std::size_t at, std::size_t width) {
    return FieldText(std::string_view(reinterpret_cast<const char*>(bytes) + at, width), width);
  };
  label.name = text(kNameAt, kNameWidth);
  label.folder = text(kFolderAt, kFolderWidth);
  label.alias = text(kAliasAt, kAliasWidth);
  label.nip = text(kNipAt, kNipWidth);
  return label;
}

std::string ArchiveLabel::ToText() const {
  return "kbak" + std::to_string(generation) + "\n" + std::to_string(consistent) + "\n" +
         std::to_string(created) + "\n" + std::to_string(kind) + "\n" + FieldBytes(name, kNameWidth) + "\n" +
         FieldBytes(folder, kFolderWidth) + "\n" + FieldBytes(alias, kAliasWidth) + "\n" +
         FieldBytes(nip, kNipWidth) + "\n";
}

bool ArchiveLabel::FromText(std::string_view comment, ArchiveLabel& out) {
  if (comment.size() <= 4 || comment.size() >= kMaxComment || comment.substr(0, 4) != "kbak") return false;
  std::vector<std::string> lines;
  std::string_view rest = comment.substr(4);
  while (lines.size() < 8) {
    const std::size_t lf = rest.find('\n');
    if (lf == std::string_view::npos) break;  // a piece after the last line feed is ignored
    lines.emplace_back(rest.substr(0, lf));
    rest = rest.substr(lf + 1);
  }
  lines.resize(8);
  ArchiveLabel label;
  label.generation = static_cast<std::uint8_t>(Number(lines[0]));
  label.consistent = static_cast<std::uint8_t>(Number(lines[1]));
  label.created = static_cast<std::uint32_t>(Number(lines[2]));
  label.kind = static_cast<std::uint8_t>(Number(lines[3]));
  label.name = FieldText(lines[4], kNameWidth);
  label.folder = FieldText(lines[5], kFolderWidth);
  label.alias = FieldText(lines[6], kAliasWidth);
  label.nip = FieldText(lines[7], kNipWidth);
  out = label;
  return true;
}

bool ArchiveLabel::ReadQuiet(const std::string& path) {
  platform::zip::ZipReader zip;
  if (!zip.Open(path)) return false;
  if (FromText(zip.Comment(), *this)) return true;
  using platform::zip::ZipStatus;
  for (ZipStatus s = zip.First(); s == ZipStatus::Ok; s = zip.Next()) {
    if (!platform::win::EqualsNoCasePl(zip.Entry().name, kLabelEntryName)) continue;
    if (zip.OpenEntry({.maxSize = 1u << 20}) != ZipStatus::Ok) return false;
    unsigned char bytes[kSize];
    std::size_t got = 0;
    while (got < kSize) {
      const long n = zip.Read(bytes + got, kSize - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    zip.CloseEntry();
    if (got != kSize) return false;
    *this = FromBytes(bytes);
    return true;
  }
  return false;
}

bool ArchiveLabel::Read(const std::string& path) {
  if (ReadQuiet(path)) return true;
  MsgBox("Błąd odczytu atrybutów archiwum");
  return false;
}

}  // namespace backup
