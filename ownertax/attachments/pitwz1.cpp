/*
 * Supplies the edition-specific half of the bad-debt attachment of 2019 and 2020, as hooks for the
 * base template pitwz::Attachment. Rows carry a due date, and in the settled parts a settlement
 * date too, which widens them from six positions to eight. IsCounted ties the hooks together: it
 * decides which of two amount positions a settled row fills in XML and print, and which one is
 * believed on reading. It depends on taxYear, so the year must be set before rows are read,
 * written or printed.
 */
#include "ownertax/attachments/pitwz1.h"

#include <algorithm>
#include <cstring>

#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "ownertax/attachments/baddebts.h"

namespace {

int ComparePacked(PackedDate a, PackedDate b) {
  const auto x = static_cast<std::int32_t>(a), y = static_cast<std::int32_t>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

bool AfterYear(PackedDate d, int year) { return PackedYear(d) > year; }

}  // namespace

// The last two lists fit the row widths used below: from 7 a row ends at 12 and 13 follows, while
// from 21 a settled row ends at 28 and 29 follows. The second version is null, so code that
// compares versions must not reach it.
const pitwz::Edition WZ1_Pg::kEdition = {
    "1",
    {"1-0E", nullptr},
    {{"Zalacznik_PIT_WZR", "PIT/WZR", "PITWZR (1)", "PITWZR", {"2020/12/29", nullptr}, "PITWZR01", "PITWZR_1"},
     {"Zalacznik_PIT_WZ", "PIT/WZ", "PIT/WZ (1)", "PITWZ36X", {"2021/02/08", nullptr}, "PITWZ01", "PITWZ_1"},
     {"Zalacznik_PIT_WZ", "PIT/WZ", "PIT/WZ (1)", "PITWZ36", {"2021/01/20", nullptr}, "PITWZ01", "PITWZ_1"}},
    {7, 14, 21, 30},
    {13, 20, 29, 38},
};

bool WZ1_Row::IsCounted(int taxYear) const {
  if (!settled) return true;
  // Works on a copy, so the row's due date stays as entered. For tax year 2020, a due date of 2
  // October 2019 gives 31 December 2019 and a row settled in 2020 counts; 3 October 2019 gives 1
  // January 2020 and it does not.
  PackedDate relief = due;
  PackedDateAddDays(relief, 90);
  return PackedYear(settled) == taxYear && PackedYear(relief) < taxYear;
}

int CompareRowsWZ1(const WZ1_Row& a, const WZ1_Row& b) {
  // Unsettled rows all hold 0 here and tie, so among them the due date decides.
  if (const int c = ComparePacked(a.settled, b.settled)) return c;
  if (const int c = ComparePacked(a.due, b.due)) return c;
  return std::strcmp(a.number.c_str(), b.number.c_str());
}

void InsertRowSortedWZ1(std::vector<WZ1_Row>& list, WZ1_Row row) {
  pitwz::InsertSorted(list, std::move(row), &CompareRowsWZ1);
}

std::string CheckRowWZ1(WZ1_Row& row, bool receivable, bool settledPart, int taxYear, int& control) {
  const char* idFault = !row.nip.empty() && !IsValidNip(row.nip, false) ? "Niepoprawny NIP" : nullptr;
  return pitwz::CheckRow(row, receivable, taxYear, control, idFault, [&](int& at) -> const char* {
    // The control is set before each group of tests, so a message always comes with the box it is
    // about. With tax year 2020 a due date in 2019 passes and one in 2021 is refused, while the
    // settlement date must fall in 2020 itself.
    at = 8215;
    if (!row.due || !IsValidPackedDate(row.due)) return "Niepoprawny termin zapłaty";
    if (AfterYear(row.due, taxYear)) return "Termin zapłaty nie może być późniejszy niż z roku podatkowego";
    if (settledPart) {
      at = 8217;
      if (!row.settled || !IsValidPackedDate(row.settled)) return "Niepoprawna data uregulowania";
      if (PackedYear(row.settled) != taxYear) return "Data uregulowania musi być z roku podatkowego";
    }
    return nullptr;
  });
}

bool WZ1_Pg::FillFromBooks(const CIncomeSrcList0& sources) {
  return AnalyzeBadDebtsWZ1(taxYear, sources, rows, sums);
}

const char* WZ1_Pg::IdFault(const WZ1_Row& row) const {
  return !row.nip.empty() && !IsValidNip(row.nip, false) ? "Niepoprawny NIP kontrahenta" : nullptr;
}

const char* WZ1_Pg::DatesFault(int part, const WZ1_Row& row) const {
  // Only the settled parts require a settlement date, but one that is present in another part must
  // still not lie after the tax year.
  const bool settledPart = part >= D;
  return !row.due || AfterYear(row.due, taxYear) ? "Niepoprawny termin zapłaty"
         : (settledPart && !row.settled) || (row.settled && AfterYear(row.settled, taxYear))
             ? "Niepoprawna data uregulowania"
             : nullptr;
}

std::string WZ1_Pg::WritePerson(XmlElemRef& element) const {
  TaxpayerIdFields byNip = Person();
  // Person() is copied first, so clearing the PESEL affects this element only. Without a NIP
  // nothing is appended and the message is returned.
  byNip.pesel.clear();  // always by NIP
  return byNip.nip.empty() ? "Podatnik ma niepoprawny NIP" : attach::AppendPerson(element, "Podmiot1", "", byNip, true);
}

void WZ1_Pg::WriteAmounts(XmlElemRef& group, const std::string& name, int n, int part, const WZ1_Row& row) const {
  const auto at = [&](int k) { return name + std::to_string(n + k); };
  group.AddChildText(at(4), attach::DateYMD(row.due));
  if (part <= C) {
    group.AddChildAmount(at(5), row.amount, 2, true);
  } else {
    // One amount goes to one of two positions and zero to the other. In a part starting at 21, a
    // counted 100.00 puts zero at 27 and 100.00 at 28; an uncounted one is the reverse.
    const bool counted = row.IsCounted(taxYear);
    group.AddChildText(at(5), attach::DateYMD(row.settled));
    group.AddChildAmount(at(6), counted ? CAmount() : row.amount, 2, true);
    group.AddChildAmount(at(7), counted ? row.amount : CAmount(), 2, true);
  }
}

std::string WZ1_Pg::TakeEdition(const std::string& form, const XmlElemRef&) {
  const int number = attach::NumberInName(form);
  // Accepts the numbers 0 and 1 and ignores the schema version. The range test comes before the
  // narrowing cast, and formVariant changes only on success.
  if (number < 0 || number > 1 || form.empty())
    return std::string("Ta wersja programu nie obsługuje PIT/WZ") + Suffix() + "(" + form + ")";
  formVariant = static_cast<std::uint8_t>(number);
  return {};
}

WZ1_Row WZ1_Pg::ReadRow(int part, const std::array<std::string, 40>& texts, std::size_t n, StoredValues& values,
                        const std::string& name) const {
  const auto slot = [&](std::size_t at) { return name + std::to_string(at); };
  WZ1_Row r;
  r.name = texts[n];
  r.nip = texts[n + 1];
  r.number = texts[n + 2];
  r.date = values.Date(slot(n + 3), texts[n + 3]);
  r.due = values.Date(slot(n + 4), texts[n + 4]);
  if (part <= C) {
    r.amount = values.Amount(slot(n + 5), texts[n + 5]);
  } else {
    r.settled = values.Date(slot(n + 5), texts[n + 5]);
    const CAmount notCounted = values.Amount(slot(n + 6), texts[n + 6]);
    const CAmount counted = values.Amount(slot(n + 7), texts[n + 7]);
    // Needs due and settled filled in first, as IsCounted reads both. A non-zero counted position
    // wins even when the dates say otherwise; with 0 there and 100.00 in the other, a row the
    // dates do not count gets 100.00.
    r.amount = r.IsCounted(taxYear) || !counted.IsZero() ? counted : notCounted;
  }
  return r;
}

void WZ1_Pg::PrintPersonId(CMakeSth& out, int, const TaxpayerIdFields& p) const {
  out.SetField("1", DigitsOnly(p.nip));
}

void WZ1_Pg::PrintId(CMakeSth& out, const std::string& prefix, int n, const WZ1_Row& row, int) const {
  out.SetField(prefix + std::to_string(n + 1), row.nip);
}

void WZ1_Pg::PrintAmounts(CMakeSth& out, const std::string& prefix, int n, int part, const WZ1_Row& row,
                          int mode) const {
  const auto field = [&](int k) { return prefix + std::to_string(n + k); };
  out.SetField(field(4), attach::DateDMY(row.due));
  if (part <= C) {
    out.SetField(field(5), FormatAmountVariant(row.amount, mode, 2, false));
  } else {
    // Same split and same position numbers as in WriteAmounts; the two have to change together.
    const bool counted = row.IsCounted(taxYear);
    out.SetField(field(5), attach::DateDMY(row.settled));
    out.SetField(field(6), FormatAmountVariant(counted ? CAmount() : row.amount, mode, 2, true));
    out.SetField(field(7), FormatAmountVariant(counted ? row.amount : CAmount(), mode, 2, true));
  }
}

template class pitwz::Attachment<WZ1_Pg, WZ1_Row>;
