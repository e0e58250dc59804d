/*
 * Holds the rules of the annual PIT-40: which form variant a year uses, the order and numbers of
 * its positions, the calculation of the tax, the checks, and the decoding of a fixed-layout binary
 * record. Amounts live in a Pit40Data map keyed by control number; they come from the books
 * through TakePit40BooksFigures, or from a record through Decode and then TakePit40Record.
 * ComputePit40 does not change that data but returns the derived amounts in a map of their own,
 * and Pit40Value lets these take precedence. The row table ties the parts together, so its order
 * and its zeros matter to nearly all of them.
 */
#include "employertax/pit40/pit40form.h"

#include <cstring>

#include "base/msgbox/msgbox.h"
#include "base/text/ansi.h"
#include "ownertax/taxscale.h"

namespace {

namespace p = pit40;

// No published namespace of any edition is known (schemas/NAMESPACES.md):
// the documents are written without a default namespace, and are printed and
// registered but not sent. The common types are the designed ones.
constexpr const char* kPit40Types2011 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2011/06/21/eD/DefinicjeTypy/";
// The index of an entry is the variant number that Pit40VariantForYear returns and that the tests
// for variant 1 and 3 compare with, so entries cannot be reordered or inserted without changing
// those.
const std::array<Pit40Variant, kPit40VariantCount> kPit40Variants{{
    {"PIT-40(16)", "PIT-40 (16)", "16", "", 336, 34, 84, "PIT40_16_", "PIT40_16", "", ""},
    {"PIT-40(16)", "PIT-40 (17)", "16", "", 336, 34, 84, "PIT40_16_", "PIT40_16", "", ""},
    {"PIT-40(17)", "PIT-40 (18)", "17", "1-0E", 336, 33, 82, "PIT40_17_", "PIT40_17", "", kPit40Types2011},
    {"PIT-40(19)", "PIT-40 (19)", "19", "1-0E", 336, 23, 73, "PIT40_19", "PIT40_19", "", kPit40Types2011},
    {"PIT-40(20)", "PIT-40 (20)", "20", "1-0E", 336, 23, 73, "PIT40_20", "PIT40_20", "", kPit40Types2011},
    {"PIT-40(22)", "PIT-40 (22)", "22", "1-0E", 337, 27, 77, "PIT40_22", "PIT40_22", "", kPit40Types2011},
}};

// After the label come the controls for revenue, costs, income and advance; 0 means the row has no
// such column. The second row has no income of its own, since ComputePit40 adds its result to the
// first. Pit40Record::Decode relies on the same order and zeros to find its amounts.
const std::array<Pit40RowCtrls, 8> kPit40RowTable{{
    {"&1. Wynagrodzenia", 5306, 5307, 5308, 5309},
    {"- wg art.22 ust.9 pkt 3", 5310, 5311, 0, 0},
    {"&2. Spółdzielnie rolnicze", 5312, 0, 5313, 5314},
    {"&3. Emerytury - renty zagr.", 5315, 0, 5316, 5317},
    {"&4. Należności skazanych", 5318, 0, 5319, 5320},
    {"&5. Umowy o dzieło, zlecenia", 5321, 5322, 5323, 5324},
    {"&6. Prawa autorskie", 5328, 5329, 5330, 5331},
    {"&7. Inne źródła", 5332, 5333, 5334, 5335},
}};

CAmount Pit40Lesser(CAmount a, CAmount b) { return a < b ? a : b; }
CAmount Pit40NotNegative(CAmount a) { return a.IsNegative() ? CAmount() : a; }
CAmount Pit40Whole(CAmount a) { return a.Round(0); }

}  // namespace

const Pit40Variant& Pit40VariantAt(int index) {
  return kPit40Variants[static_cast<std::size_t>(index < 0 || index >= kPit40VariantCount ? 0 : index)];
}

int Pit40VariantForYear(int year) {
  if (year >= 2015) return 5;
  if (year == 2014) return 4;
  if (year == 2013) return 3;
  if (year >= 2011) return 2;
  if (year >= 2009) return 1;
  return 0;
}

const std::array<Pit40RowCtrls, 8>& Pit40Rows() { return kPit40RowTable; }

// The order here is the numbering: Pit40Position adds the index to the variant's first position.
// An extra control at the front, as in variants 0 and 1, moves all the later ones up by one, and
// from variant 3 the author's row is numbered with its zero-cost revenue first and its revenue and
// costs last.
std::vector<int> Pit40Order(int variant) {
  std::vector<int> out;
  if (variant <= 1) out.push_back(p::kNip3);
  out.insert(out.end(), {p::kPitR, p::kCostKind, 5306, 5307, 5308, 5309, 5310, 5311});
  for (std::size_t r = 2; r < kPit40RowTable.size(); ++r) {
    const Pit40RowCtrls& row = kPit40RowTable[r];
    if (r == kPit40AuthorRow && variant >= 3) {
      out.insert(out.end(), {p::kAuthorZeroCost, row.income, row.advance, row.revenue, row.costs});
      continue;
    }
    for (int ctrl : {row.revenue, row.costs, row.income, row.advance})
      if (ctrl) out.push_back(ctrl);
  }
  out.insert(out.end(), {p::kTotalRevenue, p::kTotalCosts, p::kTotalIncome, p::kTotalAdvance, p::kSocial,
                         p::kSocialAbroad, p::kUndue, p::kOtherIncomeText, p::kOtherIncome, p::kTaxBase, p::kScaleTax,
                         p::kAddition, p::kTax, p::kHealthPaid, p::kHealthAbroad, p::kHealth, p::kOtherTaxText,
                         p::kOtherTax, p::kTaxDue, p::kToPay, p::kOverpayment});
  return out;
}

int Pit40Position(int variant, int ctrl) {
  const std::vector<int> order = Pit40Order(variant);
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] == ctrl) return Pit40VariantAt(variant).firstPosition + static_cast<int>(i);
  // 0 stands for a control that has no position in this variant, such as kAuthorZeroCost before
  // variant 3.
  return 0;
}

CAmount Pit40Data::Amount(int ctrl) const {
  const auto it = amounts.find(ctrl);
  return it == amounts.end() ? CAmount() : it->second;
}

void Pit40Data::SetAmount(int ctrl, CAmount a) { amounts[ctrl] = a; }

std::map<int, CAmount> ComputePit40(const Pit40Data& d) {
  std::map<int, CAmount> c;
  // Before variant 3 the separate amount is ignored even if the data holds one, because there the
  // author's revenue is a single figure.
  const CAmount zeroCost = d.variant >= 3 ? d.Amount(p::kAuthorZeroCost) : CAmount();
  CAmount revenue = zeroCost, costs, income, advances;
  for (std::size_t r = 0; r < kPit40RowTable.size(); ++r) {
    const Pit40RowCtrls& row = kPit40RowTable[r];
    revenue += d.Amount(row.revenue);
    if (row.costs) costs += d.Amount(row.costs);
    if (row.advance) advances += d.Amount(row.advance);
    if (!row.income) continue;
    CAmount raw = d.Amount(row.revenue) - (row.costs ? d.Amount(row.costs) : CAmount());
    // The second row is part of the first one's income: revenue 1000 and 200 with costs 300 and
    // 100 give 800.
    if (r == 0) raw += d.Amount(kPit40RowTable[1].revenue) - d.Amount(kPit40RowTable[1].costs);
    if (r == kPit40AuthorRow) raw += zeroCost;
    // Limited row by row, so a loss in one row does not reduce the income of another: 1000 less
    // 1200 and 500 less 100 give a total income of 400, although total revenue less total costs is
    // 200.
    c[row.income] = Pit40NotNegative(raw);
    income += c[row.income];
  }
  c[p::kTotalRevenue] = revenue;
  c[p::kTotalCosts] = costs;
  c[p::kTotalIncome] = income;
  c[p::kTotalAdvance] = Pit40Whole(advances);
  // The deductions are taken in a fixed order, each limited to what the earlier ones left. With an
  // income of 1000, contributions of 700 and 400 typed as undue, the undue amount becomes 300 and
  // the other deduction 0. The base below therefore cannot fall under zero through them.
  c[p::kSocial] = Pit40Lesser(d.Amount(p::kSocialPaid), income);
  c[p::kUndue] = Pit40Lesser(d.Amount(p::kUndueTyped), income - c[p::kSocial]);
  c[p::kOtherIncome] = Pit40Lesser(d.Amount(p::kOtherIncomeTyped), income - c[p::kSocial] - c[p::kUndue]);
  c[p::kTaxBase] = Pit40Whole(income - c[p::kSocial] - c[p::kUndue] - c[p::kOtherIncome]);
  c[p::kScaleTax] = TaxByScale(d.year, 12, c[p::kTaxBase], true, true);
  c[p::kTax] = Pit40NotNegative(c[p::kScaleTax] + d.Amount(p::kAddition));
  // The same limiting on the tax side: health contributions first, then the other deduction from
  // the rest of the tax.
  c[p::kHealth] = Pit40Lesser(d.Amount(p::kHealthPaid), c[p::kTax]);
  c[p::kOtherTax] = Pit40Lesser(d.Amount(p::kOtherTaxTyped), c[p::kTax] - c[p::kHealth]);
  c[p::kTaxDue] = Pit40Whole(c[p::kTax] - c[p::kHealth] - c[p::kOtherTax]);
  // At most one of the two is above zero: tax due of 500 against advances of 620 gives nothing to
  // pay and an overpayment of 120.
  c[p::kToPay] = Pit40NotNegative(c[p::kTaxDue] - c[p::kTotalAdvance]);
  c[p::kOverpayment] = Pit40NotNegative(c[p::kTotalAdvance] - c[p::kTaxDue]);
  return c;
}

CAmount Pit40Value(const Pit40Data& d, const std::map<int, CAmount>& computed, int ctrl) {
  const auto it = computed.find(ctrl);
  return it == computed.end() ? d.Amount(ctrl) : it->second;
}

std::map<int, CAmount> Pit40BooksFigures(const Pit11PeriodSums& s, int variant) {
  std::map<int, CAmount> c{
      {5306, s.wagesRevenue},    {5307, s.wagesCosts},    {5309, s.wagesAdvance},
      {5321, s.contractRevenue}, {5322, s.contractCosts}, {5324, s.contractAdvance},
      {5328, s.authorRevenue},   {5329, s.authorCosts},   {5331, s.authorAdvance},
      {5332, s.otherRevenue},    {5333, s.otherCosts},    {5335, s.otherAdvance},
      {p::kSocialPaid, s.social}, {p::kHealthPaid, s.health},
  };
  if (variant >= 3) {
    // From 2013 the author's revenue with zero costs has a position of its own.
    c[5328] = s.authorRevenue - s.authorZeroCost;
    // ComputePit40 adds this part back to the revenue and to the author's income: of 1000 with 300
    // at zero cost, 700 and 300 are kept apart and the total stays 1000.
    c[p::kAuthorZeroCost] = s.authorZeroCost;
  }
  return c;
}

// Overwrites only the controls the books supply; the rows for cooperatives, pensions and convicts,
// and the amounts typed by hand, stay as they are.
void TakePit40BooksFigures(Pit40Data& d, const Pit11PeriodSums& sums) {
  for (const auto& [ctrl, value] : Pit40BooksFigures(sums, d.variant)) d.SetAmount(ctrl, value);
}

// False for a control the books do not supply, whatever it holds. The comparison is of raw values,
// so the smallest difference counts.
bool Pit40Differs(const Pit40Data& d, const Pit11PeriodSums& sums, int ctrl) {
  const std::map<int, CAmount> c = Pit40BooksFigures(sums, d.variant);
  const auto it = c.find(ctrl);
  return it != c.end() && d.Amount(ctrl).GetRaw() != it->second.GetRaw();
}

// An income is never shown below zero, so it needs no check of its own.
bool ValidatePit40(const Pit40Data& d, Pit11Prompter& ui) {
  const auto fail = [&ui](const std::string& text, int ctrl) {
    ui.Tell(text, ctrl);
    return false;
  };
  // The first fault found ends the check, so the user is told of one at a time, together with the
  // control it concerns.
  for (std::size_t r = 0; r < kPit40RowTable.size(); ++r) {
    const Pit40RowCtrls& row = kPit40RowTable[r];
    if (r == kPit40AuthorRow && d.variant >= 3 && d.Amount(p::kAuthorZeroCost).IsNegative())
      return fail("Przychód nie może być ujemny", p::kAuthorZeroCost);
    if (d.Amount(row.revenue).IsNegative()) return fail("Przychód nie może być ujemny", row.revenue);
    if (row.costs && d.Amount(row.costs).IsNegative()) return fail("Koszty nie mogą być ujemne", row.costs);
    if (row.advance && d.Amount(row.advance).IsNegative()) return fail("Zaliczka nie może być ujemna", row.advance);
  }
  const std::string abroad = LoadStringId(61253);
  if (d.Amount(p::kSocialPaid).IsNegative())
    return fail("Składki na ubezpieczenia społeczne nie mogą być ujemne", p::kSocialPaid);
  // The part paid abroad is contained in the whole amount, so it may equal it but not exceed it.
  if (d.Amount(p::kSocialPaid) < d.Amount(p::kSocialAbroad)) return fail(abroad, p::kSocialPaid);
  if (d.Amount(p::kAddition).IsNegative()) return fail("Doliczenie do podatku nie może być ujemne", p::kAddition);
  if (d.Amount(p::kHealthPaid).IsNegative())
    return fail("Składki na ubezpieczenie zdrowotne nie mogą być ujemne", p::kHealthPaid);
  if (d.Amount(p::kHealthPaid) < d.Amount(p::kHealthAbroad)) return fail(abroad, p::kHealthPaid);
  // Negated because a true result of the limit check means that the form is not accepted.
  return !CheckAuthorCostLimit(d.year, 12, d.Amount(kPit40RowTable[kPit40AuthorRow].costs), ui);
}

namespace {

// The fixed places of the record.
namespace pit40off {
// The distances follow the columns of kPit40RowTable at 8 bytes an amount: 24 for a row with
// revenue, costs and advance, 16 for one lacking costs or advance. Incomes are not in the record.
constexpr std::size_t kRowStart[8] = {6, 30, 46, 62, 78, 94, 118, 142};
constexpr std::size_t kSocialPaid = 166, kUndue = 174, kOtherIncome = 182, kAddition = 190, kHealthPaid = 198,
                      kOtherTax = 206, kChildRelief = 214, kSocialAbroad = 222, kHealthAbroad = 230,
                      kOtherIncomeText = 275, kOtherTaxText = 306, kSignerFirstName = 337, kSignerSurname = 353;
}  // namespace pit40off

// The lowest byte comes first, so the loop starts from the last one: E8 03 followed by six zero
// bytes gives a raw value of 1000. The caller has to make sure that 8 bytes follow at.
CAmount Pit40AmountAt(std::span<const std::uint8_t> b, std::size_t at) {
  std::uint64_t raw = 0;
  for (int i = 7; i >= 0; --i) raw = raw << 8 | b[at + static_cast<std::size_t>(i)];
  return CAmount::FromRaw(static_cast<std::int64_t>(raw));
}

// The text ends at the first zero byte or at the full width, so a field filled to its end needs no
// terminator.
std::string Pit40TextAt(std::span<const std::uint8_t> b, std::size_t at, std::size_t size) {
  const auto* begin = reinterpret_cast<const char*>(b.data() + at);
  return AnsiToUtf8(std::string_view(begin, strnlen(begin, size)));
}

}  // namespace

bool Pit40Record::Decode(std::span<const std::uint8_t> b) {
  // Has to come first: the reads below use fixed offsets without checking them. A refused record
  // leaves the members untouched.
  if (b.size() != kSize) return false;
  correction = b[0] != 0, severalWorkplaces = b[1] != 0, raisedCosts = b[2] != 0, actualCosts = b[3] != 0;
  nip3 = b[4] != 0, pitR = b[5] != 0;
  for (std::size_t r = 0; r < 8; ++r) {
    std::size_t at = pit40off::kRowStart[r];
    rev[r] = Pit40AmountAt(b, at);
    at += 8;
    // A column missing from the row takes no room, so at moves on only when costs were read, and
    // the advance follows directly after whatever came before.
    if (kPit40RowTable[r].costs) {
      costs[r] = Pit40AmountAt(b, at);
      at += 8;
    }
    if (kPit40RowTable[r].advance) advance[r] = Pit40AmountAt(b, at);
  }
  socialPaid = Pit40AmountAt(b, pit40off::kSocialPaid);
  undue = Pit40AmountAt(b, pit40off::kUndue);
  otherIncome = Pit40AmountAt(b, pit40off::kOtherIncome);
  addition = Pit40AmountAt(b, pit40off::kAddition);
  healthPaid = Pit40AmountAt(b, pit40off::kHealthPaid);
  otherTax = Pit40AmountAt(b, pit40off::kOtherTax);
  childRelief = Pit40AmountAt(b, pit40off::kChildRelief);
  socialAbroad = Pit40AmountAt(b, pit40off::kSocialAbroad);
  healthAbroad = Pit40AmountAt(b, pit40off::kHealthAbroad);
  otherIncomeText = Pit40TextAt(b, pit40off::kOtherIncomeText, 31);
  otherTaxText = Pit40TextAt(b, pit40off::kOtherTaxText, 31);
  signerFirstName = Pit40TextAt(b, pit40off::kSignerFirstName, 16);
  signerSurname = Pit40TextAt(b, pit40off::kSignerSurname, 31);
  return true;
}

void TakePit40Record(const Pit40Record& r, Pit40Data& d) {
  d.correction = r.correction;
  d.severalWorkplaces = r.severalWorkplaces;
  d.raisedCosts = r.raisedCosts;
  d.actualCosts = r.actualCosts;
  d.nip3 = r.nip3;
  d.pitR = r.pitR;
  for (std::size_t i = 0; i < kPit40RowTable.size(); ++i) {
    d.SetAmount(kPit40RowTable[i].revenue, r.rev[i]);
    if (kPit40RowTable[i].costs) d.SetAmount(kPit40RowTable[i].costs, r.costs[i]);
    if (kPit40RowTable[i].advance) d.SetAmount(kPit40RowTable[i].advance, r.advance[i]);
  }
  d.SetAmount(p::kSocialPaid, r.socialPaid);
  // The stored deductions go to the typed controls, not to the shown ones, since ComputePit40
  // derives the latter by limiting them.
  d.SetAmount(p::kUndueTyped, r.undue);
  d.SetAmount(p::kOtherIncomeTyped, r.otherIncome);
  d.SetAmount(p::kAddition, r.addition);
  d.SetAmount(p::kHealthPaid, r.healthPaid);
  d.SetAmount(p::kSocialAbroad, r.socialAbroad);
  d.SetAmount(p::kHealthAbroad, r.healthAbroad);
  d.otherIncomeText = r.otherIncomeText;
  d.otherTaxText = r.otherTaxText;
  // The child relief takes the place of the other tax deduction only when that one is zero, and
  // brings its own description. This has to follow the copying of otherTaxText above, which would
  // otherwise overwrite it.
  if (r.otherTax.IsZero() && !r.childRelief.IsZero()) {
    d.SetAmount(p::kOtherTaxTyped, r.childRelief);
    d.otherTaxText = "Ulga - wychowywanie dzieci";
  } else {
    d.SetAmount(p::kOtherTaxTyped, r.otherTax);
  }
  d.fillerFirstName = r.signerFirstName;
  d.fillerSurname = r.signerSurname;
}
