#include "edeclarations/kit/formfamilies.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::string_view kPit28Source =
    "PIT-28 (27) 1-1E serves 2025 (schemas/NAMESPACES.md; its schema's Rok from 2025)";
constexpr std::string_view kPit36Source =
    "the editions of 2024 by their namespaces; no public source of a later edition at hand";
constexpr std::string_view kVatSource =
    "the newest edition of schemas/NAMESPACES.md (none later); the program's year of law 2025";

constexpr FormFamily kFamilies[] = {
    {"PIT-28", "PIT-28(26)", 2024, true, kPit28Source},
    {"PIT-28S", "PIT-28S(26)", 2024, true, kPit28Source},
    {"PIT-36", "PIT-36(31)", 2024, true, kPit36Source},
    {"PIT-36S", "PIT-36S(31)", 2024, true, kPit36Source},
    {"PIT-36L", "PIT-36L(20)", 2024, true, kPit36Source},
    {"PIT-36LS", "PIT-36LS(20)", 2024, true, kPit36Source},
    {"PIT-11", "PIT-11(29)", 2025, true,
     "PIT-11 (29) 4-0E, its schema's Rok from 2024; the form of 2025 by public guidance; none later listed"},
    {"PIT-4R", "PIT-4R(13)", 2025, true, "PIT-4R (13) for 2023 to 2025 (forms published by RCL)"},
    {"PIT-8AR", "PIT-8AR(14)", 2025, true, "PIT-8AR (14) for 2025 (the payer forms' edition table)"},
    {"IFT-1", "IFT-1/IFT-1R(17)", 2024, true, "IFT-1/IFT-1R (17) for 2024 (the IFT form's edition table)"},
    {"VAT-8", "VAT-8(12)", 2025, false, kVatSource},
    {"VAT-9M", "VAT-9M(11)", 2025, false, kVatSource},
    {"VAT-12", "VAT-12(4)", 2025, false, kVatSource},
    {"VAT-27", "VAT-27(2)", 2025, false, kVatSource},
    {"VAT-UE", "VAT-UE(5)/VAT-UEK(5)", 2025, false, kVatSource},
    {"VIU-DO", "VIU-DO(2)", 2025, false, kVatSource},
};

bool IsNegativeNumber(std::string_view t) {
  if (t.size() < 2 || t[0] != '-') return false;
  bool digit = false, point = false;
  for (char c : t.substr(1)) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// The position number of an element named P_<digits> (a prefix allowed); 0
// for any other.
int PositionNumber(std::string name) {
  const std::size_t colon = name.find(':');
  if (colon != std::string::npos) name.erase(0, colon + 1);
  if (name.size() < 3 || name.compare(0, 2, "P_") != 0 || name.size() > 7) return 0;
  int n = 0;
  for (char c : name.substr(2)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string FindNegative(const XmlElemRef& e, const std::string& attachment) {
  std::string within = attachment;
  const std::string name = e.GetName();
  if (name.find("Zalacznik_") != std::string::npos) {
    within = e.GetChild("Naglowek").GetChild("KodFormularza").GetText();
    if (within.empty()) within = name.substr(name.find("Zalacznik_") + 10);
  }
  if (const int n = PositionNumber(name); n > 0 && !e.FirstChild() && IsNegativeNumber(e.GetText()))
    return "Poz." + std::to_string(n) + (within.empty() ? "" : " załącznika " + within) + " nie może być ujemna";
  for (XmlElemRef c = e.FirstChild(); c; c = c.NextSibling())
    if (std::string found = FindNegative(c, within); !found.empty()) return found;
  return {};
}

}  // namespace

const FormFamily* FindFormFamily(std::string_view symbol) {
  const auto it = std::find_if(std::begin(kFamilies), std::end(kFamilies),
                               [&](const FormFamily& f) { return f.symbol == symbol; });
  return it == std::end(kFamilies) ? nullptr : &*it;
}

std::string NewerEditionText(std::string_view symbol, int year) {
  const FormFamily* f = FindFormFamily(symbol);
  if (!f || year <= f->lastYear) return {};
  return "Najnowszy wzór " + std::string(f->symbol) + " w tej wersji programu, " + std::string(f->newestEdition) +
         ", jest na rok " + std::to_string(f->lastYear) + ". Formularz za rok " + std::to_string(year) +
         " można według niego wypełnić i wydrukować, ale nie można go wysłać - sprawdź, czy jest nowsza wersja "
         "programu.";
}

std::string NegativePositionText(const XmlElemRef& document) {
  return document ? FindNegative(document, {}) : std::string();
}
