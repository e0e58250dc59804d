#include "docgen/forms/formfile.h"

#include <climits>
#include <cstdint>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "docgen/text/polish.h"
#include "platform/win/wholenumber.h"

namespace {

// The tokens of one line after its kind character, split at TAB and trimmed.
class LineTokens {
 public:
  explicit LineTokens(std::string_view rest) {
    std::size_t start = 0;
    for (;;) {
      std::size_t tab = rest.find('\t', start);
      tokens_.push_back(Trim(rest.substr(start, tab == std::string_view::npos ? std::string_view::npos
                                                                                : tab - start)));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
  }
  // Token i (from 0), or nothing when the line ended before it.
  std::optional<std::string_view> Get(std::size_t i) const {
    if (i < tokens_.size()) return tokens_[i];
    return std::nullopt;
  }

 private:
  static std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    std::size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
  }
  std::vector<std::string_view> tokens_;
};

// Lower case of Windows-1250 bytes, Polish capitals included.
std::string LowerWin1250(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') {
      b = static_cast<unsigned char>(b + 32);
    } else if (b == 0x8A || b == 0x8C || b == 0x8D || b == 0x8E || b == 0x8F) {
      b = static_cast<unsigned char>(b + 0x10);
    } else if (b == 0xA3) {
      b = 0xB3;
    } else if (b == 0xA5) {
      b = 0xB9;
    } else if (b == 0xAA) {
      b = 0xBA;
    } else if (b == 0xAF) {
      b = 0xBF;
    } else if (b == 0xBC) {
      b = 0xBE;
    } else if (b >= 0xC0 && b <= 0xDE && b != 0xD7) {
      b = static_cast<unsigned char>(b + 0x20);
    }
    c = static_cast<char>(b);
  }
  return out;
}

std::string Utf8(std::string_view bytes) { return quorin::FromWin1250(bytes); }

bool MacroIsValid(std::string_view macro) {
  return macro.find_first_not_of("avx") == std::string_view::npos;
}

// The width of a format's characters from its pitch token: 10, 12 and 17
// characters per inch are the writer's names of 100, 83 and 59 %; any other
// number is the width itself, taken modulo 256 and at least 30. A token that
// is no whole number is not read.
std::optional<unsigned char> WidthPercentOf(std::string_view pitch) {
  std::int64_t v = 0;
  if (platform::win::ReadWholeNumber(pitch, INT64_MIN, INT64_MAX, v) != platform::win::WholeNumber::kRead)
    return std::nullopt;
  if (v == 10) return 100;
  if (v == 12) return 83;
  if (v == 17) return 59;
  v %= 256;
  if (v < 0) v += 256;
  return static_cast<unsigned char>(v < 30 ? 30 : v);
}

std::string PitchText(unsigned char widthPercent) {
  if (widthPercent == 100) return "10";
  if (widthPercent == 83) return "12";
  if (widthPercent == 59) return "17";
  return std::to_string(widthPercent);
}

}  // namespace

std::string FormatTenths(int tenths) {
  long v = tenths;
  std::string sign = v < 0 ? "-" : "";
  if (v < 0) v = -v;
  if (v % 10 == 0) return sign + std::to_string(v / 10);
  return sign + std::to_string(v / 10) + "." + std::to_string(v % 10);
}

int ParseTenths(std::string_view text) {
  long mm = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (mm < INT_MAX / 100) mm = mm * 10 + (text[i] - '0');
  }
  long tenths = mm * 10;
  if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '0' && text[i + 1] <= '9') {
    tenths += text[i + 1] - '0';
  }
  return static_cast<int>(tenths);
}

bool ReadTenths(std::string_view text, int& out) {
  std::size_t i = 0;
  long long mm = 0;
  int digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    mm = mm * 10 + (text[i] - '0');
    if (mm > INT_MAX / 10) return false;
  }
  long long tenths = mm * 10;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (int place = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++place, ++digits) {
      if (place == 0)
        tenths += text[i] - '0';
      else if (text[i] != '0')
        return false;
    }
  }
  if (digits == 0 || i != text.size() || tenths > INT_MAX) return false;
  out = static_cast<int>(tenths);
  return true;
}

namespace {

// "<what>: „<token>”", the token shown as at most 40 characters.
std::string UnreadLength(const char* what, std::string_view token) {
  std::string shown = quorin::FromWin1250(token);
  std::size_t cut = 0, count = 0;
  while (cut < shown.size() && count < 40) {
    ++count;
    do ++cut;
    while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80);
  }
  const bool longer = cut < shown.size();
  shown.resize(cut);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return std::string(what) + ": „" + shown + (longer ? "…" : "") + "”";
}

}  // namespace

std::vector<FormFileError> FormFile::Read(std::string_view bytes, FormReader reader) {
  const bool printer = reader == FormReader::Printer;
  proportional = false;
  pointSize = 12;
  std::vector<FormFileError> errors;
  int lineNo = 0;
  CFieldPage* current = nullptr;
  unsigned currentNumber = 0;
  auto report = [&](unsigned id, const char* text) { errors.push_back({lineNo, id, text}); };
  // A length that is not read is a fault of its line; nothing is made up
  // in its place.
  auto length = [&](std::string_view token, const char* what, int& into) {
    if (ReadTenths(token, into)) return true;
    errors.push_back({lineNo, 0, UnreadLength(what, token)});
    return false;
  };

  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // At most 255 characters, up to and including LF, make one line.
    std::size_t end = pos;
    while (end < bytes.size() && end - pos < kFormLineMax && bytes[end] != '\n') ++end;
    if (end < bytes.size() && bytes[end] == '\n' && end - pos < kFormLineMax) ++end;
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end;
    ++lineNo;

    char kind = line.empty() ? '\0' : line[0];
    if (kind == '~') {
      proportional = true;
      pointSize = 11;
      std::string_view rest = line.substr(1);
      std::optional<std::string_view> size = LineTokens(rest).Get(0);
      // A number other than 9 to 12 leaves 11; text that is no number is a
      // fault of its line.
      std::int64_t n = 0;
      if (size && !size->empty() &&
          platform::win::ReadWholeNumber(*size, INT64_MIN, INT64_MAX, n) != platform::win::WholeNumber::kRead)
        errors.push_back({lineNo, 0, UnreadLength("Niepoprawna wielkość czcionki", *size)});
      else if (n >= 9 && n <= 12)
        pointSize = static_cast<int>(n);
      continue;
    }
    if (kind == '@') {
      LineTokens t(line.substr(1));
      std::optional<std::string_view> name = t.Get(0);
      if (!name || name->empty()) {
        if (!printer) report(61232, "Brakuje nazwy formatu");
        continue;
      }
      CFieldFormat format;
      if (printer) format.widthPercent = 100;
      if (auto pitch = t.Get(1)) {
        if (const std::optional<unsigned char> width = WidthPercentOf(*pitch))
          format.widthPercent = *width;
        else
          errors.push_back({lineNo, 0, UnreadLength("Niepoprawna liczba znaków na cal formatu", *pitch)});
        if (auto align = t.Get(2)) {
          format.alignment = *align == "C" ? 1 : *align == "R" ? 2 : 0;
          if (auto macro = t.Get(3)) {
            if (MacroIsValid(*macro)) {
              format.macro = std::string(*macro);
            } else {
              report(61233, "Niepoprawny znak w makrze");
            }
            if (auto attributes = t.Get(4)) {
              format.bold = attributes->find('B') != std::string_view::npos;
              format.italic = attributes->find('I') != std::string_view::npos;
              format.underline = attributes->find('U') != std::string_view::npos;
            }
          }
        }
      }
      formats.SetAt(Utf8(LowerWin1250(*name)), format);
      continue;
    }
    if (kind == '#') {
      LineTokens t(line.substr(1));
      // A page number that is no whole number is a fault of its line; 0 and
      // below leave the line out, as an empty token does.
      std::int64_t number = 0;
      if (t.Get(0) && !t.Get(0)->empty() &&
          platform::win::ReadWholeNumber(*t.Get(0), INT64_MIN, INT64_MAX, number) != platform::win::WholeNumber::kRead) {
        errors.push_back({lineNo, 0, UnreadLength("Niepoprawny numer strony", *t.Get(0))});
        continue;
      }
      if (number <= 0 || number > UINT_MAX) continue;
      std::vector<CFieldPage>& list = pages.Items();
      std::size_t i = 0;
      while (i < list.size() && list[i].number < static_cast<unsigned>(number)) ++i;
      if (i < list.size() && list[i].number == static_cast<unsigned>(number)) {
        report(61234, "Powtórzona definicja strony");
      } else {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i),
                    CFieldPage{static_cast<unsigned>(number), 0, 0});
      }
      current = &list[i];
      currentNumber = current->number;
      if (auto left = t.Get(1)) (void)length(*left, "Niepoprawny lewy margines strony", current->leftMargin);
      if (auto top = t.Get(2)) (void)length(*top, "Niepoprawny górny margines strony", current->topMargin);
      continue;
    }

    // A field line.
    bool active = kind != '*';
    if (!active && printer) continue;
    if (!current) {
      report(61235, "Nie zdefiniowano strony przed definicją pola");
      continue;
    }
    LineTokens t(line.substr(active ? 0 : 1));
    CField field;
    field.active = active;
    field.page = currentNumber;
    std::optional<std::string_view> id = t.Get(0);
    std::optional<std::string_view> text = t.Get(1);
    std::optional<std::string_view> x = t.Get(2);
    std::optional<std::string_view> y = t.Get(3);
    std::optional<std::string_view> width = t.Get(4);
    unsigned missing = !id || id->empty() ? 61236 : !text ? 61237 : !x ? 61238 : !y ? 61239 : !width ? 61240 : 0;
    if (missing) {
      static const char* const kMissing[] = {"Brakuje nazwy formatu", "Brakuje tekstu pola",
                                             "Brakuje współrzędnej x pola",
                                             "Brakuje współrzędnej y pola", "Brakuje szerokości pola"};
      if (!printer) report(missing, kMissing[missing - 61236]);
      continue;
    }
    field.identifier = Utf8(*id);
    if (!printer) field.text = Utf8(*text);
    if (!length(*x, "Niepoprawna współrzędna x pola", field.x) ||
        !length(*y, "Niepoprawna współrzędna y pola", field.y) ||
        !length(*width, "Niepoprawna szerokość pola", field.width))
      continue;
    if (auto format = t.Get(5); format && !format->empty()) {
      std::string name = Utf8(LowerWin1250(*format));
      if (formats.Lookup(name)) {
        field.formatName = name;
      } else if (printer) {
        errors.push_back({lineNo, 0, "Nieznany format " + name});
      }
    }
    int existing = fields.Find(field.identifier);
    if (existing >= 0) {
      fields.Items()[static_cast<std::size_t>(existing)] = field;
    } else {
      fields.AddSorted(field);
    }
  }
  return errors;
}

namespace {

// One line of the parts joined by TAB, in Windows-1250 with CR LF.
std::string JoinLine(std::initializer_list<std::string_view> parts) {
  std::string text;
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) text += '\t';
    text += part;
    first = false;
  }
  return quorin::ToWin1250(text) + "\r\n";
}

// The kind character and the first token (GCC 12 warns falsely on "x" + string).
std::string Prefixed(const char* kind, std::string_view token) {
  std::string out = kind;
  out += token;
  return out;
}

}  // namespace

bool IsFormFileText(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t ch = platform::win::DecodeUtf8(utf8, pos);
    if (ch == U'\t' || ch == U'\r' || ch == U'\n' || ch == platform::win::kInvalidUtf8) return false;
    if (platform::win::UnicodeToByte(ch, platform::win::CodePage::Windows1250) < 0) return false;
  }
  return true;
}

std::string FormFormatLine(const std::string& name, const CFieldFormat& f) {
  std::string attributes;
  if (f.bold) attributes += 'B';
  if (f.italic) attributes += 'I';
  if (f.underline) attributes += 'U';
  return JoinLine({Prefixed("@", name), PitchText(f.widthPercent), f.alignment == 1 ? "C" : f.alignment == 2 ? "R" : "L",
                   f.macro, attributes});
}

std::string FormPageLine(const CFieldPage& page) {
  return JoinLine({Prefixed("#", std::to_string(page.number)), FormatTenths(page.leftMargin), FormatTenths(page.topMargin)});
}

std::string FormFieldLine(const CField& f) {
  return JoinLine({Prefixed(f.active ? "" : "*", f.identifier), f.text, FormatTenths(f.x), FormatTenths(f.y),
                   FormatTenths(f.width), f.formatName});
}

std::optional<std::string> FormFile::Write() const {
  std::string out;
  auto add = [&out](const std::string& line, std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts) {
      if (!IsFormFileText(t)) return false;
    }
    if (line.size() > kFormLineMax) return false;
    out += line;
    return true;
  };
  if (proportional) {
    out += '~';
    if (pointSize != 11) out += std::to_string(pointSize);
    out += "\r\n";
  }
  for (const auto& [name, f] : formats.Items()) {
    if (!add(FormFormatLine(name, f), {name, f.macro})) return std::nullopt;
  }
  for (const CFieldPage& page : pages.Items()) {
    if (!add(FormPageLine(page), {})) return std::nullopt;
    for (const CField& f : fields.Items()) {
      if (f.page != page.number) continue;
      // An identifier starting as another kind of line would read back as one.
      if (!f.identifier.empty() && std::string_view("~@#*").find(f.identifier[0]) != std::string_view::npos)
        return std::nullopt;
      if (!add(FormFieldLine(f), {f.identifier, f.text, f.formatName})) return std::nullopt;
    }
  }
  return out;
}
