/*
 * Supplies the edition-specific half of the bad-debt attachment from 2021: identifier checks, the
 * places of a row's values in XML and print, and recognition of stored schema versions. The shared
 * flow sits in the base template pitwz::Attachment, which takes WZ2_Pg as its parameter and is its
 * friend, so it can call the private hooks. A row takes five consecutive positions, and the
 * reading, writing and printing hooks must agree on their order. TakeEdition chooses the
 * schemaIndex that SchemaIndex later reports.
 */
#include "ownertax/attachments/pitwz.h"

#include <algorithm>
#include <cstring>

#include "base/text/identifiers.h"
#include "base/text/compose.h"
#include "base/validators/polishnumbers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "ownertax/attachments/baddebts.h"

namespace {

// Length alone decides the kind: 11 characters are checked as a PESEL, any other non-empty text as
// a NIP. An empty id passes both tests. PrintId uses the same length rule.
bool BadPesel(const std::string& id) { return id.size() == 11 && !IsValidPesel(id); }
bool BadNip(const std::string& id) { return !id.empty() && id.size() != 11 && !IsValidNip(id, false); }

}  // namespace

const pitwz::Edition WZ2_Pg::kEdition = {
    "2",
    {"1-0E", "2-0E"},
    {{"Zalacznik_PIT_WZR", "PIT/WZR", "PITWZR (2)", "PITWZR", {"2021/12/23", "2022/11/02"}, "PITWZR02", "PITWZR_2"},
     {"Zalacznik_PIT_WZ", "PIT/WZ", "PIT/WZ (2)", "PITWZ36X", {"2021/12/23", "2022/12/15"}, "PITWZ02", "PITWZ_2"},
     {"Zalacznik_PIT_WZ", "PIT/WZ", "PIT/WZ (2)", "PITWZ36", {"2021/12/23", "2022/12/05"}, "PITWZ02", "PITWZ_2"}},
    {7, 13, 19, 25},
    {12, 18, 24, 30},
};

int CompareRowsWZ2(const WZ2_Row& a, const WZ2_Row& b) {
  // Invoices of one day compare byte by byte on their number, so "10" sorts before "9".
  if (a.date != b.date) return static_cast<std::int32_t>(a.date) < static_cast<std::int32_t>(b.date) ? -1 : 1;
  return std::strcmp(a.number.c_str(), b.number.c_str());
}

void InsertRowSortedWZ2(std::vector<WZ2_Row>& list, WZ2_Row row) {
  pitwz::InsertSorted(list, std::move(row), &CompareRowsWZ2);
}

std::string CheckRowWZ2(WZ2_Row& row, bool receivable, int taxYear, int& control) {
  const char* idFault = BadPesel(row.id) ? "Niepoprawny PESEL" : BadNip(row.id) ? "Niepoprawny NIP" : nullptr;
  return pitwz::CheckRow(row, receivable, taxYear, control, idFault, [](int&) -> const char* { return nullptr; });
}

bool WZ2_Pg::FillFromBooks(const CIncomeSrcList0& sources) {
  return AnalyzeBadDebtsWZ2(taxYear, sources, rows, sums);
}

const char* WZ2_Pg::IdFault(const WZ2_Row& row) const {
  return BadPesel(row.id) ? "Niepoprawny PESEL kontrahenta" : BadNip(row.id) ? "Niepoprawny NIP kontrahenta" : nullptr;
}

std::string WZ2_Pg::WritePerson(XmlElemRef& element) const {
  return attach::AppendPerson(element, "Podmiot1", "", Person(), true);
}

void WZ2_Pg::WriteAmounts(XmlElemRef& group, const std::string& name, int n, int, const WZ2_Row& row) const {
  group.AddChildAmount(name + std::to_string(n + 4), row.amount, 2, true);
}

std::string WZ2_Pg::TakeEdition(const std::string& form, const XmlElemRef& head) {
  const std::string version =
      head && head.GetChild("KodFormularza") ? head.GetChild("KodFormularza").GetAttribute("wersjaSchemy") : std::string();
  // Both entries of versions must be non-null here, because comparing a std::string with a null
  // pointer is undefined. Form "2" with version "2-0E" sets schemaIndex to 1; a refused form
  // leaves it unchanged, and a missing head gives an empty version, which matches neither.
  for (int s = 0; s < 2; ++s)
    if (form == kEdition.variant && version == kEdition.versions[s]) {
      schemaIndex = static_cast<std::uint8_t>(s);
      return {};
    }
  std::string text = std::string("Ta wersja programu nie obsługuje PIT/WZ") + Suffix() + "(" + form + ")";
  if (!version.empty()) text += " v" + version;
  return text;
}

WZ2_Row WZ2_Pg::ReadRow(int, const std::array<std::string, 40>& texts, std::size_t n, StoredValues& values,
                        const std::string& name) const {
  const auto slot = [&](std::size_t at) { return name + std::to_string(at); };
  // Follows the member order of WZ2_Row; the first three are all strings, so swapping members
  // there would compile and mix them up.
  return {texts[n], texts[n + 1], texts[n + 2], values.Date(slot(n + 3), texts[n + 3]),
          values.Amount(slot(n + 4), texts[n + 4])};
}

void WZ2_Pg::PrintPersonId(CMakeSth& out, int mode, const TaxpayerIdFields& p) const {
  if (mode == 2)
    out.SetField("1", p.nip.empty() ? p.pesel : p.nip);
  else
    attach::PrintPersonId(out, mode == 1, 1, p, "_________", "__________________");
}

void WZ2_Pg::PrintId(CMakeSth& out, const std::string& prefix, int n, const WZ2_Row& row, int mode) const {
  const bool pesel = row.id.size() == 11;
  out.SetField(prefix + std::to_string(n + 1), mode == 1 ? (pesel ? "PESEL " : "NIP ") + row.id : row.id);
  if (mode == 0) out.SetField(prefix + (pesel ? "P" : "N"), pesel ? "__________________" : "_________");
}

void WZ2_Pg::PrintAmounts(CMakeSth& out, const std::string& prefix, int n, int, const WZ2_Row& row, int mode) const {
  out.SetField(prefix + std::to_string(n + 4), FormatAmountVariant(row.amount, mode, 2, false));
}

// The header declares this instantiation extern, so the definition has to exist here for users of
// the page to link.
template class pitwz::Attachment<WZ2_Pg, WZ2_Row>;
