#include "base/validators/ksefnumbers.h"

#include <cstdint>
#include <cstdio>

#include "base/dates/calendar.h"
#include "base/text/utf8.h"
#include "base/validators/polishnumbers.h"

namespace {

bool IsUpperHex(char32_t c) { return IsDigitAscii(c) || (c >= U'A' && c <= U'F'); }
int HexValue(char32_t c) { return IsDigitAscii(c) ? c - U'0' : c - U'A' + 10; }

// The characters of a number and the running check value.
class KsefCheck {
 public:
  explicit KsefCheck(std::string_view text) : t_(ToCodePoints(text)) {}

  int size() const { return static_cast<int>(t_.size()); }
  char32_t at(int i) const { return t_[i]; }

  bool DigitsAt(int from, int count) const {
    for (int i = from; i < from + count; ++i)
      if (!IsDigitAscii(t_[i])) return false;
    return true;
  }
  int Number(int from, int count) const {
    int v = 0;
    for (int i = from; i < from + count; ++i) v = v * 10 + static_cast<int>(t_[i] - U'0');
    return v;
  }
  // The 1-based position of the first character in [from, from + count) that
  // is not an upper-case hexadecimal digit, 0 when there is none.
  int FirstNonHex(int from, int count) const {
    for (int i = from; i < from + count; ++i)
      if (!IsUpperHex(t_[i])) return i + 1;
    return 0;
  }

  void AddDigits(int from, int count) {
    for (int i = from; i < from + count; ++i) Add(static_cast<int>(t_[i] - U'0'));
  }
  void AddHexBytes(int from, int count) {
    for (int i = from; i < from + count; i += 2) Add(HexValue(t_[i]) * 16 + HexValue(t_[i + 1]));
  }
  void Add(int v) { value_ = value_ * 3 + static_cast<std::uint64_t>(v); }

  // The two last characters against the check value.
  bool CheckMatches() const { return LastTwoAre(static_cast<unsigned>(value_ % 256)); }

  // The published form of the 35-character invoice number ends in the CRC-8
  // (polynomial 0x07, start 0) of its first 32 characters; numbers the system
  // issues carry it, so they must pass as well.
  bool Crc8Matches() const {
    unsigned crc = 0;
    for (int i = 0; i < 32; ++i) {
      crc ^= static_cast<unsigned>(t_[i]) & 0xFFu;
      for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 0x80u) ? ((crc << 1) ^ 0x07u) & 0xFFu : (crc << 1) & 0xFFu;
    }
    return LastTwoAre(crc);
  }

  // Checks the date YYYYMMDD at from; the reason, or empty with the date.
  std::string CheckDate(int from, PackedDate* date) const {
    if (!DigitsAt(from, 8)) return "nieoczekiwany znak w dacie wystawienia";
    const int y = Number(from, 4), m = Number(from + 4, 2), d = Number(from + 6, 2);
    if (!IsValidDate(y, m, d)) return "niepoprawna data wystawienia";
    if (date) *date = MakePackedDate(y, m, d);
    return {};
  }

  std::string DashReason(int index) const {
    return t_[index] == U'-' ? std::string()
                             : std::to_string(index + 1) + ". znakiem powinien być myślnik";
  }

  std::string LastTwoReason() const {
    const int n = size();
    if (!IsUpperHex(t_[n - 2])) return "przedostatni znak jest nieprawidłowy";
    if (!IsUpperHex(t_[n - 1])) return "ostatni znak jest nieprawidłowy";
    return {};
  }

 private:
  bool LastTwoAre(unsigned byte) const {
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", byte);
    const int n = size();
    return t_[n - 2] == static_cast<char32_t>(expected[0]) &&
           t_[n - 1] == static_cast<char32_t>(expected[1]);
  }

  std::u32string t_;
  std::uint64_t value_ = 1;
};

std::string BadHexReason(int position) {
  return std::to_string(position) + ". znak jest nieprawidłowy";
}

}  // namespace

std::string ValidateKsefNumber(std::string_view text, PackedDate* issueDate) {
  KsefCheck k(text);
  const int n = k.size();
  if (n != 35 && n != 36) return "nieprawidłowa długość";
  if (!k.DigitsAt(0, 10)) return "nieprawidłowy znak w NIP";
  // The ten characters are ASCII digits, so they are the first ten bytes.
  if (!IsValidNip(text.substr(0, 10), true)) return "niepoprawny NIP";
  if (std::string r = k.DashReason(10); !r.empty()) return r;
  if (std::string r = k.CheckDate(11, issueDate); !r.empty()) return r;
  if (std::string r = k.DashReason(19); !r.empty()) return r;
  if (int p = k.FirstNonHex(20, 6)) return BadHexReason(p);
  const int second = n == 36 ? 27 : 26;
  if (n == 36)
    if (std::string r = k.DashReason(26); !r.empty()) return r;
  if (int p = k.FirstNonHex(second, 6)) return BadHexReason(p);
  if (std::string r = k.DashReason(second + 6); !r.empty()) return r;
  if (std::string r = k.LastTwoReason(); !r.empty()) return r;
  k.AddDigits(0, 10);
  k.AddDigits(11, 8);
  k.AddHexBytes(20, 6);
  k.AddHexBytes(second, 6);
  if (!k.CheckMatches() && !(n == 35 && k.Crc8Matches())) return "nie zgadza się suma kontrolna";
  return {};
}

std::string ValidateKsefReferenceNumber(std::string_view text) {
  KsefCheck k(text);
  if (k.size() != 36) return "nieprawidłowa długość";
  if (std::string r = k.CheckDate(0, nullptr); !r.empty()) return r;
  if (std::string r = k.DashReason(8); !r.empty()) return r;
  if (k.at(9) != U'S') return "10. znakiem powinna być litera 'S'";
  if (k.at(10) != U'E') return "11. znakiem powinna być litera 'E'";
  if (std::string r = k.DashReason(11); !r.empty()) return r;
  if (int p = k.FirstNonHex(12, 10)) return BadHexReason(p);
  if (std::string r = k.DashReason(22); !r.empty()) return r;
  if (int p = k.FirstNonHex(23, 10)) return BadHexReason(p);
  if (std::string r = k.DashReason(33); !r.empty()) return r;
  if (std::string r = k.LastTwoReason(); !r.empty()) return r;
  k.AddDigits(0, 8);
  k.Add('S' - '0');
  k.Add('E' - '0');
  k.AddHexBytes(12, 10);
  k.AddHexBytes(23, 10);
  if (!k.CheckMatches()) return "nie zgadza się suma kontrolna";
  return {};
}

bool IsHex64(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}
