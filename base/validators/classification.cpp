#include "base/validators/classification.h"

#include <string>

#include "base/msgbox/msgbox.h"

namespace {

std::string_view WithoutEx(std::string_view text) {
  return text.substr(0, 3) == "ex " ? text.substr(3) : text;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsValidPkwiuFormat(std::string_view text) {
  const std::string_view s = WithoutEx(text);
  if (s.size() < 2 || s.size() > 10 || s.back() == '.') return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool dot = i == 2 || i == 5 || i == 8;
    if (dot ? s[i] != '.' : !IsDigitChar(s[i])) return false;
  }
  return true;
}

bool IsValidCnCodeFormat(std::string_view text) {
  const std::string_view s = WithoutEx(text);
  if (s.size() != 4 && s.size() != 7 && s.size() != 10) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool blank = i == 4 || i == 7;
    if (blank ? s[i] != ' ' : !IsDigitChar(s[i])) return false;
  }
  return true;
}

bool IsValidCnPrefixFormat(std::string_view text) {
  const std::string_view s = WithoutEx(text);
  if (s.empty() || s.size() > 4) return false;
  for (char c : s)
    if (!IsDigitChar(c)) return false;
  return true;
}

bool ValidateClassificationSymbol(std::string_view text) {
  if (text.empty()) return true;
  if (text.substr(0, 5) == "PKOB ") {
    if (IsValidCnPrefixFormat(text.substr(5))) return true;
    MsgBox("Niepoprawny symbol PKOB");
    return false;
  }
  const bool pkob = IsValidCnPrefixFormat(text);
  const bool pkwiu = IsValidPkwiuFormat(text);
  const bool cn = IsValidCnCodeFormat(text);
  if (pkob && (pkwiu || cn)) {
    const std::string kind = pkwiu ? "PKWiU" : "CN";
    const std::string symbol(text);
    const std::string question =
        "Podany symbol może należeć do " + kind +
        ", ale też do PKOB. Jeśli jest to symbol PKOB, to wprowadź go z przedrostkiem "
        "\"PKOB \" - czyli w postaci: \"PKOB " +
        symbol +
        "\". W przeciwnym razie zostanie "
        "uznany za symbol " +
        kind + ".\nCzy chcesz kontynuować zapisywanie symbolu jako " + kind + "?";
    return MsgBox(question, MB_YESNO | MB_ICONWARNING) == IDYES;
  }
  if (!pkob && !pkwiu && !cn) {
    return MsgBox(
               "Podany symbol nie należy ani do PKWiU, ani do CN, ani do PKOB, więc nie "
               "znajdzie się w fakturze ustrukturyzowanej.\nCzy mimo to kontynuować "
               "zapisywanie?",
               MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING) == IDYES;
  }
  return true;
}
