#include "base/validators/email.h"

#include "base/text/utf8.h"

namespace {

class EmailCheck {
 public:
  explicit EmailCheck(std::string_view address) : t_(ToCodePoints(address)) {}

  std::string Run();
  ErrorRange range() const { return range_; }

 private:
  std::string Fail(std::string reason, int first, int after) {
    range_ = MakeErrorRange(first, after);
    return reason;
  }
  std::string CheckAccount(int end);
  std::string CheckDomain(int start);

  std::u32string t_;
  ErrorRange range_ = kWholeTextRange;
};

std::string EmailCheck::Run() {
  const int n = static_cast<int>(t_.size());
  if (n >= 255) return Fail("Adres jest za długi", 0, kRangeToEnd);
  const std::size_t at = t_.find(U'@');
  if (at == std::u32string::npos) return Fail("Brak '@'", 0, kRangeToEnd);
  const int a = static_cast<int>(at);
  if (a > 64) return Fail("Nazwa konta jest za długa", 0, a);
  if (n - a - 1 >= 128) return Fail("Nazwa domeny jest za długa", a + 1, kRangeToEnd);
  if (std::string r = CheckAccount(a); !r.empty()) return r;
  return CheckDomain(a + 1);
}

std::string EmailCheck::CheckAccount(int end) {
  for (int i = 0; i < end; ++i) {
    const char32_t c = t_[i];
    if (c == U'.') {
      if (i == 0) return Fail("Nazwa konta nie może zaczynać się od kropki", i, i + 1);
      if (i == end - 1) return Fail("Nazwa konta nie może kończyć się kropką", i, i + 1);
      if (t_[i + 1] == U'.')
        return Fail("W nazwie konta kropki nie mogą być jedna przy drugiej", i, i + 2);
    } else if (!IsLetterOrDigitPl(c) && c != U'_' && c != U'-') {
      return Fail("Niedozwolony znak '" + FromCodePoint(c) + "' w nazwie konta", i, i + 1);
    }
  }
  return {};
}

std::string EmailCheck::CheckDomain(int start) {
  const int n = static_cast<int>(t_.size());
  int partStart = start;
  for (;;) {
    int partEnd = partStart;
    while (partEnd < n && t_[partEnd] != U'.') ++partEnd;
    const bool last = partEnd == n;
    const std::u32string_view part = std::u32string_view(t_).substr(partStart, partEnd - partStart);
    const std::string name = last ? "domeny głównej" : "subdomeny \"" + FromCodePoints(part) + "\"";
    if (part.empty() && !last) return Fail("Pusta nazwa subdomeny", partStart, partStart + 1);
    bool underscore = false;
    bool allDigits = true;
    for (int i = partStart; i < partEnd; ++i) {
      const char32_t c = t_[i];
      if (!IsDigitAscii(c)) allDigits = false;
      if (IsLetterOrDigitPl(c)) continue;
      if (c == U'_') {
        underscore = true;
      } else if (c == U'-') {
        if (i == partStart)
          return Fail("Nazwa " + name + " nie może zaczynać się od myślnika", i, i + 1);
        if (i == partEnd - 1 && !last)
          return Fail("Nazwa " + name + " nie może konczyć się myślnikiem", i, i + 1);
      } else {
        return Fail("Niedozwolony znak '" + FromCodePoint(c) + "' w nazwie " + name, i, i + 1);
      }
    }
    if (partEnd - partStart >= 64) return Fail("Za długa nazwa " + name, partStart, partEnd);
    if (last) {
      if (partEnd - partStart < 2)
        return Fail("Nazwa domeny głównej musi składać się z co najmniej dwóch znaków", partStart,
                    partEnd);
      if (underscore)
        return Fail("Nazwa domeny głownej nie może zawierać podkreślnika", partStart, partEnd);
      if (allDigits)
        return Fail("Nazwa domeny głównej nie może składać się z samych cyfr", partStart, partEnd);
      return {};
    }
    partStart = partEnd + 1;
  }
}

}  // namespace

std::string ValidateEmailAddress(std::string_view address, ErrorRange* errorRange) {
  EmailCheck check(address);
  std::string reason = check.Run();
  if (errorRange) *errorRange = check.range();
  return reason;
}
