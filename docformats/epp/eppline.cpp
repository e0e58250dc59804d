#include "docformats/epp/eppline.h"

#include <cctype>

#include "bank/text/cp852.h"
#include "base/text/ansi.h"
#include "docformats/importfile.h"

namespace {

constexpr std::size_t kMaxRecord = 8191;
constexpr int kMaxFields = 64;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool EppLine::NextPhysical(std::string_view& line) {
  if (pos_ >= bytes_.size()) return false;
  const std::size_t end = bytes_.find('\n', pos_);
  line = bytes_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
  pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
  ++line_;
  line = Trim(line);
  return true;
}

void EppLine::EndField(bool cp852) {
  if (cp852 && kind_ == -1) ConvertCp852ToWin1250(current_);
  held_ += 1;
  fields_.push_back(std::move(current_));
  kinds_.push_back(kind_);
  current_.clear();
  kind_ = 0;
}

bool EppLine::Read(bool cp852) {
  fields_.clear();
  kinds_.clear();
  current_.clear();
  kind_ = 0;
  held_ = 0;
  bool open = false;
  std::string_view line;
  do {
    if (!NextPhysical(line)) return false;
  } while (line.empty());
  for (;;) {
    if (line.size() + held_ > kMaxRecord) Fault("zbyt długi wiersz");
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"') {
        if (kind_ == 0) {
          kind_ = -1;
          open = true;
          continue;
        }
        if (kind_ == 1) Fault("cudzysłów w polu nietekstowym");
        if (open) {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            current_ += '"';
            ++held_;
            ++i;
          } else {
            open = false;
          }
          continue;
        }
        Fault("tekst poza cudzysłowem");
      }
      if (c == ',' && !open) {
        EndField(cp852);
        if (FieldCount() >= kMaxFields) Fault("zbyt wiele pól");
        continue;
      }
      if (kind_ == -1 && !open) Fault("tekst poza cudzysłowem");
      if (kind_ == 0) kind_ = 1;
      current_ += c;
      ++held_;
    }
    if (!open) break;
    do {
      if (!NextPhysical(line)) Fault("urwany tekst");
    } while (line.empty());
    if (line.size() + held_ > kMaxRecord) Fault("zbyt długi wiersz");
    const bool word = StartsNoCase(line, "im.") || StartsNoCase(line, "w ") || StartsNoCase(line, "we ");
    current_ += word ? " " : ", ";
    held_ += word ? 1 : 2;
  }
  EndField(cp852);
  return true;
}

bool EppLine::IsSection(std::string_view name) const {
  return fields_.size() == 1 && kinds_[0] == 1 && fields_[0] == name;
}

std::string_view EppLine::Field(int index) const {
  return index >= 0 && index < FieldCount() ? std::string_view(fields_[index]) : std::string_view();
}

std::string EppLine::Text(int index) const { return AnsiToUtf8(Field(index)); }

int EppLine::Kind(int index) const { return index >= 0 && index < FieldCount() ? kinds_[index] : 0; }

namespace {

// Dates of eight digits, a time of six digits after them allowed; empty for
// none.
const DateForm kDate = [] {
  DateForm f;
  f.pattern = "YYYYMMDD";
  f.digitTimeAfter = true;
  f.emptyIsNull = true;
  return f;
}();

const AmountForm kAmount = [] {
  AmountForm f;
  f.emptyIsZero = true;
  return f;
}();

}  // namespace

PackedDate EppLine::GetDate(int index, std::string_view file, ImportResult& result) const {
  return ImportDate(Text(index), kDate, LinePlace(file, static_cast<std::size_t>(line_), index + 1), result);
}

CAmount EppLine::GetAmount(int index, int decimals, std::string_view file, ImportResult& result) const {
  CAmount a = ImportAmount(Text(index), kAmount, LinePlace(file, static_cast<std::size_t>(line_), index + 1), result);
  a.Round(decimals);
  return a;
}

std::int64_t EppLine::GetInteger(int index, std::string_view file, ImportResult& result) const {
  if (Field(index).empty()) return 0;
  return ImportInteger(Text(index), INT32_MIN, INT32_MAX, LinePlace(file, static_cast<std::size_t>(line_), index + 1),
                       result);
}

PackedDate EppLine::FileDate(int index, std::string_view file) const {
  PackedDate date = 0;
  const ReadAnswer answer = ReadOutsideDate(Field(index), kDate, date);
  if (!answer)
    throw EppException{line_, DescribeUnreadValue(LinePlace(file, static_cast<std::size_t>(line_), index + 1).Text(),
                                                  Text(index), answer)};
  return date;
}

std::int64_t EppLine::FileInteger(int index, std::string_view file) const {
  if (Field(index).empty()) return 0;
  std::int64_t value = 0;
  const ReadAnswer answer = ReadOutsideInteger(Field(index), INT32_MIN, INT32_MAX, value);
  if (!answer)
    throw EppException{line_, DescribeUnreadValue(LinePlace(file, static_cast<std::size_t>(line_), index + 1).Text(),
                                                  Text(index), answer)};
  return value;
}
